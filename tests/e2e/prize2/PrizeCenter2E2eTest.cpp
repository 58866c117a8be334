// The single-prize centre (prize mode 2) in the real main scene, headless, against the real
// redeem service on an ephemeral loopback port and its shipped rules: the sign-in week pays its
// slot after a "wheel" video and moves with the service's day (its time shift), the lucky draw
// pays the amount the winning slot showed, and a completed achievement is claimed once.
// TP_KEEP_SHOTS=DIR keeps the screenshots (English, Arabic and Japanese).

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TestDriver.h"
#include "game/shell/UiText.h"
#include "reward/currency/CurrencyManager.h"
#include "reward/prize/LuckyDrawRoutine.h"
#include "reward/prize/PrizeCenterManager.h"
#include "reward/prizedaily/PrizeCenter2AchievementPanel.h"
#include "reward/prizedaily/PrizeCenter2LuckyDrawPanel.h"
#include "reward/prizedaily/PrizeCenter2Panel.h"
#include "reward/prizedaily/PrizeCenterDailyManager.h"
#include "reward/prizedaily/PrizeCenterDailyRewardPanel.h"
#include "reward/redeem/RdmEntryCenterPanel.h"
#include "reward/redeem/SubmitAddressInfoPanel.h"
#include "reward/redeem/SubmitResultPanel.h"
#include "reward/tasks/RdmTaskManager.h"
#include "sdk/rdm/RdmApi.h"
#include "sdk/rdm/RdmNumbers.h"
#include "sdk/rdm/RdmTime.h"
#include "tests/e2e/support/MainSceneE2e.h"
#include "ui/UIPanel.h"

namespace {

using reward::PrizeCenter2AchievementPanel;
using reward::PrizeCenter2LuckyDrawPanel;
using reward::PrizeCenter2Panel;
using Tarn::PrizeCenterDailyManager;
using Tarn::PrizeCenterDailyRewardPanel;

// Each case plays one or more whole game sessions. StartGame brings up the service and the main
// scene, selects prize mode 2, and waits until the mode is open and the service's day is known.
// Tests then press the panels' own buttons or call their handlers, step game time through the
// driver, and compare the amount shown with the balance the SDK stores. StopGame followed by
// StartGame is a restart on the same stores, which is how lasting state is checked. The forced
// draw count and the step observer are static, so TearDown clears them.
constexpr int kDay = 24 * 3600;

class PrizeCenter2E2e : public e2e::MainSceneE2e {
 protected:
  void TearDown() override {
    MainSceneE2e::TearDown();
    // Static settings of the draw would carry over into the next test in this process. Clearing
    // them here also covers a test that left early through a fatal assertion, because TearDown
    // still runs then.
    reward::LuckyDrawRoutine::ForceRandomCount(std::nullopt);
    reward::LuckyDrawRoutine::ObserveSteps(nullptr);
  }

  // One run of the game against the service moved `shiftSeconds` on; the stores stay.
  void StartGame(int shiftSeconds = 0) {
    // The service has to be listening before the scene starts, since the game reads its
    // configuration and its day from there. Only the service's clock is shifted; the clock of this
    // process stays as it is.
    StartRedeemService({.timeShiftSeconds = shiftSeconds});
    // The expected day is worked out here from this process's clock and the same shift, so Today()
    // is compared with a value the game did not produce. With 3 * kDay, 259200 seconds, it is the
    // date three days from now.
    expectedToday =
        RdmNS::LocalDateText(std::chrono::system_clock::now() + std::chrono::seconds(shiftSeconds));
    // The base name must be written out: this class's StartGame has a default argument, so a plain
    // StartGame() would call itself. The macro stops here if the base start failed fatally, before
    // the managers below are used.
    ASSERT_NO_FATAL_FAILURE(MainSceneE2e::StartGame());
    ASSERT_NE(PrizeCenterDailyManager::Instance.Get(), nullptr)
        << "no prize sign-in manager in the main scene";
    ASSERT_NE(reward::PrizeCenterManager::Instance.Get(), nullptr);
    // Set on every start, so a restarted game is in the single-prize mode as well.
    reward::PrizeCenterManager::Instance->prizeMode = 2;
    ASSERT_EQ(WaitForDecision(), RdmNS::RdmStatus::RDM_OPEN);
    // The day can arrive later than the open decision. Until it is there the week's states cannot
    // be compared with an expected string, so up to 400 frames are given to it.
    ASSERT_TRUE(driver->StepUntil([] { return !PrizeCenterDailyManager::Instance->Today().empty(); }, 400));
    // The loading panel covers the screen for its first seconds.
    driver->StepSeconds(6.0);
    // The very first opening of the reward mode shows the cash wallet; close it.
    if (engine::GameObject* wallet = Find("Canvas/RewardCollectLayer/RedeemLayer/RdmWalletDetailPanelPayPal"))
      if (auto* panel = wallet->GetComponent<ui::UIPanel>(); panel && panel->isShowIng) {
        // Reached only when the wallet exists and is showing, so restarts where it stays closed go
        // straight on. The extra second lets the panel finish closing before a test takes shots or
        // presses buttons.
        panel->Hide();
        driver->StepSeconds(1.0);
      }
  }

