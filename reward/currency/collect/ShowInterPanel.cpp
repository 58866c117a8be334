#include "reward/currency/collect/ShowInterPanel.h"

#include <memory>

#include "engine/core/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "sdk/orvel/RdmSdkAdvertisement.h"

namespace reward {

namespace {

// Reaches the panel through its handle: the countdown may outlive nothing but its runner, and
// the runner is the panel itself.
class LeadInView : public OrvelNS::ShowInterPanelView {
 public:
  explicit LeadInView(ShowInterPanel& panel) : _panel(&panel) {}
  void SetCountDownText(const std::string& text) override {
    if (ShowInterPanel* p = _panel.Get())
      if (engine::Text* t = p->CountDownText()) t->text = text;
  }
  void HidePanel() override {
    if (ShowInterPanel* p = _panel.Get()) p->Hide();
  }

 private:
  engine::Handle<ShowInterPanel> _panel;
};

}  // namespace

void ShowInterPanel::Register(engine::TypeBuilder<ShowInterPanel>& t) { t.Base<ui::UIPanel>(); }

void ShowInterPanel::LShow() {
  UIPanel::LShow();
  if (engine::Text* t = CountDownText()) t->text = "3";
  OrvelNS::ShowInterPanel::OnShow(*this, std::make_shared<LeadInView>(*this));
}

}  // namespace reward
