// The screen-space object puzzles Level041M to Level046M and their shared crossing and radius
// tests.

#include "engine/core/Log.h"
#include "engine/input/QuickComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/levels/Level041M.h"
#include "game/levels/Level042M.h"
#include "game/levels/Level043M.h"
#include "game/levels/Level044M.h"
#include "game/levels/Level045M.h"
#include "game/levels/Level046M.h"
#include "game/levels/ScreenSpace.h"
#include "tests/game/levels/LevelFixture.h"

namespace game {
namespace {

using engine::Vector2;

// The gesture carries just the picked element and the frame's movement; its other fields keep
// their defaults. A null element gives an empty handle, which is how the tests send an event that
// hit nothing.
engine::Gesture On(engine::GameObject* element, Vector2 delta = {}) {
  engine::Gesture g;
  g.pickedUIElement = engine::Handle<engine::GameObject>(element);
  g.deltaPosition = delta;
  return g;
}

// The object needs a Graphic, because the result of GetComponent is used unchecked. The levels
// switch this flag off while an object flies, so the tests read it as "can be grabbed again".
bool Touchable(engine::GameObject* go) {
  return go->GetComponent<engine::Graphic>()->raycastTarget;
}

// Shared tests --------------------------------------------------------------------------

class Shared : public testing::LevelFixture<Level042M> {};

TEST_F(Shared, CrossingBoundsAreInclusiveOnBothAxesAndTheRadiusTestToo) {
  // A is 100 x 60, B is 200 x 100: the half sizes add up to 150 on x and 80 on y.
  engine::GameObject* a = Element("A", {0, 0}, {100, 60});
  engine::GameObject* b = Element("B", {0, 0}, {200, 100});
  struct Case {
    Vector2 at;
    float offset;
    bool crossing;
  };
  // The offset is taken off the limit of each axis. With 30 the limits shrink from 150 and 80 to
  // 120 and 50, so (120, 50) still crosses while 121 on x or 51 on y fails on its own. The last
  // row sits on both limits at once with negative signs, which shows that distances count and not
  // directions.
  const Case cases[] = {
      {{150, 0}, 0, true},   {{150.5f, 0}, 0, false}, {{0, 80}, 0, true},     {{0, -80.5f}, 0, false},
      {{120, 50}, 30, true}, {{121, 50}, 30, false},  {{120, 51}, 30, false}, {{-150, -80}, 0, true},
  };
  for (const Case& c : cases) {
    MoveTo(a, c.at);
    EXPECT_EQ(screen::CalculateIsCrossing(*a->GetRectTransform(), *b->GetRectTransform(), c.offset),
              c.crossing)
        << c.at.x << "," << c.at.y << " offset " << c.offset;
  }
  // B rests at the origin, so the 30-40-50 triangle gives an exact distance. A radius of 50 still
  // includes it and 49.9 does not.
  MoveTo(a, {30, 40});  // 50 away
  EXPECT_TRUE(screen::IsInArea(*b->GetRectTransform(), *a->GetRectTransform(), 50.0f));
  EXPECT_FALSE(screen::IsInArea(*b->GetRectTransform(), *a->GetRectTransform(), 49.9f));
}

// Level041M coin bank -------------------------------------------------------------------

class CoinBank : public testing::LevelFixture<Level041M> {
 protected:
  // Every reference of the script is filled in before Go starts the level. The bank and its broken
  // twin share one place, and the broken one begins hidden, so the tests can tell a whole bank
  // from a broken one by which of them is shown.
  void SetUp() override {
    bank = Part("Bank", {0, 0});
    broken = Part("Broken", {0, 0}, false);
    inlet = Part("Inlet", {0, 120}, true, nullptr);
    script->pingBank = bank;
    script->breakPingBank = broken;
    script->inletRect = inlet->GetRectTransform();
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* coin =
          Element("Coin" + std::to_string(i), {-400.0f + 150 * i, 600}, {100, 100}, level);
      coin->AddComponent<engine::QuickDrag>();
      coins.push_back(coin);
      script->coins.push_back(ObjectRef(coin));
    }
    ok = Part("Ok", {0, -600})->AddComponent<engine::Button>();
    script->okBtn = ok;
    field = Part("Field", {0, -400})->AddComponent<engine::InputField>();
    script->inputField = field;
    script->Wrong = Part("Wrong", {}, false);
    Go();
  }
  // Drags the coin onto the bank so that it overlaps by more than half its height.
  void Swallow(engine::GameObject* coin) {
    MoveTo(coin, {0, 100});  // |dy| 100 <= 50 + 100 - 50
    script->DragCoin(On(coin));
    // Flight and shake take 0.7 s together, so after 0.8 s the count is settled and the next coin
    // can follow.
    d.StepSeconds(0.8);  // flight 0.5 s, shake 0.2 s
  }
  void Answer(const std::string& text) {
    field->SetText(text);
    ok->Press();
  }
  engine::GameObject *bank = nullptr, *broken = nullptr, *inlet = nullptr;
  std::vector<engine::GameObject*> coins;
  engine::Button* ok = nullptr;
  engine::InputField* field = nullptr;
};

// The number is right but two coins are still outside, so the answer must fail. The test then
// follows the whole reset: coin shown, back at its start and draggable, count at zero, field
// empty.
TEST_F(CoinBank, FifteenWithTheBankWholeIsWrongAndPutsEveryCoinBack) {
  Swallow(coins[0]);
  EXPECT_FALSE(Shown(coins[0]));
  EXPECT_EQ(script->count, 1);
  Answer("15");
  EXPECT_TRUE(Shown(script->Wrong.Get()));
  // Calling the handler directly skips the button, so it is the script's own guard that is tested
  // here.
  script->OnClickBtn();  // ignored while the mark is up
  d.StepSeconds(0.55);
  EXPECT_FALSE(Shown(script->Wrong.Get()));
  EXPECT_TRUE(Shown(coins[0]));
  EXPECT_EQ(Anchored(coins[0]), Vector2(-400, 600));
  EXPECT_TRUE(coins[0]->GetComponent<engine::QuickDrag>()->Enabled());
  EXPECT_EQ(script->count, 0);
  EXPECT_EQ(field->GetText(), "");
  // The extra second would bring out a success that was started by mistake and merely delayed.
  d.StepSeconds(1.0);
  EXPECT_FALSE(Solved());
}

TEST_F(CoinBank, AllCoinsBreakTheBankAndFifteenInSpacesSolvesOnce) {
  MoveTo(coins[0], {0, 101});  // one unit short of the inset: not swallowed
  script->DragCoin(On(coins[0]));
  // Dragging stays on, which is the sign that the coin was not taken. One unit lower, at y 100,
  // the same coin is swallowed in the loop below.
  EXPECT_TRUE(coins[0]->GetComponent<engine::QuickDrag>()->Enabled());
  for (engine::GameObject* coin : coins) Swallow(coin);
  EXPECT_EQ(script->count, 3);
  EXPECT_TRUE(script->isBreak);
  EXPECT_FALSE(Shown(bank));
  EXPECT_TRUE(Shown(broken));
  // The bank is broken, so this time the number alone is wrong. The reset also undoes the break,
  // which is why all three coins must be swallowed a second time before 15 can count.
  Answer("14");
  d.StepSeconds(0.6);
  EXPECT_FALSE(script->isBreak) << "a wrong count restores the bank";
  for (engine::GameObject* coin : coins) Swallow(coin);
  Answer(" 15 ");
  // The button locks at once, while success follows between 0.4 and 0.6 s after the answer. The
  // two checks below bracket that delay.
  EXPECT_FALSE(ok->interactable);
  d.StepSeconds(0.4);
  EXPECT_FALSE(Solved());
  d.StepSeconds(0.2);
  EXPECT_TRUE(Solved());
  script->ShowWrong();  // after success nothing is undone
  EXPECT_FALSE(Shown(script->Wrong.Get()));
}

// Coin 1 started at x -400 + 150 = -250. Its way home is checked halfway and at the end, and it
// cannot be touched until it has landed, so a second grab cannot disturb the flight.
TEST_F(CoinBank, AReleasedCoinFliesBackAndEventsWithoutAnElementDoNothing) {
  MoveTo(coins[1], {300, -300});
  script->DragCoinUp(On(coins[1]));
  EXPECT_FALSE(Touchable(coins[1]));
  d.StepSeconds(0.25);
  EXPECT_NE(Anchored(coins[1]), Vector2(-250, 600));
  d.StepSeconds(0.3);
  EXPECT_EQ(Anchored(coins[1]), Vector2(-250, 600));
  EXPECT_TRUE(Touchable(coins[1]));
  script->DragCoin(On(nullptr));
  script->DragCoinUp(On(nullptr));
  script->DragCoin(On(bank));  // not a coin: the bank does not swallow itself
  d.StepSeconds(0.6);
  EXPECT_EQ(Anchored(bank), Vector2(0, 0));
  EXPECT_EQ(script->count, 0);
}

// Level042M hidden button ---------------------------------------------------------------

class HiddenButton : public testing::LevelFixture<Level042M> {
 protected:
  // The button starts hidden at (0, 500), which is the place of none of the three objects.
  // UnderAnOther can therefore turn true only if the script has moved the button.
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      others.push_back(Part("Other" + std::to_string(i), {-300.0f + 300 * i, 0}));
      script->others.push_back(ObjectRef(others.back()));
    }
    okGo = Part("Ok", {0, 500}, false);
    ok = okGo->AddComponent<engine::Button>();
    script->okBtn = ok;
    script->Wrong = Part("Wrong", {}, false);
    Go();
  }
  // The comparison uses the start positions stored by the script and not where the objects are
  // now, so it still holds after a test has dragged an object away. Equality is exact, so the
  // button must sit on the very coordinates of an object.
  bool UnderAnOther() const {
    for (const Vector2& at : script->startAnchoredPositions)
      if (at == Anchored(okGo)) return true;
    return false;
  }
  std::vector<engine::GameObject*> others;
  engine::GameObject* okGo = nullptr;
  engine::Button* ok = nullptr;
};

