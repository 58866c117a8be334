/*
 * Describes the camera, sprite and UI components to the type registry as pairs of a text name and
 * a member pointer. The Register functions only fill the builder they are given, while
 * RegisterUiComponents adds the scene components, the enums and then the component types, once per
 * process. The names are string literals, so renaming a C++ member leaves its registered name as
 * it was, and editing a literal changes the name that scene files have to use. A new component
 * needs both a Register function and a RegisterType line at the end.
 */
#include "engine/ui/UiComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/BuiltinComponents.h"
#include "engine/scene/Event.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageMask.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {

void Camera::Register(TypeBuilder<Camera>& t) {
  t.Field("orthographicSize", &Camera::orthographicSize).Field("backgroundColor", &Camera::backgroundColor);
}

void SpriteRenderer::Register(TypeBuilder<SpriteRenderer>& t) {
  t.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder)
      .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
}

void Canvas::Register(TypeBuilder<Canvas>& t) {
  t.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("overrideSorting", &Canvas::overrideSorting);
}

void CanvasGroup::Register(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// No fields to offer, so the builder goes unused. The function still exists so that RectMask
// follows the same pattern as the other components and can be registered by name.
void RectMask::Register(TypeBuilder<RectMask>&) {}

void ImageMask::Register(TypeBuilder<ImageMask>& t) {
  // RectMask lists no fields, so this states only the derivation. UiPartsOf relies on the same
  // relation in C++, where an ImageMask also counts as a RectMask.
  t.Base<RectMask>();
}

// Holds what Image and Text have in common. Both name Graphic as their base instead of listing
// these two fields again, so a field added here belongs to both.
void Graphic::Register(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Image::Register(TypeBuilder<Image>& t) {
  t.Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect);
}

void Text::Register(TypeBuilder<Text>& t) {
  t.Base<Graphic>()
      .Field("text", &Text::text)
      .Field("textKey", &Text::textKey)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("fontStyle", &Text::fontStyle)
      .Field("alignment", &Text::alignment)
      .Field("horizontalOverflow", &Text::horizontalOverflow)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("richText", &Text::richText)
      .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
      .Field("resizeTextMinSize", &Text::resizeTextMinSize);
}

// Takes a RecordBuilder rather than a TypeBuilder, and RegisterUiComponents has no RegisterType
// line for it: a ColorBlock is described as a plain value, not as a component.
void ColorBlock::Register(RecordBuilder<ColorBlock>& r) {
  r.Field("normalColor", &ColorBlock::normalColor)
      .Field("highlightedColor", &ColorBlock::highlightedColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("selectedColor", &ColorBlock::selectedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier);
}

// Common part of Button and InputField, which both name it as their base and add only their own
// members.
void Selectable::Register(TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("colors", &Selectable::colors);
}

void Button::Register(TypeBuilder<Button>& t) {
  t.Base<Selectable>().Field("onClick", &Button::onClick);
  // Press is bound as a callable under its name, beside the data fields, so it can be looked up
  // without knowing the Button class at compile time.
  t.Method("Press", &Button::Press);
}

void InputField::Register(TypeBuilder<InputField>& t) {
  // Most entries point straight at a member, but "text" is a property: reading it goes through
  // GetText and writing it through SetText, so an assignment by name runs the setter's code
  // instead of storing into a member.
  t.Base<Selectable>()
      .Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder)
      .Field("contentType", &InputField::contentType)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("readOnly", &InputField::readOnly)
      .Field("caretColor", &InputField::caretColor)
      .Field("onValueChanged", &InputField::onValueChanged)
      .Field("onEndEdit", &InputField::onEndEdit)
      .Property("text", &InputField::GetText, &InputField::SetText);
  // SetText is bound a second time here, as a method, so it can be called by name as well as
  // reached by assigning the "text" property.
  t.Method("SetText", &InputField::SetText)
      .Method("ActivateInputField", &InputField::ActivateInputField)
      .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

void ScrollRect::Register(TypeBuilder<ScrollRect>& t) {
  t.Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
      .Field("onValueChanged", &ScrollRect::onValueChanged);
}

// A value record like ColorBlock, so it too takes a RecordBuilder and gets no RegisterType line.
void RectOffset::Register(RecordBuilder<RectOffset>& r) {
  r.Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
}

void LayoutElement::Register(TypeBuilder<LayoutElement>& t) {
  t.Field("preferredWidth", &LayoutElement::preferredWidth)
      .Field("preferredHeight", &LayoutElement::preferredHeight)
      .Field("ignoreLayout", &LayoutElement::ignoreLayout);
}

namespace {
// Lists the fields that the vertical and horizontal groups share, so the two cannot drift apart. T
// must have members with all seven names; if one is missing, the build fails where the template is
// instantiated. A field that only one of the groups has belongs in that group's own Register.
template <class T>
void HorizontalOrVerticalFields(TypeBuilder<T>& t) {
  t.Field("padding", &T::padding)
      .Field("childAlignment", &T::childAlignment)
      .Field("spacing", &T::spacing)
      .Field("childControlWidth", &T::childControlWidth)
      .Field("childControlHeight", &T::childControlHeight)
      .Field("childForceExpandWidth", &T::childForceExpandWidth)
      .Field("childForceExpandHeight", &T::childForceExpandHeight);
}
}  // namespace

void VerticalLayoutGroup::Register(TypeBuilder<VerticalLayoutGroup>& t) {
  HorizontalOrVerticalFields(t);
}
void HorizontalLayoutGroup::Register(TypeBuilder<HorizontalLayoutGroup>& t) {
  HorizontalOrVerticalFields(t);
}

// Spelled out rather than built on HorizontalOrVerticalFields, because the grid has only padding,
// childAlignment and spacing in common with it by name. It has none of the childControl or
// childForceExpand members, so the template would not compile for it.
void GridLayoutGroup::Register(TypeBuilder<GridLayoutGroup>& t) {
  t.Field("padding", &GridLayoutGroup::padding)
      .Field("childAlignment", &GridLayoutGroup::childAlignment)
      .Field("cellSize", &GridLayoutGroup::cellSize)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Field("constraint", &GridLayoutGroup::constraint)
      .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

void ContentSizeFitter::Register(TypeBuilder<ContentSizeFitter>& t) {
  t.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
      .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

// No fields are described here, so an EventTrigger gets its type name from the registration below
// and nothing more.
void EventTrigger::Register(TypeBuilder<EventTrigger>&) {}

void RegisterUiComponents() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a call that arrives while registration is still running returns
  // at once instead of registering everything a second time.
  done = true;
  // Goes first so that the scene's own types are in place before the UI enums and components are
  // added.
  RegisterSceneComponents();
  // C++ keeps no enumerator names at run time, so each enum is given as explicit pairs of name and
  // value. A new enumerator has no name here until a pair is added by hand.
  RegisterEnum<ImageType>("ImageType", {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
  RegisterEnum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                          {"Vertical", FillMethod::Vertical},
                                          {"Radial360", FillMethod::Radial360}});
  // Nine pairs, three rows (Upper, Middle, Lower) by three columns (Left, Center, Right).
  RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                          {"UpperCenter", TextAnchor::UpperCenter},
                                          {"UpperRight", TextAnchor::UpperRight},
                                          {"MiddleLeft", TextAnchor::MiddleLeft},
                                          {"MiddleCenter", TextAnchor::MiddleCenter},
                                          {"MiddleRight", TextAnchor::MiddleRight},
                                          {"LowerLeft", TextAnchor::LowerLeft},
                                          {"LowerCenter", TextAnchor::LowerCenter},
                                          {"LowerRight", TextAnchor::LowerRight}});
  RegisterEnum<FontStyle>("FontStyle", {{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}});
  RegisterEnum<HorizontalWrapMode>(
      "HorizontalWrapMode", {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
  RegisterEnum<ContentType>("ContentType", {{"Standard", ContentType::Standard},
                                            {"IntegerNumber", ContentType::IntegerNumber},
                                            {"DecimalNumber", ContentType::DecimalNumber},
                                            {"Alphanumeric", ContentType::Alphanumeric},
                                            {"EmailAddress", ContentType::EmailAddress},
                                            {"Password", ContentType::Password},
                                            {"Pin", ContentType::Pin}});
  RegisterEnum<GridConstraint>("GridConstraint", {{"Flexible", GridConstraint::Flexible},
                                                  {"FixedColumnCount", GridConstraint::FixedColumnCount},
                                                  {"FixedRowCount", GridConstraint::FixedRowCount}});
  RegisterEnum<FitMode>(
      "FitMode", {{"Unconstrained", FitMode::Unconstrained}, {"PreferredSize", FitMode::PreferredSize}});

  // From here on, base types come before the types that name them in Base: RectMask before
  // ImageMask, Graphic before Image and Text, Selectable before Button and InputField. Keep to
  // that order when adding a type.
  RegisterType<Camera>("Camera");
  RegisterType<SpriteRenderer>("SpriteRenderer");
  RegisterType<Canvas>("Canvas");
  RegisterType<CanvasGroup>("CanvasGroup");
  RegisterType<RectMask>("RectMask");
  RegisterType<ImageMask>("ImageMask");
  RegisterType<Graphic>("Graphic");
  RegisterType<Image>("Image");
  RegisterType<Text>("Text");
  RegisterType<Selectable>("Selectable");
  RegisterType<Button>("Button");
  RegisterType<InputField>("InputField");
  RegisterType<ScrollRect>("ScrollRect");
  RegisterType<LayoutElement>("LayoutElement");
  RegisterType<VerticalLayoutGroup>("VerticalLayoutGroup");
  RegisterType<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  RegisterType<GridLayoutGroup>("GridLayoutGroup");
  RegisterType<ContentSizeFitter>("ContentSizeFitter");
  RegisterType<EventTrigger>("EventTrigger");
}

}  // namespace engine
