// The stand-in purchase store: one purchase at a time, each outcome reported once, and the
// confirm dialog a purchase button opens.

#include <gtest/gtest.h>

#include "engine/core/TestDriver.h"
#include "engine/scene/BuiltinComponents.h"
#include "engine/tween/TweenShowcase.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "platform/store/PurchaseButton.h"
#include "platform/store/StoreService.h"

namespace platform {
namespace {

// The store is one shared object, so it is reset before and after a test. A purchase still open, a
// decline setting or a count of purchases made would otherwise carry over into the next test.
class StoreServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { store.Reset(); }
  void TearDown() override { store.Reset(); }
  StoreService& store = StoreService::Shared();
  std::vector<PurchaseResult> results;
  StoreService::Done Record() {
    return [this](const PurchaseResult& r) { results.push_back(r); };
  }
};

TEST_F(StoreServiceTest, EachAnswerEndsThePurchaseWithItsOutcomeOnce) {
  struct Case {
    bool decline;
    bool confirm;
    PurchaseOutcome outcome;
  };
  // Declining takes effect only at the answer: with payments declined, Begin still opens the
  // purchase and Confirm then ends it as Failed.
  for (Case c : {Case{false, true, PurchaseOutcome::Purchased}, Case{false, false, PurchaseOutcome::Cancelled},
                 Case{true, true, PurchaseOutcome::Failed}}) {
    results.clear();
    store.SetDeclinePayments(c.decline);
    ASSERT_TRUE(store.Begin("keys_10", Record()));
    EXPECT_TRUE(store.Pending());
    EXPECT_EQ(store.PendingProduct(), "keys_10");
    c.confirm ? store.Confirm() : store.Cancel();
    // Both late answers must be ignored. If either reached the callback again, results would hold
    // more than the one entry checked below.
    store.Confirm();  // nothing open any more
    store.Cancel();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, c.outcome);
    EXPECT_EQ(results[0].productId, "keys_10");
    EXPECT_EQ(results[0].message.empty(), c.outcome == PurchaseOutcome::Purchased);
    EXPECT_FALSE(store.Pending());
  }
  // Three rounds ran without a reset between them and only the first was bought, so cancelled and
  // failed purchases do not count.
  EXPECT_EQ(store.PurchasesMade(), 1);
}

TEST_F(StoreServiceTest, ASecondPurchaseWhileOneIsOpenFailsAtOnceAndLeavesTheFirst) {
  ASSERT_TRUE(store.Begin("keys_10", Record()));
  // The refused purchase is reported through its own callback before Begin returns, so keys_20
  // comes first in results although keys_10 was begun earlier.
  EXPECT_FALSE(store.Begin("keys_20", Record()));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].productId, "keys_20");
  EXPECT_EQ(results[0].outcome, PurchaseOutcome::Failed);
  store.Confirm();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1].productId, "keys_10");
  EXPECT_EQ(results[1].outcome, PurchaseOutcome::Purchased);
}

TEST_F(StoreServiceTest, APurchaseButtonOpensTheDialogAndRaisesTheOutcomeEvent) {
  engine::RegisterSceneComponents();
  engine::RegisterTweenComponents();
  RegisterStoreComponents();
  engine::TestDriver driver;
  engine::InstallUi(driver.engine);
  auto* go = driver.engine.CreateGameObject("Buy", nullptr, engine::TransformKind::Rect);
  auto* button = go->AddComponent<engine::Button>();
  auto* purchase = go->AddComponent<PurchaseButton>();
  purchase->productId = "no_ads";
  int completed = 0, failed = 0;
  purchase->onPurchaseComplete.AddListener([&] { ++completed; });
  purchase->onPurchaseFailed.AddListener([&] { ++failed; });
  driver.StepFrame();

  // The same button is used for both answers, so the second round also shows that a cancelled
  // purchase leaves it able to open a new dialog.
  for (const char* answer : {"Cancel", "Buy"}) {
    button->Press();
    engine::GameObject* dialog = purchase->Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetComponent<engine::Canvas>()->sortingOrder, 500);
    dialog->FindChild(std::string("Box/") + answer)->GetComponent<engine::Button>()->Press();
    // The closed dialog is looked for only after a frame, which gives a deferred removal time to
    // finish.
    driver.StepFrame();
    EXPECT_EQ(purchase->Dialog(), nullptr);
    EXPECT_FALSE(driver.engine.FindByName("StoreConfirmDialog"));
  }
  // Cancelling raises onPurchaseFailed. The button has no third event here, so a listener hears a
  // cancel and a failure in the same way.
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace platform
