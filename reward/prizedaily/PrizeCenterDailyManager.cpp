/*
 * Asks the time service until it gives a date, and runs the sign-in week on that date. Awake sends
 * the first request; SuccessCall stores the day, while a bad or failed answer goes through
 * ScheduleRetry and GetNowTime back to CallWorldTime. Signing depends on the stored day, and so
 * does showing a week that already has a sign-in. The panel and the centre are reached through two
 * settable functions, so this code does not include their types.
 */
#include "reward/prizedaily/PrizeCenterDailyManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/TypeBuilder.h"
#include "reward/currency/CurrencyCollectManager.h"
#include "reward/currency/RdmSdkManager.h"
#include "sdk/rdm/RdmBase.h"
#include "sdk/rdm/RdmSdk.h"

namespace Tarn {

engine::Handle<PrizeCenterDailyManager> PrizeCenterDailyManager::Instance;

std::function<void()>& PrizeCenterDailyManager::PanelOpener() {
  // A static inside the function is built on first use, so the opener can be set from registration
  // code whatever the order of static initialization.
  static std::function<void()> opener;
  return opener;
}

std::function<bool()>& PrizeCenterDailyManager::CentreShown() {
  static std::function<bool()> shown;
  return shown;
}

void PrizeCenterDailyManager::Register(engine::TypeBuilder<PrizeCenterDailyManager>& t) {
  t.Method("ShowPrizeCenterDailyPanel", &PrizeCenterDailyManager::ShowPrizeCenterDailyPanel);
}

void PrizeCenterDailyManager::Awake() {
  // An empty day means unknown; CanShowWeek goes by it until SuccessCall sets a real one.
  _week.SetToday("");
  CallWorldTime(this);
  for (int i = 0; i < 7; ++i) dailyClass[static_cast<size_t>(i)] = DailyClass{i, DailyRewardState::Lock};
  Instance = engine::Handle<PrizeCenterDailyManager>(this);
}

void PrizeCenterDailyManager::OnDestroy() {
  CancelRetry();
  // Cleared just when it still points here, so a manager that has since taken over stays
  // reachable.
  if (Instance.Get() == this) Instance = {};
}

void PrizeCenterDailyManager::ShowPrizeCenterDailyPanel() {
  // Example: signed yesterday, then started without a connection. LastSignDay is set and Today is
  // empty, so the week stays closed.
  if (!CanShowWeek()) {
    engine::Log::Info("PrizeCenterDailyManager: the date is not known yet; the sign-in week stays closed");
    return;
  }
  UpdateDailyState();
  if (PanelOpener())
    PanelOpener()();
  else
    engine::Log::Info("PrizeCenterDailyManager: sign-in panel not available");
}

bool PrizeCenterDailyManager::UpdateDailyState() {
  // Without the date a stored week is left alone: judging it against no date would clear it.
  if (!CanShowWeek()) return true;
  // An unknown day gets this far just when no sign-in is stored, so the first slot can be shown as
  // waiting.
  return _week.UpdateDailyState(dailyClass, /*claimableWithoutDate=*/true);
}

void PrizeCenterDailyManager::SignIn(engine::Transform* collectTarget, ui::CurrencyName currency,
                                     reward::RdmEventName event) {
  // Checked before the decision is fetched, so a refused tap asks for none; the other overload
  // checks again for direct callers.
  if (!CanSignIn()) return;
  SignIn(collectTarget, currency, reward::RdmSdkManager::GetCanShowResult(currency, event));
}

void PrizeCenterDailyManager::SignIn(engine::Transform* collectTarget, ui::CurrencyName currency,
                                     const RdmNS::CanShowResult& result) {
  // One sign-in per day: a second tap, or a tap before the date is known, pays nothing.
  if (!CanSignIn()) return;
  UpdateDailyState();
  reward::CurrencyCollectManager::GetRdmCurrencyWithTween(currency, result, std::nullopt, collectTarget);
  _week.RecordSignIn();
  UpdateDailyState();
}

void PrizeCenterDailyManager::GetNowTime() {
  _retry = {};
  CallWorldTime(this);
}

void PrizeCenterDailyManager::CallWorldTime(engine::Component* runner) {
  engine::Handle<PrizeCenterDailyManager> self(this);
  RdmNS::RdmBase::HttpGET(
      runner, RdmNS::RdmSdk::TIME_UTL(),
      [self](const RdmNS::NullableText& text) {
        if (PrizeCenterDailyManager* manager = self.Get()) manager->SuccessCall(text.value_or(""));
      },
      [self](int64_t code, const std::string& message) {
        if (PrizeCenterDailyManager* manager = self.Get()) manager->FailCall(code, message);
      });
}

void PrizeCenterDailyManager::SuccessCall(const std::string& text) {
  const std::optional<std::string> today = SignInWeek::DateOfTimeAnswer(text);
  if (!today) {
    engine::Log::Warning(
        "PrizeCenterDailyManager: the time answer is not {\"timestamp\": milliseconds}; asking again");
    ScheduleRetry();
    return;
  }
  // The day is set before the centre check, because ShowPrizeCenterDailyPanel tests it.
  _week.SetToday(*today);
  RdmNS::RdmBase::Log("call timestamp succes and get " + Today());
  CancelRetry();
  // The centre opened before the date was known showed no week (or one without today's slot).
  if (CentreShown() && CentreShown()()) ShowPrizeCenterDailyPanel();
}

void PrizeCenterDailyManager::FailCall(int64_t code, const std::string& message) {
  RdmNS::RdmBase::Log("call timestamp fail " + std::to_string(code) + " " + message);
  ScheduleRetry();
}

void PrizeCenterDailyManager::ScheduleRetry() {
  // Cancelling first keeps at most one retry pending: two failures 2 s apart leave just the later
  // timer, due 5 s after the second.
  CancelRetry();
  engine::Handle<PrizeCenterDailyManager> self(this);
  _retry = GetEngine().Timers().After(
      kRetrySeconds,
      [self] {
        if (PrizeCenterDailyManager* manager = self.Get()) manager->GetNowTime();
      },
      engine::ObjectHandle(this));
}

void PrizeCenterDailyManager::CancelRetry() {
  if (_retry) GetEngine().Timers().Cancel(_retry);
  // The id is reset so that it tests false, which IsRetryPending and the next cancel rely on.
  _retry = {};
}

bool PrizeCenterDailyManager::IsRetryPending() const {
  return _retry && GetEngine().Timers().IsScheduled(_retry);
}

}  // namespace Tarn
