#pragma once
// The standard pop transition of dialog panels whose layout has a full-screen backdrop image
// "Black" and a box "Back":
//   Open:  the backdrop starts as transparent black and fades to alpha 0.8 over 0.3 s; the box
//          starts at scale 0 and scales to 1 over 0.4 s, out-back.
//   Close: the backdrop fades to 0 over 0.3 s; the box scales to 0 over 0.4 s, in-back; when
//          that scale completes, `closed` runs (the panel passes its base LHide).
//
//   void LShow() override { UIPanel::LShow(); _pop.Open(*this); }
//   void LHide() override {
//     _pop.Close(*this, [h = engine::Handle<MyPanel>(this)] { if (auto* p = h.Get()) p->UIPanel::LHide(); });
//   }
//
// Each call stops the panel's earlier transition first, so a Show during a closing animation
// is never deactivated by the old completion. The tweens die with the panel.

#include <functional>
#include <string>

#include "engine/tween/Tween.h"

namespace ui {

class UIPanel;

class PanelPop {
 public:
  std::string backdropPath = "Black";
  std::string boxPath = "Back";

  void Open(UIPanel& panel);
  // Without a box, `closed` runs at once.
  void Close(UIPanel& panel, std::function<void()> closed);

 private:
  void Stop();

  engine::TweenPtr _fade;
  engine::TweenPtr _scale;
};

}  // namespace ui
