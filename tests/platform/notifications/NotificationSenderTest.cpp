/*
 * Checks reminders from the send call down to the schedule file, under a clock and a data folder
 * the tests control. AndroidNotificationSender turns a day count and a time of day into a fire
 * time and hands it to LocalNotificationService, which keeps the schedule in a JSON file. When the
 * app gains focus, the sender cancels everything and registers its remembered reminders again,
 * counted from the new today. Both classes keep state for the whole process, so the fixture resets
 * them between tests, and some tests reset them midway to act out a second run.
 */
#include "platform/notifications/AndroidNotificationSender.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/TestDriver.h"
#include "engine/files/DataFolder.h"
#include "platform/notifications/LocalNotificationService.h"

namespace platform {
namespace {

// Owns the folder, the clock value and the log capture. The tests change the date by assigning to
// now and read the results back through the small helpers below.
class NotificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for tests within one process.
    _dir = std::filesystem::temp_directory_path() /
           ("notif_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
    OpenFolder();
    // The clock reads the member at each call, so a later assignment to now takes effect at once.
    // The lambda holds this, which is why TearDown has to remove it before the fixture is gone.
    LocalClock::SetSource([this] { return now; });
  }
  void TearDown() override {
    LocalClock::SetSource(nullptr);
    AndroidNotificationSender::ResetForTests();
    LocalNotificationService::ResetForTests();
    // The shared pointer refers to the fixture's own _folder, so it is cleared while that object
    // still exists.
    engine::DataFolder::SetShared(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
  }
  void OpenFolder() {
    auto folder = engine::DataFolder::Open(_dir);
    ASSERT_TRUE(folder) << folder.error();
    _folder.emplace(std::move(folder).value());
    // SetShared gets the address of the object inside the optional, so _folder must stay in place
    // for as long as it is shared.
    engine::DataFolder::SetShared(&*_folder);
  }
  // A new process on the same data folder.
  void NewRun() {
    // Drops what both classes hold in memory but leaves the folder alone, so the earlier schedule
    // is still there to be read from the file.
    AndroidNotificationSender::ResetForTests();
    LocalNotificationService::ResetForTests();
  }
  nlohmann::json ScheduleFile() const {
    auto text = _folder->ReadText(LocalNotificationService::kScheduleFile);
    EXPECT_TRUE(text) << text.error();
    // A failed read is recorded as a test failure and gives a null value, so the helper does not
    // touch a missing text.
    return text ? nlohmann::json::parse(text.value()) : nlohmann::json();
  }
  std::vector<std::string> FireTimes() const {
    std::vector<std::string> out;
    for (const auto& n : LocalNotificationService::Scheduled()) out.push_back(n.fireTime.ToString());
    return out;
  }
  std::vector<int> Numbers() const {
    std::vector<int> out;
    for (const auto& n : LocalNotificationService::Scheduled()) out.push_back(n.id);
    return out;
  }

  engine::TestDriver driver;
  engine::LogCapture capture;
  // Late in the evening, so the morning times used below have already passed on the current day.
  LocalDateTime now{2026, 3, 3, 22, 0, 0};

 private:
  std::filesystem::path _dir;
  std::optional<engine::DataFolder> _folder;
};

// Covers the ends of months and years. 2028 is a leap year, so 28 February is followed by the
// 29th, while in 2026 it is followed by 1 March. Six days from 29 December lead to 4 January, with
// the time of day unchanged.
TEST(LocalDateTimeTest, AddDaysRollsMonthsYearsAndLeapDays) {
  struct Case {
    LocalDateTime from;
    int days;
    std::string expected;
  } cases[] = {
      {{2026, 3, 3, 8, 15, 0}, 1, "2026-03-04 08:15:00"},
      {{2026, 1, 31, 20, 30, 10}, 1, "2026-02-01 20:30:10"},
      {{2028, 2, 28, 0, 0, 0}, 1, "2028-02-29 00:00:00"},
      {{2026, 2, 28, 0, 0, 0}, 1, "2026-03-01 00:00:00"},
      {{2026, 12, 29, 23, 59, 59}, 6, "2027-01-04 23:59:59"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.from.AddDays(c.days).ToString(), c.expected) << c.from.ToString();
}

TEST_F(NotificationTest, FireTimeIsTodayAtTheTimePlusDaysAndMovesOnFocusGained) {
  // One day after 3 March at 08:15 gives 4 March, whatever the current hour is.
  AndroidNotificationSender::SendNotification("Want more?", "Play more and get more!", 1, 8, 15, 0);
  EXPECT_EQ(FireTimes(), std::vector<std::string>{"2026-03-04 08:15:00"});
  EXPECT_TRUE(capture.Contains("RegisterNotification:2026-03-04 08:15:00"));

  // The reminder would be due in 75 minutes. Coming back to the app counts one day from 4 March
  // instead, which moves it to the 5th, so a player who returns is not reminded that morning.
  now = {2026, 3, 4, 7, 0, 0};
  driver.Focus(false);
  // The tests step a frame after each focus change before they look at the result.
  driver.StepFrame();
  EXPECT_EQ(FireTimes(), std::vector<std::string>{"2026-03-04 08:15:00"});  // losing focus does nothing
  driver.Focus(true);
  driver.StepFrame();
  EXPECT_EQ(FireTimes(), std::vector<std::string>{"2026-03-05 08:15:00"});
  EXPECT_EQ(Numbers(), std::vector<int>{1});
}

TEST_F(NotificationTest, NumbersRestartAfterEveryResetAndDuplicatesAreKept) {
  for (int i = 0; i < 4; ++i) AndroidNotificationSender::SendNotification("t" + std::to_string(i), "x", 1, 8, 0, 0);
  AndroidNotificationSender::SendNotification("t0", "x", 1, 8, 0, 0);  // the same reminder again
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5}));
  // Two rounds, because numbers that went on counting would give 6 to 10 after the first, and a
  // list that grew with each registration would get longer every time.
  for (int round = 0; round < 2; ++round) {
    driver.Focus(true);
    driver.StepFrame();
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5}));
  }
  // The fifth entry is the repeated "t0": equal reminders are neither merged nor reordered.
  EXPECT_EQ(LocalNotificationService::Scheduled()[4].title, "t0");
  EXPECT_EQ(AndroidNotificationSender::NotificationInfos().size(), 5u);
}

