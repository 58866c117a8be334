#pragma once
// Automatic layout of UI children: vertical, horizontal and grid groups, a per-child
// LayoutElement to state sizes, and a ContentSizeFitter that sizes an object to what its
// content prefers.
//
// LayoutCanvases runs before every draw and raycast: first fitters bottom-up (a child's
// preferred size is known before its parent's), then groups top-down (a group places its
// children inside its own, final rect). Placed children get top-left anchors. A child with
// LayoutElement.ignoreLayout, or inactive, is left alone.
//
// Preferred size of an object: its LayoutElement's preferred values where set, else its
// group's size for its children, else its Graphic's preferred size (text extent, sprite
// size), else its current size.

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {

template <class T>
class TypeBuilder;
template <class T>
class RecordBuilder;

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  static void Register(RecordBuilder<RectOffset>& r);
};

class LayoutElement : public Component {
 public:
  float preferredWidth = -1;  // < 0: not set
  float preferredHeight = -1;
  bool ignoreLayout = false;
  static void Register(TypeBuilder<LayoutElement>& t);
  std::string TypeName() const override { return "LayoutElement"; }
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  virtual Vector2 PreferredSize() const = 0;
  // Places (and sizes, where the group controls it) the children in this object's rect.
  virtual void Arrange() = 0;

 protected:
  std::vector<RectTransform*> LayoutChildren() const;
  // Sets a child's rect from its top-left corner, measured from this rect's top-left.
  static void Place(RectTransform& child, float x, float y, float w, float h);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false;  // the group sets children's widths (preferred or expanded)
  bool childControlHeight = false;
  bool childForceExpandWidth = false;  // with control: children share the free space
  bool childForceExpandHeight = false;

  Vector2 PreferredSize() const override;
  void Arrange() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}
  bool _vertical;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
  static void Register(TypeBuilder<VerticalLayoutGroup>& t);
  std::string TypeName() const override { return "VerticalLayoutGroup"; }
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
  static void Register(TypeBuilder<HorizontalLayoutGroup>& t);
  std::string TypeName() const override { return "HorizontalLayoutGroup"; }
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
 public:
  Vector2 cellSize{100, 100};
  Vector2 spacing;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  Vector2 PreferredSize() const override;
  void Arrange() override;
  static void Register(TypeBuilder<GridLayoutGroup>& t);
  std::string TypeName() const override { return "GridLayoutGroup"; }

 private:
  void Grid(int count, int& columns, int& rows) const;
};

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  static void Register(TypeBuilder<ContentSizeFitter>& t);
  std::string TypeName() const override { return "ContentSizeFitter"; }
};

Vector2 LayoutPreferredSize(const GameObject& object);
// Runs fitters and groups in every canvas of the engine.
void LayoutCanvases(Engine& engine);
void LayoutSubtree(GameObject& root);

}  // namespace engine
