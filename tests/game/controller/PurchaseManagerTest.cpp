// The key store on the main scene, bought through the stand-in store's confirm dialog: key
// purchases and their animation, the video key, failed and cancelled purchases, and the no-ads
// purchase that holds across a restart.

#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "game/shell/controller/PurchaseManager.h"
#include "tests/game/controller/ControllerFixture.h"

namespace game::testing {
namespace {

// Buys through the main scene's store panel and checks what reaches the saved data, the key label
// and the icons. Every test starts the scene and opens the store, then presses an offer, answers
// its dialog and steps simulated time, because credit and visual changes follow the answer with a
// delay. The payment service and the ad network are shared objects, so a setting such as declined
// payments applies to later purchases in the same test.
class PurchaseManagerTest : public MainSceneFixture {
 protected:
  // Must return void, as must Buy: a failing gtest ASSERT returns from the helper it stands in,
  // not from the test.
  void OpenStore() {
    Press(controller->storeButton);
    driver->StepFrame();
    ASSERT_TRUE(Shown(controller->storePanel));
  }
  // Presses a purchase button and answers its dialog.
  void Buy(const std::string& buttonPath, const char* answer) {
    PressAt(buttonPath);
    engine::GameObject* dialog = Find("StoreConfirmDialog");
    ASSERT_NE(dialog, nullptr);
    // The answer is the name of the button object inside the dialog's box, "Buy" or "Cancel".
    PressAt("StoreConfirmDialog/Box/" + std::string(answer));
    driver->StepFrame();
  }
  // The result of Find is used unchecked, so offer and key must name an existing object.
  engine::RectTransform* Icon(const char* offer, const char* key) {
    return Find(std::string("Canvas/StorePanel/Back/") + offer + "/" + key)->GetRectTransform();
  }
};

TEST_F(PurchaseManagerTest, Buying20KeysAddsThemAfterTheAnimationAndPutsTheIconBack) {
  Start();
  OpenStore();
  engine::RectTransform* icon = Icon("Offer3", "Key03");
  const float y = icon->anchoredPosition.y;
  Buy("Canvas/StorePanel/Back/Offer3/BuyBtn", "Buy");
  EXPECT_FALSE(Find("StoreConfirmDialog"));
  // Half a second in, the icon is on its way up and nothing is stored. At 1.1 s the 20 keys join
  // the starting 1.5, giving 21.5.
  Step(0.5);
  EXPECT_EQ(KeysStored(), "<none>");
  EXPECT_GT(icon->anchoredPosition.y, y + 20);
  Step(0.6);
  EXPECT_EQ(KeysStored(), "21.5");
  EXPECT_EQ(Text(controller->keyText), "X21.5");
  EXPECT_FLOAT_EQ(icon->anchoredPosition.y, y);
  EXPECT_FLOAT_EQ(icon->GetGameObject().GetComponent<engine::Image>()->color.a, 1.0f);
}

TEST_F(PurchaseManagerTest, TwoPurchasesInQuickSuccessionEachAddTheirAmount) {
  Start();
  OpenStore();
  Buy("Canvas/StorePanel/Back/Offer2/BuyBtn", "Buy");
  Step(0.3);
  // Bought 0.3 s after the first, while that animation still runs. Two lots of 10 on top of 1.5
  // make 21.5; a restart that dropped the first credit would leave 11.5.
  Buy("Canvas/StorePanel/Back/Offer2/BuyBtn", "Buy");
  Step(1.5);
  EXPECT_EQ(KeysStored(), "21.5");
}

TEST_F(PurchaseManagerTest, CancelledOrDeclinedPurchasesAddNothing) {
  Start();
  OpenStore();
  Buy("Canvas/StorePanel/Back/Offer4/BuyBtn", "Cancel");
  // Set only after the cancelled try, so that the cancel is tested with payments still accepted.
  platform::StoreService::Shared().SetDeclinePayments(true);
  Buy("Canvas/StorePanel/Back/Offer4/BuyBtn", "Buy");
  // Longer than the 1.1 s within which a good purchase is credited, so a late credit would show
  // up.
  Step(1.5);
  EXPECT_EQ(KeysStored(), "<none>");
  EXPECT_EQ(Text(controller->keyText), "X1.5");
  EXPECT_EQ(platform::StoreService::Shared().PurchasesMade(), 0);
}

TEST_F(PurchaseManagerTest, TheVideoKeyIsCreditedOnlyWhenTheVideoPaysOut) {
  Start();
  OpenStore();
  engine::RectTransform* icon = Icon("Offer1", "Key01");
  auto* image = icon->GetGameObject().GetComponent<engine::Image>();
  const float y = icon->anchoredPosition.y;
  auto& network = platform::AdNetwork::Shared();
  // Closed before it pays: no key, and the icon stays raised and transparent.
  WaitForVideo();
  PressAt("Canvas/StorePanel/Back/Offer1/BuyBtn");
  ASSERT_TRUE(driver->StepUntil([&] { return network.FullScreen().showing; }, 40));
  network.PressClose();
  driver->StepFrames(5);
  EXPECT_EQ(KeysStored(), "<none>");
  EXPECT_FLOAT_EQ(icon->anchoredPosition.y, y + 100);
  EXPECT_FLOAT_EQ(image->color.a, 0.0f);

  WaitForVideo();
  PressAt("Canvas/StorePanel/Back/Offer1/BuyBtn");
  Step(1.0);
  WatchVideo();
  // One key on top of the starting 1.5; the closed video before it added nothing.
  EXPECT_EQ(KeysStored(), "2.5");
  EXPECT_FLOAT_EQ(icon->anchoredPosition.y, y + 100);  // back where the second animation started
  EXPECT_FLOAT_EQ(image->color.a, 1.0f);
}

TEST_F(PurchaseManagerTest, NoAdsHidesItsButtonHalfASecondLaterAndForEver) {
  Start();
  OpenStore();
  engine::GameObject* removeAds = Find("Canvas/StorePanel/Back/RemoveAdBtn");
  EXPECT_FALSE(Find("Canvas/StorePanel/Back/RestoreBtn")->ActiveSelf());
  Buy("Canvas/StorePanel/Back/RemoveAdBtn", "Buy");
  // The checks at 0.4 s and 0.6 s enclose the half-second delay before the button hides.
  Step(0.4);
  EXPECT_TRUE(removeAds->ActiveSelf());
  Step(0.2);
  EXPECT_FALSE(removeAds->ActiveSelf());
  EXPECT_EQ(prefs->GetInt("NO_ADS", 0), 1);

  Restart();
  OpenStore();
  // Looked up by path again, since the pointer taken before the restart belongs to the earlier
  // run.
  EXPECT_FALSE(Find("Canvas/StorePanel/Back/RemoveAdBtn")->ActiveSelf());
  // Closing and reopening in the same run shows that opening the panel does not bring the button
  // back.
  Press(controller->storeCloseButton);
  OpenStore();
  EXPECT_FALSE(Find("Canvas/StorePanel/Back/RemoveAdBtn")->ActiveSelf());
}

TEST_F(PurchaseManagerTest, AFailedNoAdsPurchaseAndRestoreChangeNothing) {
  Start();
  OpenStore();
  platform::StoreService::Shared().SetDeclinePayments(true);
  Buy("Canvas/StorePanel/Back/RemoveAdBtn", "Buy");
  Step(1.0);
  EXPECT_TRUE(Find("Canvas/StorePanel/Back/RemoveAdBtn")->ActiveSelf());
  EXPECT_EQ(prefs->GetInt("NO_ADS", 0), 0);
  // Called directly because the store keeps its restore button inactive.
  Find("Canvas/StorePanel")->GetComponent<PurchaseManager>()->_onRestoreBtnClk();
  EXPECT_EQ(prefs->GetInt("NO_ADS", 0), 0);
}

}  // namespace
}  // namespace game::testing