// Which object hides the button is left open; any of the three start positions is accepted, both
// at the start and after the reset.
TEST_F(HiddenButton, TheButtonHidesUnderAnObjectAgainAfterAWrongMoveAndItsClickSolves) {
  EXPECT_TRUE(Shown(okGo));
  EXPECT_TRUE(UnderAnOther());
  MoveTo(others[0], {0, -600});
  script->ShowWrong();
  // If this press were taken, the level would be solved or the button locked later on. The check
  // after the restore and the second press show that it left no trace.
  ok->Press();  // ignored during the restore
  d.StepSeconds(0.55);
  EXPECT_EQ(Anchored(others[0]), Vector2(-300, 0));
  EXPECT_TRUE(UnderAnOther());
  EXPECT_FALSE(Solved());
  ok->Press();
  EXPECT_FALSE(ok->interactable);
  d.StepSeconds(0.6);
  EXPECT_TRUE(Solved());
}

// Level043M double-tap faces ------------------------------------------------------------

class Faces : public testing::LevelFixture<Level043M> {
 protected:
  // Each back lies at the same place as its face. A turned face is hidden and its back shown, so
  // the tests read the state of a pair from which of the two is visible.
  void SetUp() override {
    red = Part("FaceRed", {-300, 0});
    blue = Part("FaceBlue", {300, 0});
    red->AddComponent<engine::Button>();
    blue->AddComponent<engine::Button>();
    script->faceRed = red;
    script->faceBule = blue;
    backRed = Part("BackRed", {-300, 0})->AddComponent<engine::Button>();
    backBlue = Part("BackBlue", {300, 0})->AddComponent<engine::Button>();
    script->backRedBtn = backRed;
    script->backBlueBtn = backBlue;
    script->Wrong = Part("Wrong", {}, false);
    Go();
  }
  // The taps are 0.1 s apart, well inside the 0.3 s wait, so the second one arrives while the
  // first is still pending.
  void DoubleTap(engine::GameObject* face) {
    face->GetComponent<engine::Button>()->Press();
    d.StepSeconds(0.1);
    face->GetComponent<engine::Button>()->Press();
  }
  bool WrongUp() { return Shown(script->Wrong.Get()); }
  engine::GameObject *red = nullptr, *blue = nullptr;
  engine::Button *backRed = nullptr, *backBlue = nullptr;
};

