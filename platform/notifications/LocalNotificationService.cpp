/*
 * Holds notification channels and scheduled notifications in one process-wide state and mirrors it
 * to a JSON file in the shared data folder. The public methods reach the lists through State, so
 * the first use loads the file before anything is read or changed. Changes end in Save, which
 * rewrites the whole file from ToJson. The state has no lock.
 */
#include "platform/notifications/LocalNotificationService.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/files/DataFolder.h"

namespace platform {
namespace {

struct ServiceState {
  bool loaded = false;
  std::vector<ScheduledNotification> scheduled;
  std::vector<NotificationChannel> channels;
};

// Gives the state without loading the file. State builds on it for normal use, and ResetForTests
// needs it to avoid a load.
ServiceState& RawState() {
  static ServiceState state;
  return state;
}

// Null, which OptionalText writes for an absent icon, reads back as no value; so does anything
// else that is not a string.
std::optional<std::string> ReadOptionalText(const nlohmann::json& j) {
  return j.is_string() ? std::optional<std::string>(j.get<std::string>()) : std::nullopt;
}

// All six numbers must be read: "2024-02-01 09:30" yields five and is refused. A refused text may
// leave the output partly filled, so the caller drops the entry.
bool ParseDateTime(const std::string& s, LocalDateTime& out) {
  return std::sscanf(s.c_str(), "%d-%d-%d %d:%d:%d", &out.year, &out.month, &out.day, &out.hour, &out.minute,
                     &out.second) == 6;
}

// What earlier runs scheduled stays scheduled: the service state starts from the schedule file.
// A file that does not read as a schedule is reported and replaced at the next change.
void Load(ServiceState& state) {
  // Set before any early return, so a missing or unreadable file is tried once and its error is
  // not logged again at each access.
  state.loaded = true;
  const engine::DataFolder* folder = engine::DataFolder::Shared();
  if (folder == nullptr || !folder->Exists(LocalNotificationService::kScheduleFile)) return;
  auto text = folder->ReadText(LocalNotificationService::kScheduleFile);
  if (!text) {
    engine::Log::Error("Notifications: " + text.error());
    return;
  }
  const std::string file = std::string(LocalNotificationService::kScheduleFile);
  // With exceptions turned off, bad JSON gives a discarded value, which is not an object. That
  // test must stay first, because value() throws on anything but an object. A missing key becomes
  // null and fails the array test just as a wrong type does.
  nlohmann::json doc = nlohmann::json::parse(text.value(), nullptr, false);
  if (!doc.is_object() || !doc.value("channels", nlohmann::json()).is_array() ||
      !doc.value("scheduled", nlohmann::json()).is_array()) {
    engine::Log::Error("Notifications: " + file + ": expected an object with arrays \"channels\" and \"scheduled\"");
    return;
  }
  for (size_t i = 0; i < doc["channels"].size(); ++i) {
    const auto& c = doc["channels"][i];
    // A channel without a text id is reported by its index and skipped, and the rest still load.
    if (!c.is_object() || !c.value("id", nlohmann::json()).is_string()) {
      engine::Log::Error("Notifications: " + file + ": channels[" + std::to_string(i) + "].id: expected a text");
      continue;
    }
    NotificationChannel ch;
    ch.id = c["id"].get<std::string>();
    // Missing keys take the same defaults as the members of NotificationChannel; the two sets need
    // to stay in step.
    ch.name = c.value("name", "");
    ch.description = c.value("description", "");
    ch.importance = c.value("importance", 4);
    ch.canBypassDnd = c.value("canBypassDnd", false);
    ch.canShowBadge = c.value("canShowBadge", true);
    ch.enableLights = c.value("enableLights", true);
    ch.enableVibration = c.value("enableVibration", false);
    ch.lockScreenVisibility = c.value("lockScreenVisibility", 1);
    state.channels.push_back(ch);
  }
  for (size_t i = 0; i < doc["scheduled"].size(); ++i) {
    const auto& n = doc["scheduled"][i];
    ScheduledNotification sn;
    // The order of these tests matters: the text is fetched only once it is known to be a string,
    // and ParseDateTime fills the fire time as it checks it.
    if (!n.is_object() || !n.value("id", nlohmann::json()).is_number_integer() ||
        !n.value("fireTime", nlohmann::json()).is_string() ||
        !ParseDateTime(n["fireTime"].get<std::string>(), sn.fireTime)) {
      engine::Log::Error("Notifications: " + file + ": scheduled[" + std::to_string(i) +
                         "]: expected an integer \"id\" and a \"fireTime\" YYYY-MM-DD HH:MM:SS");
      continue;
    }
    sn.id = n["id"].get<int>();
    sn.channel = n.value("channel", "");
    sn.title = n.value("title", "");
    sn.text = n.value("text", "");
    sn.smallIcon = ReadOptionalText(n.value("smallIcon", nlohmann::json()));
    sn.largeIcon = ReadOptionalText(n.value("largeIcon", nlohmann::json()));
    state.scheduled.push_back(sn);
  }
}

ServiceState& State() {
  ServiceState& state = RawState();
  if (!state.loaded) Load(state);
  return state;
}

// Both helpers return the live vectors, so adding an element can invalidate references and
// iterators into them.
std::vector<ScheduledNotification>& ScheduledList() { return State().scheduled; }
std::vector<NotificationChannel>& ChannelList() { return State().channels; }

nlohmann::json OptionalText(const std::optional<std::string>& s) { return s ? nlohmann::json(*s) : nlohmann::json(); }

}  // namespace

void LocalNotificationService::CancelAllNotifications() {
  // The count is taken before clearing, for the log. Channels stay registered. The file is saved
  // even when nothing was scheduled, which also replaces one that could not be read.
  size_t count = ScheduledList().size();
  ScheduledList().clear();
  engine::Log::Info("Notifications: cancelled all (" + std::to_string(count) + ")");
  Save();
}

void LocalNotificationService::RegisterNotificationChannel(const NotificationChannel& channel) {
  auto& channels = ChannelList();
  for (auto& c : channels) {
    // A known id has its settings replaced in place, so registering the same channel at every
    // reset does not lengthen the list.
    if (c.id == channel.id) {
      c = channel;
      Save();
      return;
    }
  }
  channels.push_back(channel);
  engine::Log::Info("Notifications: channel \"" + channel.id + "\" registered");
  Save();
}

void LocalNotificationService::SendNotification(const ScheduledNotification& notification) {
  bool known = false;
  // The channel must be registered before this call; in a new process, one loaded from the file
  // counts too. The notification's number is stored as given, since numbering is the caller's job.
  for (const auto& c : ChannelList()) known = known || c.id == notification.channel;
  if (!known) {
    engine::Log::Error("Notifications: channel \"" + notification.channel + "\" is not registered; \"" +
                       notification.title + "\" not scheduled");
    return;
  }
  ScheduledList().push_back(notification);
  engine::Log::Info("Notifications: #" + std::to_string(notification.id) + " \"" + notification.title + "\" at " +
                    notification.fireTime.ToString());
  Save();
}

// The reference shows the live list, so a later cancel or send changes what the holder sees. Copy
// it to keep a snapshot.
const std::vector<ScheduledNotification>& LocalNotificationService::Scheduled() { return ScheduledList(); }
const std::vector<NotificationChannel>& LocalNotificationService::Channels() { return ChannelList(); }

// The keys must match those Load reads, and the fire time uses the format ParseDateTime expects,
// or a later run would lose entries. "style" is written but not read back.
std::string LocalNotificationService::ToJson() {
  nlohmann::json channels = nlohmann::json::array();
  for (const auto& c : ChannelList()) {
    channels.push_back({{"id", c.id},
                        {"name", c.name},
                        {"description", c.description},
                        {"importance", c.importance},
                        {"canBypassDnd", c.canBypassDnd},
                        {"canShowBadge", c.canShowBadge},
                        {"enableLights", c.enableLights},
                        {"enableVibration", c.enableVibration},
                        {"lockScreenVisibility", c.lockScreenVisibility}});
  }
  nlohmann::json scheduled = nlohmann::json::array();
  for (const auto& n : ScheduledList()) {
    scheduled.push_back({{"id", n.id},
                         {"channel", n.channel},
                         {"title", n.title},
                         {"text", n.text},
                         {"smallIcon", OptionalText(n.smallIcon)},
                         {"largeIcon", OptionalText(n.largeIcon)},
                         {"fireTime", n.fireTime.ToString()},
                         {"style", "none"}});
  }
  return nlohmann::json{{"channels", channels}, {"scheduled", scheduled}}.dump(2) + "\n";
}

// Going through State here would read the file first. The fresh state has its loaded flag off, so
// the next access reads it.
void LocalNotificationService::ResetForTests() { RawState() = ServiceState{}; }

void LocalNotificationService::Save() {
  const engine::DataFolder* folder = engine::DataFolder::Shared();
  if (folder == nullptr) return;
  // A failed write is logged and the state in memory stays. As the whole state is written each
  // time, the next change that saves also carries the earlier ones.
  engine::FileStatus status = folder->WriteText(kScheduleFile, ToJson());
  if (!status) engine::Log::Error(std::string("Notifications: cannot write ") + kScheduleFile + ": " + status.error());
}

}  // namespace platform
