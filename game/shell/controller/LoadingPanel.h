#pragma once
// The start-up loading screen: a bar that fills over 3 s of game time whatever else is loading;
// at 3.5 s the screen fades out (0.3 s) and hides. It runs once per start.

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include <any>
#include <string>
#include <vector>

#include "ui/UIPanel.h"
#include "ui/UIPanelComponents.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class LoadingPanelComponents : public ui::UIPanel, public ui::IUIPanelComponents {
 public:
  engine::Image* BackImg() { return _backImg.Get(*this); }
  engine::Image* LogoImg() { return _logoImg.Get(*this); }
  engine::Image* ProgressBackImg() { return _progressBackImg.Get(*this); }
  engine::Image* ProgressFillImg() { return _progressFillImg.Get(*this); }
  engine::Text* LoadingTextText() { return _loadingTextText.Get(*this); }

 private:
  ui::ChildWidget<engine::Image> _backImg{"Back"};
  ui::ChildWidget<engine::Image> _logoImg{"Logo"};
  ui::ChildWidget<engine::Image> _progressBackImg{"ProgressBack"};
  ui::ChildWidget<engine::Image> _progressFillImg{"ProgressBack/ProgressFill"};
  ui::ChildWidget<engine::Text> _loadingTextText{"LoadingText"};
};

class LoadingPanel : public LoadingPanelComponents {
 public:
  static constexpr float kFillSeconds = 3.0f;
  static constexpr float kHideAfterSeconds = 3.5f;
  static constexpr float kFadeSeconds = 0.3f;

  // The scene's loading panel; null (and logged) when the scene has none.
  static LoadingPanel* Panel();
  static void ShowPanel(std::vector<std::any> args);
  static void HidePanel(std::any arg);

  bool IsLoading() const { return _isLoading; }
  float Timer() const { return _timer; }

  void Awake() override;
  void LHide() override;

  static void Register(engine::TypeBuilder<LoadingPanel>& t);
  std::string TypeName() const override { return "LoadingPanel"; }

 protected:
  void Update() override;

 private:
  bool _isLoading = false;
  float _timer = 0.0f;
  bool _fading = false;
};

}  // namespace game