// The red tap is at 0 s and the blue one at 0.2 s. Had red's wait survived, it would have run out
// at 0.3 s and the mark would be up at the 0.4 s check. Blue's own wait ends at 0.5 s, before the
// check at 0.55 s.
TEST_F(Faces, TheWaitHandsOverFromRedToBlueAndASingleTapEndsWrong) {
  EXPECT_FALSE(Shown(&backRed->GetGameObject()));
  script->OnCheakRedBtn();
  d.StepSeconds(0.2);
  script->OnCheakBlueBtn();  // red's wait is cancelled, blue waits from now
  EXPECT_EQ(script->tapObj, ObjectRef(blue));
  d.StepSeconds(0.2);  // 0.4 s after the red tap
  EXPECT_FALSE(WrongUp());
  d.StepSeconds(0.15);  // 0.35 s after the blue tap
  EXPECT_TRUE(WrongUp());
  EXPECT_TRUE(script->tapObj.IsNull());
  d.StepSeconds(0.55);
  EXPECT_FALSE(WrongUp());
  // Single taps, even on two different faces, add nothing to the count.
  EXPECT_EQ(script->count, 0);
}

// The reset turns the face back but keeps the count. The first double tap gives 1, the back
// pressed at 1 is wrong, and one more double tap on the same face gives 2, which is enough for the
// red back to solve.
TEST_F(Faces, OneFaceTurnedIsWrongButItStillCountsAfterTheReset) {
  DoubleTap(red);
  EXPECT_EQ(script->count, 1);
  EXPECT_FALSE(Shown(red));
  EXPECT_TRUE(Shown(&backRed->GetGameObject()));
  // Half a second is longer than the 0.3 s wait, so a wait that was not cancelled would have shown
  // the mark by now.
  d.StepSeconds(0.5);
  EXPECT_FALSE(WrongUp()) << "the second tap cancelled the wait";
  backRed->Press();
  EXPECT_TRUE(WrongUp());
  d.StepSeconds(0.55);
  EXPECT_TRUE(Shown(red));
  EXPECT_FALSE(Shown(&backRed->GetGameObject()));
  DoubleTap(red);  // the red face alone brings the count to 2
  EXPECT_EQ(script->count, 2);
  backRed->Press();
  EXPECT_FALSE(backRed->interactable);
  d.StepSeconds(0.6);
  EXPECT_TRUE(Solved());
}

