#pragma once
// Stand-in for the phone's local-notification service. Nothing pops up on a desktop: the
// scheduled notifications are kept in "notifications.json" in the data folder (rewritten
// atomically after every change) and each change is written to the engine log, so a test or a
// person can see what would fire and when.
//
// File: {"channels": [{...channel...}], "scheduled": [{"id", "channel", "title", "text",
// "smallIcon", "largeIcon", "fireTime": "YYYY-MM-DD HH:MM:SS", "style": "none"}]}
// The state starts from that file, so what an earlier run scheduled stays until it is cancelled.
// Without a shared data folder the schedule is kept in memory only.

#include <optional>
#include <string>
#include <vector>

#include "platform/notifications/LocalDateTime.h"

namespace platform {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 4;
  bool canBypassDnd = false;
  bool canShowBadge = true;
  bool enableLights = true;
  bool enableVibration = false;
  int lockScreenVisibility = 1;
};

struct ScheduledNotification {
  int id = 0;
  std::string channel;
  std::string title;
  std::string text;
  std::optional<std::string> smallIcon;
  std::optional<std::string> largeIcon;
  LocalDateTime fireTime;
};

class LocalNotificationService {
 public:
  static constexpr const char* kScheduleFile = "notifications.json";

  static void CancelAllNotifications();
  static void RegisterNotificationChannel(const NotificationChannel& channel);
  // Refused (logged, nothing kept) on a channel that was never registered.
  static void SendNotification(const ScheduledNotification& notification);

  static const std::vector<ScheduledNotification>& Scheduled();
  static const std::vector<NotificationChannel>& Channels();
  // The schedule file's text as it is written.
  static std::string ToJson();
  // Forgets the in-memory state without touching the file; the next use reads the file again
  // (a new process: tests).
  static void ResetForTests();

 private:
  static void Save();
};

}  // namespace platform
