#pragma once
// Reminder notifications: every reminder registered in this run is kept in order, scheduled on
// the local-notification service, and scheduled again from the new "today" each time the app
// regains focus (NotificationSender). The first registration of a run cancels everything
// earlier runs left scheduled. Numbers run from 1 and restart at every reset.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "platform/notifications/LocalDateTime.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace platform {

struct NotificationInfo {
  std::string title;
  std::string text;
  int day = 0;  // days after today
  int hour = 0;
  int minute = 0;
  int second = 0;
  std::optional<std::string> smallIcon;
  std::optional<std::string> largeIcon;
};

class AndroidNotificationSender : public engine::Component {
 public:
  static constexpr const char* kChannelId = "channel_id";

  static void SendNotification(const std::string& title, const std::string& text, int day, int hour, int minute,
                               int second, std::optional<std::string> smallIconId = std::nullopt,
                               std::optional<std::string> largeIconId = std::nullopt);
  static void SendNotification(const NotificationInfo& info);
  static void Init();
  static void ResetNotificationChannel();
  static void ReSendNotification();

  static bool IsInitialized();
  static const std::vector<NotificationInfo>& NotificationInfos();
  // Back to the state of a fresh run (tests).
  static void ResetForTests();

  std::string TypeName() const override { return "AndroidNotificationSender"; }
};

// The object "NotificationBehaviour" created by Init (survives scene loads): computes fire
// times and reschedules on focus gained.
class NotificationSender : public AndroidNotificationSender {
 public:
  // Today's local date at the reminder's time of day, plus its days; logged.
  static LocalDateTime GetNotificationTime(const NotificationInfo& info);

  void OnApplicationFocus(bool hasFocus) override;

  static void Register(engine::TypeBuilder<NotificationSender>& t);
  std::string TypeName() const override { return "NotificationSender"; }
};

}  // namespace platform