// The count reaches 3 because the blue turn from before the reset is kept: 1, then blue again for
// 2, then red for 3. The red back solves at 3 just as it does at 2.
TEST_F(Faces, TheBlueBackIsWrongAndBothFacesSolve) {
  DoubleTap(blue);
  backBlue->Press();
  EXPECT_TRUE(WrongUp());
  d.StepSeconds(0.55);
  DoubleTap(blue);
  DoubleTap(red);
  EXPECT_EQ(script->count, 3);
  backRed->Press();
  d.StepSeconds(0.6);
  EXPECT_TRUE(Solved());
}

TEST_F(Faces, APendingWaitOrRestoreOutlivedByTheLevelDoesNothing) {
  script->OnCheakRedBtn();  // a 0.3 s timer of the timer service, not tied to the level
  backBlue->GetGameObject().SetActive(true);
  script->OnWrongClickBtn();  // a 0.5 s restore routine
  // Both callbacks are still pending here, due after 0.3 s and 0.5 s, and the second stepped below
  // passes both. The test has no value to compare; it succeeds by getting through that time
  // without a callback using the destroyed script.
  d.engine.Destroy(level);
  d.StepSeconds(1.0);
  SUCCEED() << "no callback reached the destroyed script";
}

// Level044M washing machine -------------------------------------------------------------