  // Shots of the screen in Arabic and Japanese after `refresh`, then back to English.
  void ShotsInOtherColumns(const std::string& name, const std::function<void()>& refresh) {
    // Panels that write their texts in UpdateInfo need `refresh` to take over the new column. Two
    // frames then pass before the shot.
    for (const char* column : {"artext", "jtext"}) {
      game::LoadUiTexts(column);
      refresh();
      driver->StepFrames(2);
      Shot(name + "_" + column);
    }
    // English has to be back before returning, because later checks compare English texts such as
    // REDEEM and Claimed.
    game::LoadUiTexts("etext");
    refresh();
  }

  // The prize's balance as the SDK stores it, not as a panel displays it; payouts are checked as a
  // difference between two readings.
  static float Pieces() { return RdmNS::RdmApi::GetCash("iPhone12"); }
  // Gives one letter per day, picked by the numeric value of its state: 0 is L (locked), 1 is G
  // (already signed), 2 is T (open today). GTLLLLL therefore means day 1 signed, day 2 waiting and
  // five days locked. The lookup depends on the order of the state enum, so the letters must
  // change with it.
  static std::string States() {
    std::string s;
    for (const Tarn::DailyClass& c : PrizeCenterDailyManager::Instance->dailyClass)
      s += "LGT"[static_cast<int>(c.state)];
    return s;
  }
  // A button under an inactive parent counts as hidden too, because the whole chain of parents is
  // asked.
  static bool Shown(engine::Component* c) { return c->GetGameObject().ActiveInHierarchy(); }

