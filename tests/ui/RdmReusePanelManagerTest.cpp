// Panels kept once per currency.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/ui/PanelFixture.h"
#include "ui/RdmReusePanelManager.h"

namespace ui {
namespace {

using testing::OtherPanel;
using testing::ProbePanel;

class RdmReusePanelManagerTest : public testing::PanelFixture {
 protected:
  // Puts the panel and its currency mark on one inactive object. The currency is set before Build
  // activates the root, so the manager reads the final value.
  template <class T>
  T* Copy(const std::string& name, engine::GameObject* parent, CurrencyName currency) {
    engine::GameObject* go = d.engine.CreateGameObject(name, parent, engine::TransformKind::Rect, false);
    T* panel = go->AddComponent<T>();
    go->AddComponent<RdmReUsePanelMark>()->currencyName = currency;
    return panel;
  }

  // The root stays inactive while fill adds the copies, and activating it lets the manager collect
  // them all at once. A copy added after SetActive would come too late for that pass.
  RdmReusePanelManager* Build(const std::function<void(engine::GameObject*)>& fill) {
    engine::GameObject* root = d.engine.CreateGameObject("Reuse", nullptr, engine::TransformKind::Rect, false);
    auto* manager = root->AddComponent<RdmReusePanelManager>();
    fill(root);
    root->SetActive(true);
    return manager;
  }
};

TEST_F(RdmReusePanelManagerTest, EachClassAndCurrencyHasItsOwnCopy) {
  ProbePanel *paypal = nullptr, *amazon = nullptr;
  OtherPanel* otherAmazon = nullptr;
  RdmReusePanelManager* manager = Build([&](engine::GameObject* root) {
    paypal = Copy<ProbePanel>("CollectPayPal", root, CurrencyName::PayPal);
    otherAmazon = Copy<OtherPanel>("WalletAmazon", root, CurrencyName::Amazon);
    amazon = Copy<ProbePanel>("CollectAmazon", root, CurrencyName::Amazon);
  });
  EXPECT_EQ(RdmReusePanelManager::Instance.Get(), manager);
  // The marks are counted per copy, not per class: two ProbePanels and one OtherPanel make three.
  EXPECT_EQ(manager->Marks().size(), 3u);
  EXPECT_EQ(&RdmReusePanelManager::GetPanel<ProbePanel>(CurrencyName::Amazon), amazon);
  EXPECT_EQ(&RdmReusePanelManager::GetPanel<ProbePanel>(CurrencyName::PayPal), paypal);
  EXPECT_EQ(&RdmReusePanelManager::GetPanel<OtherPanel>(CurrencyName::Amazon), otherAmazon);
  // Both halves of the key must match. OtherPanel exists for Amazon only, so asking for PayPal
  // throws instead of falling back to the other currency.
  EXPECT_THROW(RdmReusePanelManager::GetPanel<OtherPanel>(CurrencyName::PayPal), MissingPanelError);
  // Copies are keyed by their concrete class, so asking for the base finds none of them.
  EXPECT_THROW(RdmReusePanelManager::GetPanel<UIPanel>(CurrencyName::PayPal), MissingPanelError);
}

TEST_F(RdmReusePanelManagerTest, ShowingIsTrueWhileAnyCurrencyCopyShows) {
  ProbePanel *paypal = nullptr, *amazon = nullptr;
  Build([&](engine::GameObject* root) {
    paypal = Copy<ProbePanel>("CollectPayPal", root, CurrencyName::PayPal);
    amazon = Copy<ProbePanel>("CollectAmazon", root, CurrencyName::Amazon);
  });
  EXPECT_FALSE(RdmReusePanelManager::IsPanelShowing<ProbePanel>());
  // Unlike GetPanel, this query treats a class without copies as not showing and does not throw.
  EXPECT_FALSE(RdmReusePanelManager::IsPanelShowing<OtherPanel>());  // no copies at all
  amazon->Show();
  EXPECT_TRUE(RdmReusePanelManager::IsPanelShowing<ProbePanel>());
  paypal->Show();
  // PayPal is shown before Amazon hides, so the answer must come from looking at all copies and
  // not from the last change.
  amazon->Hide();
  EXPECT_TRUE(RdmReusePanelManager::IsPanelShowing<ProbePanel>());
  paypal->Hide();
  EXPECT_FALSE(RdmReusePanelManager::IsPanelShowing<ProbePanel>());
}

TEST_F(RdmReusePanelManagerTest, ASecondCopyOfTheSameClassAndCurrencyIsRefused) {
  ProbePanel* first = nullptr;
  // The capture has to start before Build, because the duplicate is reported while the root is
  // being activated.
  engine::LogCapture log;
  Build([&](engine::GameObject* root) {
    first = Copy<ProbePanel>("First", root, CurrencyName::PayPal);
    Copy<ProbePanel>("Second", root, CurrencyName::PayPal);
  });
  EXPECT_TRUE(log.Contains("a second ui::testing::ProbePanel for PayPal at \"Reuse/Second\"; keeping the one at \"Reuse/First\""));
  // The first copy wins here, the opposite of UIManager, where a later panel of the same class
  // replaces the earlier one.
  EXPECT_EQ(&RdmReusePanelManager::GetPanel<ProbePanel>(CurrencyName::PayPal), first);
}

}  // namespace
}  // namespace ui
