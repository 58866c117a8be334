#pragma once
// The companion-class convention. For a panel `Foo`, `FooComponents` derives from UIPanel and
// IUIPanelComponents and holds one reference per widget of the layout, bound by its child path
// from the panel root; `Foo` derives from `FooComponents` and holds only behaviour:
//
//   class FooComponents : public ui::UIPanel, public ui::IUIPanelComponents {
//    public:
//     engine::Handle<engine::Button> CloseBtnBtn;                     // bound at creation
//     engine::Image* CloseBtnImg() { return _closeBtnImg.Get(*this); }  // bound on first use
//     void Awake() override {
//       UIPanel::Awake();
//       CloseBtnBtn = ui::BindButton(*this, "Back/CloseBtn");
//       BindButtonEvent();
//     }
//    private:
//     ui::ChildWidget<engine::Image> _closeBtnImg{"Back/CloseBtn"};
//   };
//   class Foo : public FooComponents {
//     void BindButtonEvent() override { CloseBtnBtn->onClick.AddListener([this] { OnCloseBtnBtnClick(); }); }
//     void OnCloseBtnBtnClick() { Hide(); }
//   };
//
// Widget kinds: engine::Button (field <Node>Btn), engine::Image (<Node>Img), engine::Text
// (<Node>Text), engine::InputField (<Node>Input), engine::RectTransform (<Node>Rect).
// A path that does not exist yields null (and an error naming the panel and the path): layouts
// must contain every bound path.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace ui {

// Marks a companion class; nothing reads it at run time.
class IUIPanelComponents {
 public:
  virtual ~IUIPanelComponents() = default;
};

// The child of `root` at `path` ("Back/TopBar/Title"), its component of type T, or null.
template <class T>
T* FindWidget(const engine::Component& root, std::string_view path) {
  engine::GameObject* child = root.GetGameObject().FindChild(path);
  T* widget = child ? child->GetComponent<T>() : nullptr;
  if (!widget)
    engine::Log::Error("Panel \"" + root.GetGameObject().Path() + "\": no " +
                       (child ? "widget of the expected kind at " : "child at ") + "\"" + std::string(path) + "\"");
  return widget;
}

inline engine::Handle<engine::Button> BindButton(const engine::Component& root, std::string_view path) {
  return engine::Handle<engine::Button>(FindWidget<engine::Button>(root, path));
}

// A widget bound on first use and cached while it lives.
template <class T>
class ChildWidget {
 public:
  explicit ChildWidget(std::string path) : _path(std::move(path)) {}

  T* Get(const engine::Component& root) {
    if (T* cached = _cached.Get()) return cached;
    T* found = FindWidget<T>(root, _path);
    _cached = engine::Handle<T>(found);
    return found;
  }
  const std::string& Path() const { return _path; }

 private:
  std::string _path;
  engine::Handle<T> _cached;
};

}  // namespace ui
