// The bonus round in the real main scene: when it appears, the shuffle's timeline and deal, box
// taps, the key offer and leaving.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "game/bonus/BonusBox.h"
#include "game/bonus/BounsLevel.h"
#include "game/shell/Data.h"
#include "game/shell/controller/RdmSdkManager.h"
#include "tests/game/controller/ControllerFixture.h"

namespace game::testing {
namespace {

// Plays the bonus round in the main scene, from the pass panel's next button through the shuffle
// to the return to a level. The scene tests call StartAtLevel first, which waits out the loading
// screen and finds the round, and most then call ShowBonus and step past the 4.1 seconds of
// shuffle before tapping. Boxes are addressed by slot, an index that stays with a box while its
// position moves. Payment requests are counted by event name in `asked`, so a test can tell a tap
// that was ignored from one that was refused.
class BonusLevelTest : public MainSceneFixture {
 protected:
  void StartAtLevel(int saved) {
    // The level is written by the start callback, so that the scene comes up with it already
    // stored.
    Start([saved](engine::Prefs& p) { p.SetInt("savedLevelNum", saved); });
    UseLevelCount(20);
    Step(4.0);  // the loading screen takes every tap until it has gone
    bonus = Find("Canvas/BonusLevel") ? Find("Canvas/BonusLevel")->GetComponent<BounsLevel>() : nullptr;
    ASSERT_NE(bonus, nullptr);
  }
  // Counts what the boxes ask of the reward bridge; `pays` says whether the event pays.
  void CountBridgeCalls(bool pays) {
    RdmSdkManager::SetBridge({[] { return false; },
                              [this, pays](ui::CurrencyName, const std::string& event, std::function<void()>) {
                                // Counted before the answer, so an event that pays nothing still
                                // shows up. The completion callback is left unnamed and is not
                                // called.
                                ++asked[event];
                                return pays;
                              }});
  }
  void ShowBonus() {
    // Takes the player's own way in, so the stored level must be one that opens the round, such as
    // 5 or 10.
    controller->ShowGamePassPanel();
    Press(controller->nextButton);
    driver->StepFrame();
    ASSERT_TRUE(bonus->GetGameObject().ActiveSelf());
  }
  BonusBox* Box(int slot) { return bonus->nineItems[size_t(slot)]->GetGameObject().GetComponent<BonusBox>(); }
  int SlotOf(BoxType type) {
    for (int i = 0; i < 9; ++i)
      if (Box(i)->currentBox == type) return i;
    // Callers use the result as an index without a check, so the type asked for must be among the
    // nine boxes.
    return -1;
  }
  engine::Vector2 At(int slot) { return bonus->nineItems[size_t(slot)]->anchoredPosition; }
  bool CoverShown(int slot) { return bonus->nineMasks[size_t(slot)]->ActiveSelf(); }

