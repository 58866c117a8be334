// The loading screen's fixed timing and the rating prompt: the box, its stars and buttons, and
// the store page or feedback e-mail it opens.

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/UiText.h"
#include "platform/device/DeviceInfo.h"
#include "game/shell//controller/LoadingPanel.h"
#include "game/shell/controller/RateBoxUI.h"
#include "game/shell/controller/SmallComponents.h"
#include "tests/game/controller/ControllerFixture.h"

namespace game::testing {
namespace {

// Runs the loading screen, the rating prompt, the settings version line, the merge panel and
// attached timers inside the real main scene. The link opener of the rating code is replaced by a
// recorder, so store pages and mails end up as strings in a list that the tests read in call
// order. Most checks step simulated time and then look at the live objects, so the order of steps
// and reads matters.
class ScreensTest : public MainSceneFixture {
 protected:
  void SetUp() override {
    // The recorder captures this fixture and is only good for the running test, so it is installed
    // anew before each one.
    RateManager::openUrl = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
  }
  std::vector<std::string> opened;
};

TEST_F(ScreensTest, TheLoadingBarIsHalfFullAt1p5SFullAt3SAndTheScreenIsGone0p3SAfter3p5S) {
  Start();  // one frame ran
  engine::GameObject* go = Find("Canvas/LoadingPanel");
  ASSERT_NE(go, nullptr);
  auto* panel = go->GetComponent<LoadingPanel>();
  engine::Image* fill = panel->ProgressFillImg();
  ASSERT_NE(fill, nullptr);
  auto at = [&](double seconds) {
    // Turns a time since the engine started into the frames still to run: the target frame,
    // rounded to the nearest, less those already run. After at(1.5), at(3.0) steps only the
    // remaining 1.5 s. Times must therefore rise from call to call.
    driver->StepFrames(static_cast<int>(seconds / kDt + 0.5) - static_cast<int>(driver->engine.GetTime().FrameCount()));
  };
  at(1.5);
  EXPECT_NEAR(fill->fillAmount, 0.5f, 0.02f);
  at(3.0);
  EXPECT_NEAR(fill->fillAmount, 1.0f, 0.02f);
  at(3.5);
  // The bar has been full for half a second, yet the screen still counts as loading and its text
  // is opaque.
  EXPECT_TRUE(panel->IsLoading());
  EXPECT_FLOAT_EQ(panel->LoadingTextText()->color.a, 1.0f);
  at(3.6);
  EXPECT_FALSE(panel->IsLoading());
  EXPECT_TRUE(go->ActiveSelf());  // fading
  at(3.75);
  EXPECT_GT(panel->LoadingTextText()->color.a, 0.0f);
  EXPECT_LT(panel->BackImg()->color.a, 1.0f);
  at(4.0);
  EXPECT_FALSE(go->ActiveSelf());
}

TEST_F(ScreensTest, MailLinksEscapeSpacesAsPercent20AndTheRatingGoesIntoTheSubject) {
  // Escaping works byte by byte: é is two bytes in UTF-8 and becomes %C3%A9, while ~ . _ - pass
  // unchanged.
  EXPECT_EQ(RateManager::EscapeForMail("a b+c&d=e?f/é~._-"), "a%20b%2Bc%26d%3De%3Ff%2F%C3%A9~._-");
  Start();
  RateManager* rate = RateManager::instance.Get();
  ASSERT_NE(rate, nullptr);
  rate->toEmail = "feedback@example.com";
  rate->subject = "Trick Puzzle feedback";
  rate->text = "Line one\nit's 1+1";
  rate->includeGivenRating = true;
  // With the rating included, " [3 Stars]" is added to the subject before escaping. The line break
  // in the body becomes %0A and the plus sign %2B, so neither is lost in the link.
  EXPECT_EQ(rate->MailUrl(3),
            "mailto:feedback@example.com?subject=Trick%20Puzzle%20feedback%20%5B3%20Stars%5D&body=Line%20one%0Ait%27s%201%2B1");
  rate->includeGivenRating = false;
  EXPECT_EQ(rate->MailUrl(2), "mailto:feedback@example.com?subject=Trick%20Puzzle%20feedback&body=Line%20one%0Ait%27s%201%2B1");
  rate->toEmail = "a@b.c?cc=x@y.z";  // a setting cannot add its own fields to the link
  EXPECT_EQ(rate->MailUrl(1).rfind("mailto:a@b.ccc=x@y.z?subject=", 0), 0u);
}

TEST_F(ScreensTest, FourStarsOpenTheStorePageAndThreeStarsTheFeedbackMail) {
  Start();
  RateManager* rate = RateManager::instance.Get();
  ASSERT_NE(rate, nullptr);
  rate->appStoreAppId = "com.example.trickpuzzle";
  rate->storePage = "https://play.google.com/store/apps/details?id=";
  rate->toEmail = "feedback@example.com";
  RateManager::Rate(4);
  RateManager::Rate(5);
  // Rated last so that the mail lands in opened[2], after the two store pages.
  RateManager::Rate(3);
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.example.trickpuzzle");
  EXPECT_EQ(opened[1], opened[0]);
  EXPECT_EQ(opened[2].rfind("mailto:feedback@example.com?subject=", 0), 0u);
  // This test never sets includeGivenRating, so the check also relies on the scene having it
  // switched on.
  EXPECT_NE(opened[2].find("%5B3%20Stars%5D"), std::string::npos);
}

TEST_F(ScreensTest, TheSettingsVersionLineShowsTheBuildVersion) {
  Start();
  controller->onSetBtnClk();
  engine::GameObject* line = Find("Canvas/SetPanel/SetBG/Version");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetComponent<engine::Text>()->text, "Version " + platform::DeviceInfo::AppVersion());
}

TEST_F(ScreensTest, ThePromptNeedsAStarBeforeRatingHidesEmptyButtonsAndGoesAwayAfterRating) {
  Start();
  RateManager* rate = RateManager::instance.Get();
  // Emptied before Show, as the box hides a button without text; the "later" button keeps its text
  // and stays visible.
  rate->optOutButton = "";
  RateManager::Show();
  engine::GameObject* box = rate->spawnedBox.Get();
  ASSERT_NE(box, nullptr);
  auto* ui = box->GetComponent<RateBoxUI>();
  ASSERT_NE(ui, nullptr);
  auto* canvas = rate->spawnedCanvas->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingOrder, 100);
  EXPECT_EQ(Text(ui->titleText), UiText(rate->title));  // the field holds the text key
  EXPECT_FALSE(ui->optOutButton->GetGameObject().ActiveSelf());
  EXPECT_TRUE(ui->laterButton->GetGameObject().ActiveSelf());
  EXPECT_FALSE(ui->rateButton->interactable);
  for (const auto& star : ui->stars) EXPECT_EQ(star->sprite, ui->emptyStarSprite) << "no star is lit before a tap";