class Washer : public testing::LevelFixture<Level044M> {
 protected:
  // The washer carries both a drag component and a button, since it is first swiped aside and then
  // clicked. The coin is created visible so that the tests can see the script hide it at the
  // start, and the fill begins at 0 so that a full image at the end must come from the level.
  void SetUp() override {
    washerGo = Part("Washer", {0, 0});
    washerGo->AddComponent<engine::QuickDrag>();
    script->washer = washerGo;
    script->washerBtn = washerGo->AddComponent<engine::Button>();
    stop = Part("Stopped", {0, 0})->AddComponent<engine::Button>();
    running = Part("Running", {0, 0})->AddComponent<engine::Button>();
    line = Part("Cable", {-200, -300})->AddComponent<engine::Button>();
    script->stopWasherBtn = stop;
    script->runningWasherBtn = running;
    script->lineBtn = line;
    for (int i = 0; i < 3; ++i) {
      clothes.push_back(Part("Clothes" + std::to_string(i), {-300.0f + 300 * i, 500}, false));
      script->clothes.push_back(ObjectRef(clothes.back()));
    }
    coinGo = Part("Coin", {0, 300});
    coinGo->AddComponent<engine::Button>();
    script->coin = coinGo;
    fill = Part("Right", {0, 800})->GetComponent<engine::Image>();
    fill->fillAmount = 0.0f;
    script->rightImg = fill;
    script->Wrong = Part("Wrong", {}, false);
    Go();
  }
  // A single event 20 to the left with no vertical part is enough for a swipe. The wait lets the
  // slide finish, so callers find the washer at x -300 with the cable unlocked.
  void SwipeLeft() {
    script->OnDrag(On(washerGo, {-20, 0}));
    d.StepSeconds(0.55);
  }
  engine::GameObject *washerGo = nullptr, *coinGo = nullptr;
  engine::Button *stop = nullptr, *running = nullptr, *line = nullptr;
  std::vector<engine::GameObject*> clothes;
  engine::Image* fill = nullptr;
};

// The two rejected drags lie just past each condition: -10 is exactly the limit and not beyond it,
// and (-20, 1) is fast enough but not level.
TEST_F(Washer, OnlyAFastLeftDragSlidesTheWasherAndUnlocksTheCable) {
  EXPECT_FALSE(line->Enabled());
  EXPECT_FALSE(Shown(coinGo));
  script->OnDrag(On(washerGo, {-10, 0}));  // not more than 10
  script->OnDrag(On(washerGo, {-20, 1}));  // not straight left
  d.StepSeconds(0.4);
  EXPECT_EQ(Anchored(washerGo).x, 0.0f);
  EXPECT_FALSE(script->washerBtn->interactable) << "a drag that is no swipe leaves the washer button off";
  SwipeLeft();
  EXPECT_FLOAT_EQ(Anchored(washerGo).x, -300.0f);
  EXPECT_TRUE(line->Enabled());
  EXPECT_TRUE(script->washerBtn->interactable);
  // After the slide the roles change over: dragging is switched off and the button on, so the
  // washer takes clicks from here on.
  EXPECT_FALSE(washerGo->GetComponent<engine::QuickDrag>()->Enabled());
}

// Opening the washer shows the running machine as long as the power is on. Pulling the cable moves
// it 110 to the right, from x -200 to -90, and swaps the running view for the stopped one without
// another click on the washer.
TEST_F(Washer, OpenedBeforeTheCableIsPulledItRunsAndPullingTheCableStopsIt) {
  SwipeLeft();
  script->OnClickWasher();
  EXPECT_TRUE(Shown(&running->GetGameObject()));
  EXPECT_FALSE(Shown(&stop->GetGameObject()));
  line->Press();
  d.StepSeconds(0.25);
  EXPECT_TRUE(script->cutDownPower);
  EXPECT_FLOAT_EQ(Anchored(&line->GetGameObject()).x, -90.0f);
  EXPECT_FALSE(Shown(&running->GetGameObject()));
  EXPECT_TRUE(Shown(&stop->GetGameObject()));
}