  // Rewritten by each StartGame, so after a restart it holds the shifted day of the current run.
  std::string expectedToday;
};

// Signs in once through the panel, then restarts three times with different service days and reads
// the week each time. The later runs do not sign in, so the stored sign-in stays that of the first
// run.
TEST_F(PrizeCenter2E2e, TheSignInWeekPaysItsSlotAfterTheVideoAndMovesWithTheServiceDay) {
  StartGame();
  EXPECT_EQ(PrizeCenterDailyManager::Instance->Today(), expectedToday);
  // In prize mode 2 the entry centre's prize button opens the single-prize centre.
  auto& entry = reward::RdmEntryCenterPanel::Panel();
  ASSERT_TRUE(entry.isShowIng);
  ASSERT_TRUE(entry.PrizeEntryBtnBtn->GetGameObject().ActiveInHierarchy());
  entry.PrizeEntryBtnBtn->Press();
  driver->StepSeconds(1.0);
  auto& centre = PrizeCenter2Panel::Panel();
  auto& week = PrizeCenterDailyRewardPanel::Panel();
  ASSERT_TRUE(centre.isShowIng);
  ASSERT_TRUE(week.isShowIng) << "the sign-in week opens with the centre";
  ASSERT_EQ(week.dailyuis.size(), 7u);
  // On a fresh store the first slot is today's and the other six are locked.
  EXPECT_EQ(States(), "TLLLLLL");
  EXPECT_TRUE(Shown(week.SignInBtnBtn.Get()));
  EXPECT_EQ(week.dailyuis[2]->dayText->text, "Day 3");
  EXPECT_EQ(week.dailyuis[2]->valueBackImg->color, Tarn::MyPrizeCenterDailySignUI::kLockTint)
      << "locked: gray";
  EXPECT_EQ(week.dailyuis[0]->valueBackImg->color, engine::Color::White());
  const Tarn::MyPrizeCenterDailySignUI& first = *week.dailyuis[0].Get();
  // Read before the video and kept, so the payout is compared with what the player saw and not
  // with a result the slot may take on afterwards.
  const float shown = first.Result().value;
  ASSERT_TRUE(first.Result().canShow) << first.Result().reason;
  EXPECT_EQ(first.valueText->text, "X" + RdmNS::FloatToInvariantString(shown));
  EXPECT_EQ(centre.PrizeProgressTextText()->text, "0.00/100") << "the shipped rules' first iPhone12 item";
  EXPECT_FALSE(centre.RedeemPrizeBtnBtn->interactable);
  EXPECT_EQ(centre.RedeemPrizeBtnTextText()->text, "REDEEM");
  Shot("prize2_centre_en");
  // Both the centre and the week are on screen, so both have to write their texts again.
  ShotsInOtherColumns("prize2_centre", [&] {
    centre.UpdateInfo();
    week.UpdateInfo();
  });

  const float pieces = Pieces();
  ASSERT_TRUE(WatchVideo([&] { week.SignInBtnBtn->Press(); }));
  driver->StepSeconds(3.0);  // the pieces fly to the centre's puzzle icon
  EXPECT_FLOAT_EQ(Pieces(), pieces + shown) << "the amount the slot showed";
  EXPECT_EQ(States(), "GLLLLLL");
  EXPECT_TRUE(week.isShowIng) << "signing in keeps the week open";
  // With today's slot taken the button is gone, so the panel offers no second sign-in on the same
  // day.
  EXPECT_FALSE(Shown(week.SignInBtnBtn.Get()));
  EXPECT_TRUE(week.dailyuis[0]->checkImg->GetGameObject().ActiveSelf());
  // The expected text simply adds .00 to the balance, so it fits whole numbers: 5 pieces read
  // 5.00/100. A rule paying fractions for this slot would need another expectation here.
  EXPECT_EQ(centre.PrizeProgressTextText()->text, RdmNS::FloatToInvariantString(Pieces()) + ".00/100")
      << "the centre refreshed";
  Shot("prize2_centre_signed_en");

  // Back closes both.
  centre.BackBtnBtn->Press();
  driver->StepSeconds(1.0);
  EXPECT_FALSE(centre.isShowIng);
  EXPECT_FALSE(week.isShowIng);

  // The same day again, then the service a day on, then two more days on (a missed day).
  struct Later {
    // Seconds from the present day, not from the previous entry.
    int shift;
    // Expected week in the letters of States().
    const char* states;
    bool button;
  };
  // The last sign-in is on day 1 in all three runs. With no shift it is still today, so the button
  // is hidden; one day on the second slot opens; three days on, days without a sign-in lie between
  // and the week starts again at its first slot.
  for (const Later& later :
       {Later{0, "GLLLLLL", false}, Later{kDay, "GTLLLLL", true}, Later{3 * kDay, "TLLLLLL", true}}) {
    SCOPED_TRACE(later.shift);
    // The old game must be gone before the next one starts on the same stores; the first run's
    // sign-in is then read back from them.
    StopGame();
    StartGame(later.shift);
    EXPECT_EQ(PrizeCenterDailyManager::Instance->Today(), expectedToday);
    PrizeCenter2Panel::ShowPanel();
    driver->StepSeconds(1.0);
    EXPECT_EQ(States(), later.states);
    EXPECT_EQ(Shown(PrizeCenterDailyRewardPanel::Panel().SignInBtnBtn.Get()), later.button);
  }
}

// Three draws in one session: one runs to its end and pays, one is closed while the box moves, and
// one is closed between the last step and the payment. The same winner's currency is watched
// throughout.
TEST_F(PrizeCenter2E2e, TheDrawPaysTheAmountTheWinningSlotShowedAndTheSlotsAskAnew) {
  StartGame();
  PrizeCenter2Panel::ShowPanel();
  driver->StepSeconds(1.0);
  PrizeCenter2Panel::Panel().LuckyDrawEntryBtnBtn->Press();
  driver->StepSeconds(1.0);
  auto& draw = PrizeCenter2LuckyDrawPanel::Panel();
  ASSERT_TRUE(draw.isShowIng);
  ASSERT_EQ(draw.luckyDrawItemUis.size(), 8u);
  // Copies of the amounts, because the slots replace their results after the paid draw.
  std::vector<float> before;
  for (const auto& slot : draw.luckyDrawItemUis) {
    before.push_back(slot->result.value);
    EXPECT_EQ(slot->valueText->text,
              slot->preStr + reward::CurrencyManager::CovertToDisplayString(slot->result.value));
  }
  Shot("prize2_draw_en");
  ShotsInOtherColumns("prize2_draw", [] {});

  // 30 constant steps over 8 slots stop on slot 7 ((30 + 9) mod 8).
  reward::LuckyDrawRoutine::ForceRandomCount(30);
  // The forced count fixes the index: 30 + 9 = 39 and 39 mod 8 = 7. A count of 31 would give 40
  // and stop on slot 0, so the count and this index have to change together.
  reward::PrizeMode2LuckyDrawItemUI& winner = *draw.luckyDrawItemUis[7].Get();
  // The currency is taken from the winning slot, so the balance read before and after is the one
  // this slot pays into.
  const std::string currency(ui::CurrencyNameText(winner.luckyDrawCurrencyName));
  const float shown = winner.result.value;
  // An offer of zero would let the balance check below pass without any payment.
  ASSERT_GT(shown, 0.0f) << winner.result.reason;
  const float balance = RdmNS::RdmApi::GetCash(currency);
  ASSERT_TRUE(WatchVideo([&] { draw.StartDrawBtnBtn->Press(); }));
  EXPECT_TRUE(draw.Drawing());
  EXPECT_FALSE(draw.StartDrawBtnBtn->interactable) << "one video buys one draw";
  // A press while the draw runs must not start or pay another one; the balance after the wait
  // would show a second payment.
  draw.StartDrawBtnBtn->Press();
  Shot("prize2_draw_running_en");
  driver->StepSeconds(10.0);
  EXPECT_FALSE(draw.Drawing());
  EXPECT_FLOAT_EQ(RdmNS::RdmApi::GetCash(currency), balance + shown) << "the amount the slot showed";
  EXPECT_TRUE(draw.StartDrawBtnBtn->interactable);
  int changed = 0;
  // Each comparison adds 0 or 1. A new decision may happen to give the same amount again, so one
  // changed slot is enough and eight are not demanded.
  for (size_t i = 0; i < before.size(); ++i) changed += draw.luckyDrawItemUis[i]->result.value != before[i];
  EXPECT_GT(changed, 0) << "every slot asked for a new decision";
  // World positions are compared, so the check does not depend on whether the box and the slot
  // share a parent.
  const engine::Vector3 box = draw.SelectBoxImg()->GetGameObject().GetTransform().Position();
  const engine::Vector3 slot = winner.GetGameObject().GetTransform().Position();
  EXPECT_NEAR(box.x, slot.x, 0.5f);
  EXPECT_NEAR(box.y, slot.y, 0.5f);

  // Closed during a draw: the draw ends unpaid, and Start is on again at the next show.
  const float afterFirst = RdmNS::RdmApi::GetCash(currency);
  ASSERT_TRUE(WatchVideo([&] { draw.StartDrawBtnBtn->Press(); }));
  // Without a running draw at this point, an unchanged balance would prove nothing about closing.
  ASSERT_TRUE(draw.Drawing());
  draw.CloseBtnBtn->Press();
  // Longer than the ten seconds in which the first draw finished, so a payment still on its way
  // would have arrived.
  driver->StepSeconds(12.0);
  EXPECT_FALSE(draw.isShowIng);
  EXPECT_FLOAT_EQ(RdmNS::RdmApi::GetCash(currency), afterFirst) << "no payment for a draw cut short";
  PrizeCenter2LuckyDrawPanel::ShowPanel();
  driver->StepSeconds(1.0);
  EXPECT_FALSE(draw.Drawing());
  EXPECT_TRUE(draw.StartDrawBtnBtn->interactable);

  // Closed after the box has stopped but before the payment: the panel's closing animation
  // outlasts the last wait, and still nothing is paid.
  bool stopped = false;
  reward::LuckyDrawRoutine::ObserveSteps([&stopped](const reward::LuckyDrawRoutine::Step& step) {
    // The 30 constant steps count from 0, so the slow ones begin at number 30 and this is the
    // number of the last step.
    if (step.number == 30 + reward::LuckyDrawRoutine::kSlowSteps - 1) stopped = true;
  });
  ASSERT_TRUE(WatchVideo([&] { draw.StartDrawBtnBtn->Press(); }));
  // StepUntil takes a limit in frames, hence the division of twelve seconds by the frame time.
  ASSERT_TRUE(driver->StepUntil([&stopped] { return stopped; }, int(12.0 / kDt)));
  // Lands inside the wait between the last step and the payment; the Drawing() check that follows
  // confirms the draw is not over yet.
  driver->StepSeconds(0.3);
  ASSERT_TRUE(draw.Drawing());
  draw.CloseBtnBtn->Press();
  driver->StepSeconds(2.0);
  // The observer refers to the local `stopped`, so it is removed while that variable still exists.
  reward::LuckyDrawRoutine::ObserveSteps(nullptr);
  EXPECT_FALSE(draw.isShowIng);
  EXPECT_FALSE(draw.Drawing());
  EXPECT_FLOAT_EQ(RdmNS::RdmApi::GetCash(currency), afterFirst) << "no payment from a closing panel";
}

// Covers both sides of the claim rule with two rows: a completed task that pays once, and an open
// one that pays nothing. A restart then shows that the claim was stored.
TEST_F(PrizeCenter2E2e, ACompletedAchievementIsClaimedOnceAndStaysClaimedAfterARestart) {
  StartGame();
  reward::RdmTask* videos = reward::RdmTaskManager::GetTask("prize.video10");
  ASSERT_NE(videos, nullptr) << "the long tasks are in the shipped task records";
  // Ten is this task's goal, as the (10/10) text below shows. Writing the count spares the test
  // ten videos, and saving it puts the record in the state a player would have reached.
  videos->currentCount = 10;
  reward::RdmTaskManager::Instance->SaveTask();
  PrizeCenter2Panel::ShowPanel();
  driver->StepSeconds(1.0);
  PrizeCenter2Panel::Panel().AchievementEntryBtnBtn->Press();
  driver->StepSeconds(1.0);
  auto& achievements = PrizeCenter2AchievementPanel::Panel();
  ASSERT_TRUE(achievements.isShowIng);
  ASSERT_GE(achievements.longTaskUis.size(), 2u);
  reward::PrizeCenter2LongTaskUI& done = *achievements.longTaskUis[0].Get();
  reward::PrizeCenter2LongTaskUI& open = *achievements.longTaskUis[1].Get();
  // The row points at the manager's own record and not at a copy, so `videos` can be used below to
  // see the claim.
  ASSERT_EQ(done.Task(), videos);
  EXPECT_TRUE(done.claimBtn->interactable);
  EXPECT_EQ(done.claimBtnText->text, "Claim");
  EXPECT_EQ(done.progressFillText->text, "<color=green>(10/10)</color>");
  EXPECT_FALSE(open.claimBtn->interactable) << "not completed";
  Shot("prize2_achievements_en");
  ShotsInOtherColumns("prize2_achievements", [&] {
    for (const auto& row : achievements.longTaskUis) row->UpdateInfo();
  });

  // A task not completed is not claimable, even when its handler runs.
  const int videosWatched = RdmNS::RdmApi::GetShowAdNumber();
  // Calling the handler goes round the button's disabled state, so the refusal has to come from
  // the handler itself. The number of shown ads tells whether a video was started.
  open.OnClaimBtnClick();
  driver->StepSeconds(2.0);
  EXPECT_EQ(RdmNS::RdmApi::GetShowAdNumber(), videosWatched) << "no video for a task not completed";
  EXPECT_FALSE(open.Task()->isClaimed);

  const float pieces = Pieces();
  const float shown = done.Result().value;
  ASSERT_TRUE(WatchVideo([&] { done.claimBtn->Press(); }));
  EXPECT_FLOAT_EQ(Pieces(), pieces + shown);
  EXPECT_TRUE(videos->isClaimed);
  EXPECT_EQ(done.claimBtnText->text, "Claimed");
  EXPECT_FALSE(done.claimBtn->interactable);
  // The task is claimed and its button is off, so the handler is called directly again; two
  // seconds leave time for a late second payment.
  done.OnClaimBtnClick();
  driver->StepSeconds(2.0);
  EXPECT_FLOAT_EQ(Pieces(), pieces + shown) << "claimed once";

  StopGame();
  StartGame();
  PrizeCenter2AchievementPanel::ShowPanel();
  driver->StepSeconds(1.0);
  // The row is fetched anew because `done` refers to a panel of the game that was stopped.
  reward::PrizeCenter2LongTaskUI& reloaded = *PrizeCenter2AchievementPanel::Panel().longTaskUis[0].Get();
  EXPECT_EQ(reloaded.claimBtnText->text, "Claimed");
  EXPECT_FALSE(reloaded.claimBtn->interactable);
}

// Brings the balance to the target in two steps and orders twice with the same input. The first
// order meets a stopped service and must change nothing; the second must mark the prize as
// redeemed.
TEST_F(PrizeCenter2E2e, AtTheTargetThePrizeIsOrderedFromTheCentreAndAFailedOrderLeavesItRedeemable) {
  StartGame();
  PrizeCenter2Panel::ShowPanel();
  driver->StepSeconds(1.0);
  auto& centre = PrizeCenter2Panel::Panel();
  // Pays in a ready-made successful decision, so neither a video nor a rule affects the amount,
  // and then has the centre write its progress again.
  auto addPieces = [&](float amount) {
    reward::CurrencyManager::AddTrueCurrency(RdmNS::CanShowResult::Success(
        "iPhone12", true, RdmNS::PickCondition::direct, RdmNS::CoinRuleType::Fixed, amount));
    centre.UpdateInfo();
  };
  addPieces(2.5f);
  EXPECT_EQ(centre.PrizeProgressTextText()->text, "2.50/100");
  EXPECT_FALSE(centre.RedeemPrizeBtnBtn->interactable);
  // 2.5 and 97.5 are exact in binary floating point, so the sum is exactly 100 and the check
  // really sits on the boundary.
  addPieces(97.5f);
  EXPECT_EQ(centre.PrizeProgressTextText()->text, "100.00/100");
  EXPECT_TRUE(centre.RedeemPrizeBtnBtn->interactable) << "a balance exactly at the target";

  auto& address = reward::SubmitAddressInfoPanel::Panel();
  auto& result = reward::SubmitResultPanel::Panel();
  // Fills in the address form and waits up to twenty seconds of game time for the result panel.
  // Whether the order succeeded is left to the caller, which is why both outcomes can share it.
  auto submit = [&] {
    centre.RedeemPrizeBtnBtn->Press();
    driver->StepSeconds(1.0);
    ASSERT_TRUE(address.isShowIng);
    address.NameInputInput->SetText("Dana O'Neil");
    address.PhoneNumberInputInput->SetText("+44 20 7946 0000");
    address.EmailInputInput->SetText("dana@example.com");
    address.AddressLine1InputInput->SetText("12 Harbour Road");
    address.AddressLine2InputInput->SetText("Flat 3");
    address.CityInputInput->SetText("Leeds");
    address.SubmitBtnBtn->Press();
    ASSERT_TRUE(driver->StepUntil([&] { return result.isShowIng; }, int(20.0 / kDt)));
    driver->StepSeconds(1.0);
  };

  // The service down: the failure shows and the prize stays redeemable.
  const std::string url = services->Redeem().Url();
  // The address was copied before this stop because the service comes back below on the same port,
  // the text after the last colon. The running game keeps the address it started with, so a new
  // ephemeral port would leave it without a service.
  services->StopRedeem();
  submit();
  EXPECT_EQ(result.ShownType(), reward::SubmitResultType::SubmitFailed);
  result.OkBtnBtn->Press();
  driver->StepSeconds(1.0);
  EXPECT_EQ(centre.RedeemPrizeBtnTextText()->text, "REDEEM");
  EXPECT_TRUE(centre.RedeemPrizeBtnBtn->interactable);
  // A failed order must leave this unset, or the second order could not be made.
  EXPECT_FALSE(reward::PrizeCenterManager::IsSinglePrizeRedeemed());

  // The service back on its address: one order, its id shown, the prize redeemed, the balance kept.
  services->StartRedeem({.listen = "127.0.0.1:" + url.substr(url.rfind(':') + 1)});
  submit();
  ASSERT_EQ(result.ShownType(), reward::SubmitResultType::SubmitSuccess);
  // The bare prefix would mean that the panel was shown without an order id.
  EXPECT_NE(result.IdText()->text, "ID:");
  Shot("prize2_redeemed_result_en");
  result.OkBtnBtn->Press();
  driver->StepSeconds(1.0);
  EXPECT_TRUE(reward::PrizeCenterManager::IsSinglePrizeRedeemed());
  EXPECT_EQ(centre.RedeemPrizeBtnTextText()->text, "REDEEMED");
  EXPECT_FALSE(centre.RedeemPrizeBtnBtn->interactable);
  EXPECT_EQ(centre.PrizeProgressTextText()->text, "100.00/100") << "redeeming keeps the balance";
  Shot("prize2_redeemed_en");
}

}  // namespace