  BounsLevel* bonus = nullptr;
  std::map<std::string, int> asked;
};

TEST_F(BonusLevelTest, ThePassPanelLeadsIntoTheRoundBeforeEveryFifthLevelOnly) {
  StartAtLevel(1);
  for (auto [n, opens] : {std::pair{1, false}, std::pair{2, false}, std::pair{4, false}, std::pair{5, true},
                          std::pair{6, false}, std::pair{10, true}, std::pair{15, true}}) {
    // Closed by hand, so that a round left open by the previous pair cannot pass for a new one.
    bonus->GetGameObject().SetActive(false);
    prefs->SetInt("savedLevelNum", n);
    engine::GameObject* before = LevelManager::instance->lastClonedLevel.Get();
    controller->ShowGamePassPanel();
    Press(controller->nextButton);
    driver->StepFrame();
    EXPECT_EQ(bonus->GetGameObject().ActiveSelf(), opens) << n;
    EXPECT_FALSE(Shown(controller->gamePassPanel)) << n;
    // Next does one of two things: it opens the round and leaves the level alone, or it clones a
    // new level at once. The old pointer is only compared, not followed.
    EXPECT_EQ(LevelManager::instance->lastClonedLevel.Get() != before, !opens) << n;
  }
}

TEST_F(BonusLevelTest, BoxesIgnoreTapsUntilTheDealIsDoneAndEachPaysOnce) {
  StartAtLevel(5);
  CountBridgeCalls(true);
  ShowBonus();
  EXPECT_FALSE(Data::IsBoxClick);
  EXPECT_FALSE(Shown(controller->questionText ? engine::Handle<engine::GameObject>(&controller->questionText->GetGameObject())
                                              : engine::Handle<engine::GameObject>{}));
  // The contents are already set when the round appears, so the slot can be looked up before the
  // shuffle ends.
  const int pp = SlotOf(BoxType::PP1);
  Step(1.0);
  TapOn(bonus->nineItems[size_t(pp)]->GetGameObject());
  Step(2.0);  // gathered and covered by now, still dealing
  EXPECT_TRUE(CoverShown(0));
  TapOn(bonus->nineItems[0]->GetGameObject());
  // Asked with empty() because looking up a key with operator[] would insert it.
  EXPECT_TRUE(asked.empty());
  Step(0.8);
  EXPECT_FALSE(Data::IsBoxClick);
  // 1.0 + 2.0 + 0.8 = 3.8 s was still too early; this step brings the total to 4.15 s, just past
  // the end.
  Step(0.35);  // 4.1 s of shuffle in all
  ASSERT_TRUE(Data::IsBoxClick);
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(CoverShown(i)) << i;

  const int slot = SlotOf(BoxType::AM1);
  TapOn(bonus->nineItems[size_t(slot)]->GetGameObject());
  // The second tap meets an open box and must not ask for payment again.
  TapOn(bonus->nineItems[size_t(slot)]->GetGameObject());
  EXPECT_FALSE(CoverShown(slot));
  EXPECT_EQ(asked["BoxAM1"], 1);
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(BonusLevelTest, TheDealRotatesTheNineHomesByTheDrawnSlotCount) {
  StartAtLevel(5);
  ShowBonus();
  std::vector<engine::Vector2> homes = bonus->nineItemsInitPoses;
  ASSERT_EQ(homes.size(), 9u);
  std::map<int, int> seen;
  // Goes through seeds until both r = 0 and r = 3 have turned up, and checks whichever rotation
  // each seed draws on the way.
  for (uint64_t seed = 1; seed < 200 && !(seen.count(0) && seen.count(3)); ++seed) {
    bonus->GetGameObject().SetActive(false);
    // Seeded while the round is hidden, because showing it starts the shuffle that draws the
    // rotation.
    engine::Random::Seed(seed);
    bonus->GetGameObject().SetActive(true);
    Step(4.3);
    const int r = bonus->LastRotation();
    // A negative r would make the remainder below negative, and with it the index.
    ASSERT_GE(r, 0);
    ++seen[r];
    for (int k = 0; k < 9; ++k) {
      // With r = 3, slot 3 lands on home 0 and slot (3 + 8) % 9 = 2 on home 8, so each home gets
      // one box.
      const engine::Vector2 at = At((r + k) % 9);
      EXPECT_NEAR(at.x, homes[size_t(k)].x, 0.01) << "r=" << r << " k=" << k;
      EXPECT_NEAR(at.y, homes[size_t(k)].y, 0.01) << "r=" << r << " k=" << k;
    }
  }
  EXPECT_TRUE(seen.count(0)) << "no seed drew r = 0";
  EXPECT_TRUE(seen.count(3)) << "no seed drew r = 3";
}

TEST_F(BonusLevelTest, ACashBoxWhoseEventPaysNothingStillOpens) {
  StartAtLevel(10);
  CountBridgeCalls(false);
  ShowBonus();
  Step(4.3);
  const int slot = SlotOf(BoxType::PP3);
  TapOn(bonus->nineItems[size_t(slot)]->GetGameObject());
  EXPECT_EQ(asked["BoxPP3"], 1);
  EXPECT_FALSE(CoverShown(slot));
  EXPECT_TRUE(Box(slot)->IsOpened());
}

TEST_F(BonusLevelTest, DecliningTheKeysLeavesAfterOneSecondWithoutKeysAndRestoresTheScreen) {
  StartAtLevel(5);
  ShowBonus();
  Step(4.3);
  const std::string keysBefore = KeysStored();
  const int im = SlotOf(BoxType::IM);
  TapOn(bonus->nineItems[size_t(im)]->GetGameObject());
  EXPECT_TRUE(Shown(bonus->nextBtn));
  // The box objects are numbered by slot, so the same index leads to the chest inside the opened
  // box.
  TapOn(*Find("Canvas/BonusLevel/Grid/Box" + std::to_string(im) + "/Content"));  // the chest
  EXPECT_FALSE(Shown(bonus->boxs[0]));
  Step(0.35);
  EXPECT_NEAR(bonus->showBox->GetTransform().LocalScale().x, 3.0f, 0.01f);
  ASSERT_TRUE(Shown(bonus->AdvButton));
  EXPECT_EQ(bonus->keyNumString->text, "X " + OrgUIManager::KeyText(bonus->keyNum));

  engine::GameObject* before = LevelManager::instance->lastClonedLevel.Get();
  TapOn(*Find("Canvas/BonusLevel/AdvButton/DeclineBtn"));
  EXPECT_FALSE(Shown(bonus->AdvButton));
  // 0.9 s is just short of the one-second wait and the next 0.2 s passes it, which pins the delay
  // from both sides.
  Step(0.9);
  EXPECT_TRUE(bonus->GetGameObject().ActiveSelf());
  Step(0.2);
  EXPECT_FALSE(bonus->GetGameObject().ActiveSelf());
  EXPECT_EQ(KeysStored(), keysBefore);
  EXPECT_NE(LevelManager::instance->lastClonedLevel.Get(), before);
  for (const auto& o : bonus->others) EXPECT_TRUE(o->ActiveSelf()) << o->Name();
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(CoverShown(i)) << i;
}

TEST_F(BonusLevelTest, TheVideoCreditsTheOfferedKeysAndLeavesAfterOneSecond) {
  StartAtLevel(5);
  WaitForVideo();
  ShowBonus();
  Step(4.3);
  // Calls the chest's handler directly, since the taps that lead to the offer are covered by the
  // test above.
  bonus->onBoxClick();
  Step(0.35);
  // The offer and the balance are both read before the video, so the check compares the sum with
  // what was stored beforehand.
  const float offered = bonus->keyNum;
  const float keysBefore = OrgUIManager::ReadKeyNum();
  TapOn(*bonus->AdvButton.Get());
  WatchVideo();
  EXPECT_FLOAT_EQ(OrgUIManager::ReadKeyNum(), keysBefore + offered);
  EXPECT_FALSE(Shown(bonus->AdvButton));
  Step(1.1);
  EXPECT_FALSE(bonus->GetGameObject().ActiveSelf());
}

TEST_F(BonusLevelTest, TheNextButtonLeavesAtOnceAndTheNextShowingStartsAfresh) {
  StartAtLevel(5);
  ShowBonus();
  Step(4.3);
  const int im = SlotOf(BoxType::IM);
  TapOn(bonus->nineItems[size_t(im)]->GetGameObject());
  TapOn(*bonus->nextBtn.Get());
  // No time is stepped after the tap, so the round must close without the one-second wait.
  EXPECT_FALSE(bonus->GetGameObject().ActiveSelf());
  // Another multiple of five, needed for the round to open a second time.
  prefs->SetInt("savedLevelNum", 10);
  ShowBonus();
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(Box(i)->IsOpened()) << i;
  EXPECT_FALSE(Shown(bonus->nextBtn));
  EXPECT_FALSE(Data::IsBoxClick);
}

TEST(BonusKeyDraw, FifteenDrawsSplitEightThreeTwoTwo) {
  std::map<float, int> counts;
  // Needs no scene, as the function is static. The amounts are multiples of one half, which a
  // float holds exactly, so they can serve as map keys; the counts 3 + 8 + 2 + 2 cover the 15
  // draws.
  for (int r = 0; r < 15; ++r) ++counts[BounsLevel::KeysForDraw(r)];
  EXPECT_EQ(counts, (std::map<float, int>{{0.5f, 3}, {1.0f, 8}, {1.5f, 2}, {2.0f, 2}}));
}

}  // namespace
}  // namespace game::testing