TEST_F(Washer, TheRunningWasherIsWrongAndRestoresTheFirstState) {
  SwipeLeft();
  script->OnClickWasher();
  running->Press();
  EXPECT_TRUE(Shown(script->Wrong.Get()));
  running->Press();  // non-interactable now, and the reset guard
  // By now the reset has undone the swipe as well, so the player must start again from the drag.
  // The running button is hidden but interactable again, otherwise the next attempt could not use
  // it.
  d.StepSeconds(0.55);
  EXPECT_FALSE(Shown(script->Wrong.Get()));
  EXPECT_EQ(Anchored(washerGo).x, 0.0f);
  EXPECT_FALSE(line->Enabled());
  EXPECT_FALSE(Shown(&running->GetGameObject()));
  EXPECT_TRUE(running->interactable);
  EXPECT_TRUE(washerGo->GetComponent<engine::QuickDrag>()->Enabled());
  EXPECT_TRUE(Touchable(washerGo));
  EXPECT_FALSE(script->cutDownPower);
}

// The clothes come out as item 1, item 2 and then item 0, so three items take three clicks and the
// coin comes with the last. The cable is pulled before the washer is opened here, which leads
// straight to the stopped machine.
TEST_F(Washer, NClothesTakeNClicksAndTheLastDropsTheCoinThatSolves) {
  SwipeLeft();
  line->Press();
  d.StepSeconds(0.25);
  script->OnClickWasher();
  ASSERT_TRUE(Shown(&stop->GetGameObject()));
  stop->Press();
  d.StepSeconds(0.45);
  EXPECT_TRUE(Shown(clothes[1]));
  // This is the position given to item 1 in SetUp, so the item ends at its own place in the scene.
  EXPECT_EQ(Anchored(clothes[1]), Vector2(0, 500));
  stop->Press();
  d.StepSeconds(0.45);
  EXPECT_TRUE(Shown(clothes[2]));
  EXPECT_FALSE(Shown(clothes[0]));
  EXPECT_FALSE(Shown(coinGo));
  stop->Press();  // the third click: item 0 and the coin
  EXPECT_FALSE(stop->interactable);
  d.StepSeconds(0.45);
  EXPECT_TRUE(Shown(clothes[0]));
  EXPECT_TRUE(Shown(coinGo));
  // The coin is already visible but cannot be pressed while it falls. It is pressed once the fall
  // has been checked.
  EXPECT_FALSE(coinGo->GetComponent<engine::Button>()->Enabled());
  d.StepSeconds(0.55);
  EXPECT_NEAR(Anchored(coinGo).y, 400.0f, 0.01f) << "dropped 100 from item 0 at (-300, 500)";
  coinGo->GetComponent<engine::Button>()->Press();
  // The second press must not disturb the fill or the success started by the first.
  coinGo->GetComponent<engine::Button>()->Press();
  d.StepSeconds(0.25);
  // The image is full after 0.25 s, yet the level is not solved until some time later, within 0.75
  // s of the press.
  EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
  EXPECT_FALSE(Solved());
  d.StepSeconds(0.5);
  EXPECT_TRUE(Solved());
}

// Level045M money tree ------------------------------------------------------------------

class MoneyTree : public testing::LevelFixture<Level045M> {
 protected:
  // Drops are measured from the spot at (0, 400), not from the tree at (0, 300). The hidden child
  // is the first child of the red man, which is how the test finds it again, and the two children
  // of the path become the points along which the money flies.
  void SetUp() override {
    treeGo = Part("Tree", {0, 300});
    script->tree = treeGo->GetRectTransform();
    script->treeBtn = treeGo->AddComponent<engine::Button>();
    script->imgMoneyTree = treeGo->GetComponent<engine::Image>();
    spot = Part("Spot", {0, 400});
    script->tartgetRect = spot->GetRectTransform();
    man = Part("RedMan", {300, -500});
    man->AddComponent<engine::Button>();
    Part("Big", {}, false, man);
    script->redMan = man;
    snow = Part("SnowMan", {-300, -500});
    script->snowMan = snow;
    script->bucket = Part("Bucket", {0, -500});
    engine::GameObject* path = Part("Path", {0, 0});
    Part("P1", {100, 100}, true, path);
    Part("P2", {200, -200}, true, path);
    script->path = path;
    moneyGo = Part("Money", {0, 400}, false);
    moneyGo->AddComponent<engine::Button>();
    script->money = moneyGo;
    script->rightImg = Part("Right", {0, 800})->GetComponent<engine::Image>();
    Go();
  }
  void TapMan(int n) {
    for (int i = 0; i < n; ++i) man->GetComponent<engine::Button>()->Press();
  }
  // The spot is at y 400, so a release at y 340 is 60 away and counts as a hit.
  void DropOnTree() {
    MoveTo(man, {0, 340});  // 60 from the spot, within half his height (100)
    script->OnDragEnd(On(man));
  }
  engine::GameObject *treeGo = nullptr, *spot = nullptr, *man = nullptr, *snow = nullptr, *moneyGo = nullptr;
};

