/*
 * Runs the loading screen from a timer: Awake empties the bar and starts the clock, Update fills
 * the bar and asks for the hide, and LHide fades the widgets before the base class hides the
 * panel.
 */
#include "game/shell/controller/LoadingPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"

namespace game {

void LoadingPanel::Register(engine::TypeBuilder<LoadingPanel>& t) { t.Base<ui::UIPanel>(); }

LoadingPanel* LoadingPanel::Panel() {
  if (!ui::UIManager::Instance()) {
    engine::Log::Error("LoadingPanel: the scene has no UIManager");
    return nullptr;
  }
  try {
    return &ui::UIManager::GetPanel<LoadingPanel>();
  } catch (const ui::MissingPanelError& e) {
    engine::Log::Error(std::string("LoadingPanel: ") + e.what());
    return nullptr;
  }
}

void LoadingPanel::ShowPanel(std::vector<std::any> args) {
  if (LoadingPanel* p = Panel()) p->Show(std::move(args));
}

void LoadingPanel::HidePanel(std::any arg) {
  if (LoadingPanel* p = Panel()) p->Hide(std::move(arg));
}

void LoadingPanel::Awake() {
  UIPanel::Awake();
  _isLoading = true;
  _timer = 0.0f;
  if (engine::Image* fill = ProgressFillImg()) fill->fillAmount = 0.0f;
}

void LoadingPanel::Update() {
  if (!_isLoading) return;
  _timer += GetTime().DeltaTime();
  // Capped at full: 1.5 s gives 0.5, and from 3 s on the bar stays at 1 until the hide.
  if (engine::Image* fill = ProgressFillImg()) fill->fillAmount = _timer / kFillSeconds < 1.0f ? _timer / kFillSeconds : 1.0f;
  if (_timer > kHideAfterSeconds) {
    // Cleared before Hide, so later frames return at the top and the hide is asked for once.
    _isLoading = false;
    Hide();
  }
}

void LoadingPanel::LHide() {
  if (_fading) return;
  engine::Text* text = LoadingTextText();
  for (engine::Image* image : {BackImg(), LogoImg(), ProgressBackImg(), ProgressFillImg()})
    if (image) engine::tween::Fade(*image, 0.0f, kFadeSeconds);
  // The label's fade is what triggers the final hide; without a label the panel is hidden at once.
  if (!text) {
    UIPanel::LHide();
    return;
  }
  _fading = true;
  engine::Handle<LoadingPanel> self(this);
  engine::tween::Fade(*text, 0.0f, kFadeSeconds)->OnComplete([self] {
    if (LoadingPanel* p = self.Get()) {
      p->_fading = false;
      p->UIPanel::LHide();
    }
  });
}

}  // namespace game
