#pragma once
// Registers the panel framework's components (UIPanel, UIManager, RdmReusePanelManager,
// RdmReUsePanelMark, UIJumpTween, the two marker components) and the CurrencyName enum for
// scene files. Call once at start-up after the engine's UI registrations; calling again is
// harmless. Concrete panels register with `t.Base<ui::UIPanel>()`.

namespace ui {

void RegisterPanelComponents();

}  // namespace ui