TEST_F(MoneyTree, SevenTapsShakeTheTreeAndSendHimBackTheEighthDropsTheMoney) {
  TapMan(7);
  EXPECT_FALSE(script->isBig);
  DropOnTree();
  // After 0.25 s he has reached the spot and shrunk to 0.3 of his size, and the tree cannot be
  // tapped. About a second later he is home again at full size and can be touched.
  d.StepSeconds(0.25);
  EXPECT_EQ(Anchored(man), Vector2(0, 400));
  EXPECT_FLOAT_EQ(man->GetTransform().LocalScale().x, 0.3f);
  EXPECT_FALSE(script->treeBtn->Enabled());
  d.StepSeconds(1.05);
  EXPECT_EQ(Anchored(man), Vector2(300, -500));
  EXPECT_FLOAT_EQ(man->GetTransform().LocalScale().x, 1.0f);
  EXPECT_TRUE(Touchable(man));
  EXPECT_TRUE(script->treeBtn->Enabled());
  EXPECT_FALSE(Shown(moneyGo));

  // The taps add up across the drop: 7 from before and 1 now make 8, which is when he grows.
  TapMan(1);
  EXPECT_TRUE(script->isBig);
  EXPECT_TRUE(Shown(man->Children().front().get()));
  DropOnTree();
  d.StepSeconds(1.3);
  EXPECT_TRUE(Shown(moneyGo));
  EXPECT_FALSE(script->imgMoneyTree->Enabled());
  EXPECT_FALSE(moneyGo->GetComponent<engine::Button>()->interactable) << "flying";
  // The money needs this further second to reach the last point of the path, and it refuses
  // presses until then.
  d.StepSeconds(1.05);
  EXPECT_TRUE(moneyGo->GetComponent<engine::Button>()->interactable);
  EXPECT_NEAR(moneyGo->GetTransform().Position().x, script->pathPoints.back().x, 0.01f);
  moneyGo->GetComponent<engine::Button>()->Press();
  d.StepSeconds(0.75);
  EXPECT_TRUE(Solved());
}

TEST_F(MoneyTree, OthersGoBackATreeTapOnlyShakesAndAMissReturnsTheRedMan) {
  MoveTo(snow, {100, 100});
  script->OnDragEnd(On(snow));
  EXPECT_FALSE(Touchable(snow));
  d.StepSeconds(0.25);
  EXPECT_EQ(Anchored(snow), Vector2(-300, -500));
  EXPECT_TRUE(Touchable(snow));
  // The distance is 400 - 299 = 101, one more than his half height of 100. The miss sends him home
  // within 0.25 s, while an accepted drop keeps him at the tree much longer.
  MoveTo(man, {0, 299});  // 101 from the spot
  script->OnDragEnd(On(man));
  d.StepSeconds(0.25);
  EXPECT_EQ(Anchored(man), Vector2(300, -500));
  script->treeBtn->Press();
  EXPECT_FALSE(script->treeBtn->Enabled());
  d.StepSeconds(1.05);
  EXPECT_TRUE(script->treeBtn->Enabled());
  script->OnDragEnd(On(nullptr));
  // The spot is a real object but not one of the draggable figures, so its release must be ignored
  // like one with no element.
  script->OnDragEnd(On(spot));
  EXPECT_FALSE(Solved());
}

// Level046M pack the bag ----------------------------------------------------------------