  PressAt(box->Path() + "/Box/Star3");
  EXPECT_EQ(ui->rating, 3);
  EXPECT_TRUE(ui->rateButton->interactable);
  // Stars are named from 1 but indexed from 0: tapping Star3 lights stars[2], and stars[3] is the
  // first one left empty.
  EXPECT_EQ(ui->stars[2]->color, ui->filledStarColor);
  EXPECT_EQ(ui->stars[3]->color, ui->emptyStarColor);
  Press(ui->rateButton);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].rfind("mailto:", 0), 0u);
  // The box is destroyed during the next steps, so a raw pointer would dangle; the handle gives
  // null once the object is gone.
  engine::Handle<engine::GameObject> gone(box);
  Step(0.5);
  EXPECT_FALSE(gone.Get());

  // "Later" stores nothing and the prompt can open again, on the same canvas.
  engine::GameObject* firstCanvas = rate->spawnedCanvas.Get();
  RateManager::Show();
  ASSERT_TRUE(rate->spawnedBox.Get());
  EXPECT_EQ(rate->spawnedCanvas.Get(), firstCanvas);
  Press(rate->spawnedBox->GetComponent<RateBoxUI>()->laterButton);
  Step(0.5);
  EXPECT_FALSE(rate->spawnedBox.Get());
  // Still the one mail from the first prompt, so "later" opened no link.
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ScreensTest, AMergePanelEntersTheNextLevelWhenHiddenButNotWhenDestroyed) {
  Start();
  auto* merge = driver->engine.CreateGameObject("Merge");
  merge->AddComponent<MergePanel>();
  engine::GameObject* level = LevelManager::instance->lastClonedLevel.Get();
  merge->SetActive(false);
  // Read with no frame in between: hiding the panel changes the level within the SetActive call.
  engine::GameObject* next = LevelManager::instance->lastClonedLevel.Get();
  EXPECT_NE(next, level);
  // Shown again first, so that an active panel is destroyed; the panel has to tell that apart from
  // being hidden.
  merge->SetActive(true);
  driver->engine.Destroy(merge);
  driver->StepFrame();
  EXPECT_EQ(LevelManager::instance->lastClonedLevel.Get(), next);
}

TEST_F(ScreensTest, AttachedTimersReportProgressAndDieWithTheirOwner) {
  Start();
  // The panel serves only as a component that can own timers.
  auto* owner = driver->engine.CreateGameObject("Owner")->AddComponent<MergePanel>();
  int done = 0;
  float last = -1.0f;
  TimerExtensions::AttachTimer(*owner, 0.5f, [&] { ++done; }, [&](float elapsed) { last = elapsed; });
  Step(0.25);
  EXPECT_NEAR(last, 0.25f, 0.06f);
  // Brings the total to 0.65 s, past the timer's 0.5 s, so the end callback has run exactly once.
  Step(0.4);
  EXPECT_EQ(done, 1);
  const float atEnd = last;
  Step(0.2);
  EXPECT_EQ(last, atEnd);  // progress stops with the timer

  TimerExtensions::AttachTimer(*owner, 0.5f, [&] { ++done; });
  // Destroyed before the second timer's 0.5 s are up; if that timer outlived its owner, done would
  // become 2.
  driver->engine.Destroy(&owner->GetGameObject());
  Step(1.0);
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace game::testing