TEST_F(NotificationTest, FocusBeforeAnyReminderCancelsNothingAndALaterRunsInitDoes) {
  AndroidNotificationSender::SendNotification("Earlier", "run", 2, 9, 0, 0);
  NewRun();
  // The new run has registered nothing yet: what the earlier run scheduled stays.
  driver.Focus(true);
  driver.StepFrame();
  ASSERT_EQ(LocalNotificationService::Scheduled().size(), 1u);
  EXPECT_EQ(LocalNotificationService::Scheduled()[0].title, "Earlier");
  EXPECT_FALSE(capture.Contains("cancelled all (1)"));

  // The first send of the new run initializes the sender, and that clears the one reminder left by
  // the earlier run before "Now" is added. A run therefore has to send all the reminders it wants
  // to keep.
  AndroidNotificationSender::SendNotification("Now", "run", 1, 9, 0, 0);
  ASSERT_EQ(LocalNotificationService::Scheduled().size(), 1u);
  EXPECT_EQ(LocalNotificationService::Scheduled()[0].title, "Now");
  EXPECT_TRUE(capture.Contains("Notifications: cancelled all (1)"));
}

TEST_F(NotificationTest, ScheduleFileHoldsTheChannelAndEveryScheduledNotification) {
  AndroidNotificationSender::SendNotification("Come and win!", "You\u2019re really close to the end!", 1, 20, 30, 0);
  AndroidNotificationSender::SendNotification("Icons", "b", 6, 20, 30, 0, "small", "large");
  nlohmann::json file = ScheduleFile();
  ASSERT_EQ(file["channels"].size(), 1u);
  // Compares the whole object, so an added, missing or renamed field fails the test as well as a
  // changed value.
  EXPECT_EQ(file["channels"][0], nlohmann::json::parse(R"({"id": "channel_id", "name": "Default Channel",
      "description": "Generic notifications", "importance": 4, "canBypassDnd": false, "canShowBadge": true,
      "enableLights": true, "enableVibration": false, "lockScreenVisibility": 1})"));
  ASSERT_EQ(file["scheduled"].size(), 2u);
  EXPECT_EQ(file["scheduled"][0], nlohmann::json::parse(R"({"id": 1, "channel": "channel_id",
      "title": "Come and win!", "text": "You\u2019re really close to the end!", "smallIcon": null,
      "largeIcon": null, "fireTime": "2026-03-04 20:30:00", "style": "none"})"));
  // Six days after 3 March, using the same rule as for a single day.
  EXPECT_EQ(file["scheduled"][1]["fireTime"], "2026-03-09 20:30:00");
  EXPECT_EQ(file["scheduled"][1]["smallIcon"], "small");
  EXPECT_EQ(file["scheduled"][1]["largeIcon"], "large");
}

TEST_F(NotificationTest, AnUnreadableScheduleFileIsReportedAndReplaced) {
  // The closing brace is missing, so the text cannot be parsed as JSON at all.
  ASSERT_TRUE(engine::DataFolder::Shared()->WriteText(LocalNotificationService::kScheduleFile, "{\"channels\": 3"));
  EXPECT_TRUE(LocalNotificationService::Scheduled().empty());
  EXPECT_TRUE(capture.Contains("notifications.json: expected an object with arrays"));
  // The next send still works and writes a complete file, so a broken schedule costs the old
  // entries but does not block new ones.
  AndroidNotificationSender::SendNotification("a", "b", 1, 8, 0, 0);
  EXPECT_EQ(ScheduleFile()["scheduled"].size(), 1u);
}

TEST_F(NotificationTest, ASendOnAnUnknownChannelIsRefused) {
  ScheduledNotification n;
  n.id = 1;
  n.channel = "other";
  n.title = "x";
  // Goes straight to the service, past the sender that registers the usual channel. The refusal
  // shows up as a log line and an unchanged schedule, not as an exception.
  LocalNotificationService::SendNotification(n);
  EXPECT_TRUE(LocalNotificationService::Scheduled().empty());
  EXPECT_TRUE(capture.Contains("channel \"other\" is not registered"));
}

TEST_F(NotificationTest, InitCreatesOnePersistentBehaviourObject) {
  AndroidNotificationSender::SendNotification("a", "b", 1, 8, 0, 0);
  // The second send must find the sender initialized and reuse its object; a second object would
  // handle each focus change twice.
  AndroidNotificationSender::SendNotification("c", "d", 1, 9, 0, 0);
  EXPECT_TRUE(AndroidNotificationSender::IsInitialized());
  int found = 0;
  // Looks among the roots of the persistent scene and requires both the name and the component, so
  // an object created elsewhere would not be counted.
  for (const auto& root : driver.engine.PersistentScene().Roots())
    if (root->Name() == "NotificationBehaviour" && root->GetComponent<NotificationSender>()) ++found;
  EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace platform