class Bag : public testing::LevelFixture<Level046M> {
 protected:
  // The bag is deliberately not square. The first test expects a radius of 150, which is half of
  // its height of 300 and not half of its width of 400.
  void SetUp() override {
    bag = Element("Bag", {0, -300}, {400, 300}, level);
    script->bagRect = bag->GetRectTransform();
    for (int i = 0; i < 3; ++i) {
      things.push_back(Part("Thing" + std::to_string(i), {-300.0f + 300 * i, 400}));
      script->allThings.push_back(ObjectRef(things.back()));
    }
    wrongThing = Part("Lamp", {400, 0});
    script->Wrong = Part("Wrong", {}, false);
    Go();
  }
  // The release point is 100 off on both axes, and the root of 20000 is about 141. The wait lets
  // the thing go into the bag before the caller looks at it.
  void Pack(engine::GameObject* thing) {
    MoveTo(thing, {100, -200});  // 141 from the bag, radius 150
    script->OnDragEnd(On(thing));
    d.StepSeconds(0.45);
  }
  engine::GameObject *bag = nullptr, *wrongThing = nullptr;
  std::vector<engine::GameObject*> things;
};

TEST_F(Bag, TheBagTappedWithOneThingOutIsWrongAndPackedThingsStayInert) {
  EXPECT_FLOAT_EQ(script->_radis, 150.0f);
  // The point is 150 off on x and 150 off on y, so a test of each axis alone would accept it. The
  // real distance of 212 is what keeps the thing out.
  MoveTo(things[2], {150, -450});  // 212 away: stays where released
  script->OnDragEnd(On(things[2]));
  d.StepSeconds(0.45);
  EXPECT_TRUE(Shown(things[2]));
  EXPECT_EQ(Anchored(things[2]), Vector2(150, -450));
  Pack(things[0]);
  Pack(things[1]);
  EXPECT_FALSE(Shown(things[0]));
  // The count runs down from 3 to the number of things still to be packed.
  EXPECT_EQ(script->count, 1);

  script->OnClickBagBtn(On(bag));
  EXPECT_TRUE(Shown(script->Wrong.Get()));
  EXPECT_FLOAT_EQ(script->Wrong->GetTransform().Position().x, bag->GetTransform().Position().x);
  script->OnClickBagBtn(On(bag));  // ignored during the reset
  d.StepSeconds(0.55);
  EXPECT_FALSE(Shown(script->Wrong.Get()));
  // The reset brings all things back into view at their starts, but the count stays at 1: things 0
  // and 1 remain counted as packed, and thing 2 is the one still needed.
  for (engine::GameObject* t : things) EXPECT_TRUE(Shown(t));
  EXPECT_EQ(Anchored(things[0]), Vector2(-300, 400));
  EXPECT_EQ(Anchored(things[2]), Vector2(300, 400));
  EXPECT_EQ(script->count, 1);

  Pack(things[0]);  // inert: stays out, not counted again
  EXPECT_TRUE(Shown(things[0]));
  EXPECT_EQ(script->count, 1);
  // With the last thing in, the count drops to 0, and the same tap on the bag that was wrong
  // before now solves.
  Pack(things[2]);
  EXPECT_EQ(script->count, 0);
  script->OnClickBagBtn(On(bag));
  d.StepSeconds(0.55);
  EXPECT_TRUE(Solved());
}

// The first three events must leave both the mark and the count alone. The tap on the lamp then
// shows the mark, and once the reset is over the level can still be solved normally.
TEST_F(Bag, WrongTapsAndEventsWithoutAnElementOrOnTheBag) {
  script->OnClickWrong(On(nullptr));
  script->OnDragEnd(On(nullptr));
  script->OnDragEnd(On(bag));
  EXPECT_FALSE(Shown(script->Wrong.Get()));
  EXPECT_EQ(script->count, 3);
  script->OnClickWrong(On(wrongThing));
  EXPECT_TRUE(Shown(script->Wrong.Get()));
  d.StepSeconds(0.55);
  for (engine::GameObject* t : things) Pack(t);
  script->OnClickBagBtn(On(bag));
  script->OnClickWrong(On(wrongThing));  // after the decision: nothing
  EXPECT_FALSE(Shown(script->Wrong.Get()));
  d.StepSeconds(0.55);
  EXPECT_TRUE(Solved());
}

}  // namespace
}  // namespace game
