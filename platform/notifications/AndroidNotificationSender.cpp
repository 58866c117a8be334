/*
 * Keeps reminders in one process-wide list and turns each into a numbered, dated notification for
 * LocalNotificationService. The overload taking separate values runs Init, stores the reminder and
 * passes it to the other overload, which schedules it. Init also creates an object whose
 * NotificationSender component receives focus changes; on focus gained the whole list is scheduled
 * anew. The shared state has no lock.
 */
#include "platform/notifications/AndroidNotificationSender.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "platform/notifications/LocalNotificationService.h"

namespace platform {
namespace {

struct SenderState {
  bool isInitialized = false;
  bool hasInfos = false;  // the list exists once Init ran
  std::vector<NotificationInfo> notificationInfos;
  int notificationId = 1;
};

SenderState& State() {
  static SenderState state;
  return state;
}

}  // namespace

void AndroidNotificationSender::SendNotification(const std::string& title, const std::string& text, int day,
                                                 int hour, int minute, int second,
                                                 std::optional<std::string> smallIconId,
                                                 std::optional<std::string> largeIconId) {
  // Init must come first: it clears the list and registers the channel, without which the service
  // refuses the notification. The reminder is stored before it is scheduled, so ReSendNotification
  // can replay it later.
  Init();
  NotificationInfo info{title, text, day, hour, minute, second, std::move(smallIconId), std::move(largeIconId)};
  State().notificationInfos.push_back(info);
  SendNotification(info);
}

// Schedules without storing, which lets ReSendNotification replay the list through it without
// growing it.
void AndroidNotificationSender::SendNotification(const NotificationInfo& info) {
  SenderState& state = State();
  ScheduledNotification n;
  n.id = state.notificationId++;
  n.channel = kChannelId;
  n.title = info.title;
  n.text = info.text;
  n.smallIcon = info.smallIcon;
  n.largeIcon = info.largeIcon;
  n.fireTime = NotificationSender::GetNotificationTime(info);
  LocalNotificationService::SendNotification(n);
}

// The body runs once until ResetForTests clears the flag. Without an engine the flag is set all
// the same, so later calls do not create the object.
void AndroidNotificationSender::Init() {
  SenderState& state = State();
  if (state.isInitialized) return;
  state.notificationInfos.clear();
  state.hasInfos = true;
  ResetNotificationChannel();
  if (engine::Engine* engine = engine::Engine::Current()) {
    engine::GameObject* go = engine->CreateGameObject("NotificationBehaviour");
    go->AddComponent<NotificationSender>();
    engine->DontDestroyOnLoad(*go);
  } else {
    engine::Log::Warning("AndroidNotificationSender: no engine; reminders are not moved on focus gained");
  }
  state.isInitialized = true;
}

void AndroidNotificationSender::ResetNotificationChannel() {
  // Numbering may restart at 1 only because the next call cancels everything scheduled; otherwise
  // new numbers would repeat those still in the list.
  State().notificationId = 1;
  LocalNotificationService::CancelAllNotifications();
  NotificationChannel channel;
  channel.id = kChannelId;
  channel.name = "Default Channel";
  channel.description = "Generic notifications";
  channel.importance = 4;
  channel.canBypassDnd = false;
  channel.canShowBadge = true;
  channel.enableLights = true;
  channel.enableVibration = false;
  channel.lockScreenVisibility = 1;
  LocalNotificationService::RegisterNotificationChannel(channel);
}

// Days count from the moment of this call. A reminder with day 1 registered on Monday is due on
// Tuesday; if focus returns on Wednesday, it moves to Thursday. With no stored reminders the
// service is left untouched.
void AndroidNotificationSender::ReSendNotification() {
  SenderState& state = State();
  if (!state.isInitialized || !state.hasInfos || state.notificationInfos.empty()) return;
  ResetNotificationChannel();
  // Copy: scheduling never changes the list, but the walk must not depend on it.
  std::vector<NotificationInfo> infos = state.notificationInfos;
  for (const NotificationInfo& info : infos) SendNotification(info);
}

bool AndroidNotificationSender::IsInitialized() { return State().isInitialized; }

const std::vector<NotificationInfo>& AndroidNotificationSender::NotificationInfos() {
  return State().notificationInfos;
}

void AndroidNotificationSender::ResetForTests() { State() = SenderState{}; }

LocalDateTime NotificationSender::GetNotificationTime(const NotificationInfo& info) {
  LocalDateTime now = LocalClock::Now();
  // Takes the date from the clock and the time of day from the reminder. At 2024-01-31 18:00, a
  // reminder with day 1 and 09:30 gives 2024-02-01 09:30:00.
  LocalDateTime at{now.year, now.month, now.day, info.hour, info.minute, info.second};
  at = at.AddDays(info.day);
  engine::Log::Info("RegisterNotification:" + at.ToString());
  return at;
}

void NotificationSender::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) ReSendNotification();
}

void NotificationSender::Register(engine::TypeBuilder<NotificationSender>&) {}

}  // namespace platform
