/*
 * Makes the gesture and sensor types known to the engine by name, so that data can refer to enum
 * values, record fields and components as text. Gesture::Register lists the fields of one report,
 * and RegisterInputComponents registers the enums, then the record, then the component types.
 * Nothing here runs by itself: the function has to be called before these names are looked up.
 */
#include "engine/input/InputComponents.h"

#include "engine/input/GestureReportLabel.h"
#include "engine/input/QuickComponents.h"
#include "engine/input/SensorReadout.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

// Each string is the public name of a field and is independent of the C++ member. Renaming a
// member needs a change only on the pointer side, while changing a string breaks data that uses
// the old name. The two picked objects are exposed as handles, not through the pointer accessors.
// A field added to Gesture stays invisible by name until it is listed here.
void Gesture::Register(RecordBuilder<Gesture>& r) {
  r.Field("type", &Gesture::type)
      .Field("fingerIndex", &Gesture::fingerIndex)
      .Field("touchCount", &Gesture::touchCount)
      .Field("position", &Gesture::position)
      .Field("startPosition", &Gesture::startPosition)
      .Field("deltaPosition", &Gesture::deltaPosition)
      .Field("deltaTime", &Gesture::deltaTime)
      .Field("actionTime", &Gesture::actionTime)
      .Field("pickedObject", &Gesture::pickedObject)
      .Field("pickedUIElement", &Gesture::pickedUIElement)
      .Field("isOverGui", &Gesture::isOverGui)
      .Field("swipeVector", &Gesture::swipeVector)
      .Field("swipeLength", &Gesture::swipeLength)
      .Field("swipe", &Gesture::swipe)
      .Field("deltaPinch", &Gesture::deltaPinch);
}

void RegisterInputComponents() {
  // These spellings match the ones GestureKindName returns, so a kind reads the same in a log line
  // and in data. A new kind needs an entry here, in that table and in kGestureKindCount.
  RegisterEnum<GestureKind>("GestureKind", {{"TouchStart", GestureKind::TouchStart},
                                            {"TouchDown", GestureKind::TouchDown},
                                            {"TouchUp", GestureKind::TouchUp},
                                            {"Tap", GestureKind::Tap},
                                            {"DoubleTap", GestureKind::DoubleTap},
                                            {"LongTap", GestureKind::LongTap},
                                            {"DragStart", GestureKind::DragStart},
                                            {"Drag", GestureKind::Drag},
                                            {"DragEnd", GestureKind::DragEnd},
                                            {"Swipe", GestureKind::Swipe},
                                            {"Pinch", GestureKind::Pinch}});
  // None is a real value: it is the default in every report that is not a swipe.
  RegisterEnum<SwipeDirection>("SwipeDirection", {{"None", SwipeDirection::None},
                                                  {"Left", SwipeDirection::Left},
                                                  {"Right", SwipeDirection::Right},
                                                  {"Up", SwipeDirection::Up},
                                                  {"Down", SwipeDirection::Down}});
  RegisterEnum<GestureObjectKind>("GestureObjectKind", {{"UIElement", GestureObjectKind::UIElement},
                                                        {"Object2D", GestureObjectKind::Object2D},
                                                        {"Object3D", GestureObjectKind::Object3D}});
  RegisterEnum<AxesAction>("AxesAction", {{"X", AxesAction::X},
                                          {"Y", AxesAction::Y},
                                          {"Z", AxesAction::Z},
                                          {"XY", AxesAction::XY},
                                          {"XZ", AxesAction::XZ},
                                          {"YZ", AxesAction::YZ},
                                          {"XYZ", AxesAction::XYZ}});
  RegisterEnum<TapAction>("TapAction", {{"Simple", TapAction::Simple}, {"Double", TapAction::Double}});
  // Kept apart from SwipeDirection because a filter can accept several directions: Any, Horizontal
  // and Vertical have no counterpart there.
  RegisterEnum<SwipeFilter>("SwipeFilter", {{"Any", SwipeFilter::Any},
                                            {"Left", SwipeFilter::Left},
                                            {"Right", SwipeFilter::Right},
                                            {"Up", SwipeFilter::Up},
                                            {"Down", SwipeFilter::Down},
                                            {"Horizontal", SwipeFilter::Horizontal},
                                            {"Vertical", SwipeFilter::Vertical}});
  // Two of its fields, type and swipe, are enums whose names are registered above.
  RegisterRecord<Gesture>("Gesture");
  RegisterType<QuickBase>("QuickBase");
  RegisterType<QuickTouch>("QuickTouch");
  RegisterType<QuickTap>("QuickTap");
  RegisterType<QuickLongTap>("QuickLongTap");
  RegisterType<QuickDrag>("QuickDrag");
  RegisterType<QuickSwipe>("QuickSwipe");
  RegisterType<QuickPinch>("QuickPinch");
  // The same string is returned by GestureReportLabel::TypeName, so the two must be changed
  // together.
  RegisterType<GestureReportLabel>("GestureReportLabel");
  RegisterType<SensorReadoutLabel>("SensorReadoutLabel");
  RegisterType<AccelerometerGravity>("AccelerometerGravity");
}

}  // namespace engine
