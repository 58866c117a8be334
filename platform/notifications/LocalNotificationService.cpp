#include "platform/notifications/LocalNotificationService.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/files/DataFolder.h"

namespace platform {
namespace {

std::vector<ScheduledNotification>& ScheduledList() {
  static std::vector<ScheduledNotification> list;
  return list;
}

std::vector<NotificationChannel>& ChannelList() {
  static std::vector<NotificationChannel> list;
  return list;
}

nlohmann::json OptionalText(const std::optional<std::string>& s) { return s ? nlohmann::json(*s) : nlohmann::json(); }

}  // namespace

void LocalNotificationService::CancelAllNotifications() {
  size_t count = ScheduledList().size();
  ScheduledList().clear();
  engine::Log::Info("Notifications: cancelled all (" + std::to_string(count) + ")");
  Save();
}

void LocalNotificationService::RegisterNotificationChannel(const NotificationChannel& channel) {
  auto& channels = ChannelList();
  for (auto& c : channels) {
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

const std::vector<ScheduledNotification>& LocalNotificationService::Scheduled() { return ScheduledList(); }
const std::vector<NotificationChannel>& LocalNotificationService::Channels() { return ChannelList(); }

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

void LocalNotificationService::ResetForTests() {
  ScheduledList().clear();
  ChannelList().clear();
}

void LocalNotificationService::Save() {
  const engine::DataFolder* folder = engine::DataFolder::Shared();
  if (folder == nullptr) return;
  engine::FileStatus status = folder->WriteText(kScheduleFile, ToJson());
  if (!status) engine::Log::Error(std::string("Notifications: cannot write ") + kScheduleFile + ": " + status.error());
}

}  // namespace platform
