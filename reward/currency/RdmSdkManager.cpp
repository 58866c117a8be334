/*
 * Connects the reward SDK, the ads SDK and the game's reward screens. Awake installs the bridge
 * the level flow calls; Start wires the SDKs together and waits for attribution info, which leads
 * through GetAttribution and RdmApi::Init to OpenRdm or OpenRdmFail. Once the mode is open,
 * TryToShowRewardPanel asks the rules about an event and either pays directly or shows a panel.
 * The hooks, the open callbacks, the hide callback and OnAdFinish are static, so they are shared
 * by all flows and outlive the component.
 */
#include "reward/currency/RdmSdkManager.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TextKeys.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Display.h"
#include "engine/scene/TypeBuilder.h"
#include "game/shell/controller/LoadingPanel.h"
#include "game/shell/controller/RdmSdkManager.h"
#include "platform/notifications/AndroidNotificationSender.h"
#include "reward/currency/CurrencyCollectManager.h"
#include "sdk/orvel/AttributionHelper.h"
#include "sdk/orvel/Orvel.h"
#include "sdk/orvel/OrvelBase.h"
#include "sdk/orvel/RdmSdkAdvertisement.h"
#include "sdk/rdm/RdmApi.h"
#include "sdk/rdm/RdmBase.h"
#include "sdk/rdm/RdmLog.h"
#include "sdk/rdm/RdmSdk.h"
#include "ui/UIPanel.h"

namespace reward {

engine::Handle<RdmSdkManager> RdmSdkManager::Instance;
RdmSdkManager::Callback RdmSdkManager::OnAdFinish;

namespace {

constexpr const char* kFirstOpenRdmKey = "FirstOpenRdm";

float gRatio = 0.0f;
bool gFirstGetRatio = true;

std::string CurrencyText(ui::CurrencyName c) { return std::string(ui::CurrencyNameText(c)); }

void LogMissing(const char* what) { engine::Log::Info(std::string("RdmSdkManager: ") + what + " not available"); }

// One shared reward callback for every video a reward flow starts; it reaches the bridge
// through its handle, so a video that ends after the bridge is gone does nothing.
const std::function<void()>& RewardVideoCallback() {
  static const std::function<void()> callback = [] {
    if (RdmSdkManager* manager = RdmSdkManager::Instance.Get()) manager->CollectAdFinish(true);
  };
  return callback;
}

}  // namespace

RdmSdkManager::Hooks& RdmSdkManager::GetHooks() {
  // The hooks are optional: callers test each one before using it and log the missing part instead
  // of failing.
  static Hooks hooks;
  return hooks;
}

std::vector<RdmSdkManager::Callback>& RdmSdkManager::OpenCallbacks() {
  static std::vector<Callback> callbacks;
  return callbacks;
}

// A single slot for all collect panels, so storing a new callback replaces the previous one.
RdmSdkManager::Callback& RdmSdkManager::RewardPanelHide() {
  static Callback callback;
  return callback;
}

void RdmSdkManager::Register(engine::TypeBuilder<RdmSdkManager>&) {}

void RdmSdkManager::Awake() {
  Instance = this;
  // The panel is opened before the bridge is set, with no arguments.
  game::LoadingPanel::ShowPanel({});
  // The level flow asks the game shell's reward door; from now on it is answered here.
  game::RdmSdkManager::SetBridge(
      {[] { return IsFxOpen(); },
       [](ui::CurrencyName currency, const std::string& eventName, Callback onHide) {
         // The level flow passes the event as text, which must match a member name exactly, case
         // included. An unknown text is answered with false and its hide callback is not stored.
         std::optional<RdmEventName> event = RdmEventNameFromText(eventName);
         if (!event) {
           engine::Log::Error("RdmSdkManager: the level flow asked for an unknown event " + eventName);
           return false;
         }
         return TryToShowRewardPanel(currency, *event, std::move(onHide));
       }});
}

void RdmSdkManager::Start() {
  // The reward-rules SDK's debug lines follow the ads SDK's switch, and every rewarded video
  // the ads SDK sees watched counts in the reward SDK's shown-ad counter.
  RdmNS::RdmLogSwitch::SetSource([] { return OrvelNS::OrvelBase::debug.load(); });
  OrvelNS::RdmSdkAdvertisement::watchedVideoCounter = [] { RdmNS::RdmApi::IncShowAdNumber(); };
  // The reward SDK's own events ("rdm_open", "rdm_status", ...) go into the ads SDK's event log.
  RdmNS::RdmSdk::SetEventLog([](const std::string& name, const RdmNS::RdmEventParams& parameters) {
    // The sink is looked up for each event, not captured, because the Orvel object may appear or
    // disappear after this wiring. Events that arrive while there is none are dropped.
    OrvelNS::Orvel* sink = OrvelNS::Orvel::instance;
    if (sink == nullptr) return;
    OrvelNS::OrvelLogItem::Params params;
    for (const auto& [key, value] : parameters) params.emplace_back(key, value);
    sink->Log(name, params);
  });

  OrvelNS::Orvel* orvel = OrvelNS::Orvel::instance;
  // Without the listener below, nothing in this class starts the SDK's initialization, so OpenRdm
  // is not reached. The wiring above stays in place.
  if (orvel == nullptr) {
    engine::Log::Warning("RdmSdkManager: no Orvel object; the reward mode stays closed");
    return;
  }
  // The listener holds a handle instead of this, so info that arrives after the component is
  // destroyed is ignored.
  engine::Handle<RdmSdkManager> self(this);
  orvel->SetAttributionInfoListener([self](const OrvelNS::AttributionInfo& info) {
    if (RdmSdkManager* manager = self.Get()) manager->GetAttribution(info);
  });
}

void RdmSdkManager::OnDestroy() {
  // If another bridge has taken over, its Instance and its shell bridge must survive the
  // destruction of this one.
  if (Instance.Get() != this) return;
  Instance = nullptr;
  game::RdmSdkManager::SetBridge({});
}

// Builds the SDK's start data from the ads SDK's static info and the attribution network, then
// starts initialization. Without an Orvel object the static fields keep their defaults, and an
// absent network is passed as an empty string.
void RdmSdkManager::GetAttribution(const OrvelNS::AttributionInfo& info) {
  RdmNS::RdmBase::Log("get attribution correct");
  OrvelNS::StaticInfo staticInfo;
  if (OrvelNS::Orvel* orvel = OrvelNS::Orvel::instance) staticInfo = orvel->GetStaticInfo();
  RdmNS::InitInfo initInfo(staticInfo.gameName, staticInfo.idfa, staticInfo.appVersion, staticInfo.deviceid,
                           staticInfo.pn, info.network.value_or(""));
  // Initialization may answer later, so both callbacks go through a handle and do nothing once the
  // component is gone.
  engine::Handle<RdmSdkManager> self(this);
  RdmNS::RdmApi::Init(
      initInfo,
      [self](const std::shared_ptr<const RdmNS::RdmConfig>& config) {
        if (RdmSdkManager* manager = self.Get()) manager->OpenRdm(config);
      },
      [self](const std::string& msg) {
        if (RdmSdkManager* manager = self.Get()) manager->OpenRdmFail(msg);
      });
}

// Runs on each successful initialization, in a fixed order: entry centre, reminders, registered
// callbacks, then the first wallet. The stored shared pointer keeps the configuration alive for as
// long as this object holds it.
void RdmSdkManager::OpenRdm(const std::shared_ptr<const RdmNS::RdmConfig>& config) {
  _rdmConfig = config;
  engine::Log::Info("===>RdmOpenSuccess");
  Hooks& hooks = GetHooks();
  if (hooks.showRewardEntryCentre)
    hooks.showRewardEntryCentre();
  else
    LogMissing("reward entry centre");
  RegisterNotification();
  // A callback may register another one; those run from the next opening on.
  std::vector<Callback> callbacks = OpenCallbacks();
  for (const Callback& callback : callbacks)
    if (callback) callback();
  // The first wallet is spent only once it has really been shown, so a build without a wallet
  // leaves it for a later one.
  engine::Prefs& prefs = engine::Prefs::Shared();
  if (prefs.GetInt(kFirstOpenRdmKey, 0) == 0) {
    if (hooks.showWalletPanel && hooks.showWalletPanel(ui::CurrencyName::PayPal)) {
      // Saved at once, so the wallet does not open by itself again after a restart. If the hook is
      // missing or returns false, the key stays 0 and the next opening tries again.
      prefs.SetInt(kFirstOpenRdmKey, 1);
      prefs.Save();
    } else {
      LogMissing("PayPal wallet panel");
    }
  }
}

void RdmSdkManager::OpenRdmFail(const std::string& msg) { engine::Log::Info("rd is open fail with msg: " + msg); }

bool RdmSdkManager::IsFxOpen() { return RdmNS::RdmApi::GetRdmStatus() == RdmNS::RdmStatus::RDM_OPEN; }

RdmNS::RdmStatus RdmSdkManager::CurrentStatus() { return RdmNS::RdmApi::GetRdmStatus(); }

// Callbacks are kept and run at every opening. One added while the mode is already open is not
// called immediately, so the caller should check IsFxOpen too.
void RdmSdkManager::OnRdmOpen(Callback callback) { OpenCallbacks().push_back(std::move(callback)); }

RdmNS::CanShowResult RdmSdkManager::GetCanShowResult(ui::CurrencyName currency, RdmEventName eventName) {
  return RdmNS::RdmApi::ShowCollectWithEvent(CurrencyText(currency), std::string(RdmEventNameText(eventName)));
}

// Returns the rules' answer for this event, or false while the mode is closed. In the closed case
// the previously stored hide callback is left as it was.
bool RdmSdkManager::TryToShowRewardPanel(ui::CurrencyName currency, RdmEventName eventName, Callback onHide) {
  if (!IsFxOpen()) return false;
  // Stored before the panel is shown, since the panel's hide handler reads this slot. Passing an
  // empty callback clears the one left by an earlier panel.
  RewardPanelHide() = std::move(onHide);
  RdmNS::CanShowResult result = GetCanShowResult(currency, eventName);
  if (result.canShow) {
    // A nopop result is paid straight away with flying coins and no panel, so this path does not
    // run onHide.
    if (result.pickCondition == RdmNS::PickCondition::nopop) {
      CurrencyCollectManager::GetRdmCurrencyWithTween(currency, result);
    } else if (RdmSdkManager* manager = Instance.Get()) {
      manager->ShowCollectPanel(currency, eventName, result);
    } else {
      engine::Log::Warning("RdmSdkManager: no bridge object to show the collect panel");
    }
  }
  return result.canShow;
}

void RdmSdkManager::BindPanelHideAction(Callback onHide) {
  // Replaces the callback even while a panel is showing, because the slot is read only at hide
  // time. While the mode is closed the call has no effect.
  if (IsFxOpen()) RewardPanelHide() = std::move(onHide);
}

void RdmSdkManager::ShowCollectPanel(ui::CurrencyName currency, RdmEventName eventName,
                                     const RdmNS::CanShowResult& result) {
  Hooks& hooks = GetHooks();
  ui::UIPanel* panel = hooks.collectPanelProvider ? hooks.collectPanelProvider(currency) : nullptr;
  if (panel == nullptr) {
    LogMissing("collect-reward panel");
    return;
  }
  // Read at hide time: the callback stored last is the one that runs.
  panel->Show({std::any(eventName), std::any(result)}).OnPanelHide([](const std::any&) {
    // Runs a copy, because the callback may open another panel and overwrite the slot while it is
    // executing.
    Callback callback = RewardPanelHide();
    if (callback) callback();
  });
}

// The event is ignored: the result already carries the amount to pay.
void RdmSdkManager::GetRewardWithNoPopPanel(ui::CurrencyName currency, RdmEventName,
                                            const RdmNS::CanShowResult& result) {
  CurrencyCollectManager::GetRdmCurrencyWithTween(currency, result);
}

void RdmSdkManager::TryToShowRewardVideo(RdmEventName eventName, Callback callback) {
  // Set before the video is requested, so it is ready even if the ad service reports back during
  // the call. It replaces the callback of any earlier video.
  OnAdFinish = std::move(callback);
  OrvelNS::RdmSdkAdvertisement::RewardAction = nullptr;
  OrvelNS::RdmSdkAdvertisement* ads = OrvelNS::RdmSdkAdvertisement::instance;
  if (ads == nullptr) {
    LogMissing("ad service");
    return;
  }
  ads->ShowRewardVideo(std::string(RdmEventNameText(eventName)), RewardVideoCallback());
}

// Runs the flow's callback first and then counts the video for the task list. The count is added
// even when no callback is set; an unsuccessful video does neither.
void RdmSdkManager::CollectAdFinish(bool success) {
  if (!success) return;
  if (OnAdFinish) {
    Callback callback = OnAdFinish;  // the callback may start the next video and replace it
    callback();
  }
  Hooks& hooks = GetHooks();
  if (hooks.addWatchVideoTask)
    hooks.addWatchVideoTask(1);
  else
    LogMissing("video task counter");
}

const std::vector<RdmNS::RdmItem>* RdmSdkManager::GetAllItems(ui::CurrencyName currency) {
  return RdmNS::RdmApi::GetAllItems(CurrencyText(currency));
}

// The first item's value serves as the target; a missing or empty list gives 0.
float RdmSdkManager::GetTargetValue(ui::CurrencyName currency) {
  const auto* items = GetAllItems(currency);
  return items && !items->empty() ? items->front().value : 0.0f;
}

// The pointer refers into the SDK's own list, so use it at once instead of keeping it. A negative
// index, one past the end or a missing list gives null.
const RdmNS::RdmItem* RdmSdkManager::GetTargetRdmItem(ui::CurrencyName currency, int index) {
  const auto* items = GetAllItems(currency);
  if (items == nullptr || index < 0 || static_cast<size_t>(index) >= items->size()) return nullptr;
  return &(*items)[static_cast<size_t>(index)];
}

std::string RdmSdkManager::PPCashOutValue() {
  // The fraction is cut off, not rounded, before the conversion: 500.9 is passed on as 500.
  return RdmNS::RdmBase::CentToString(static_cast<int64_t>(std::trunc(GetTargetValue(ui::CurrencyName::PayPal))));
}

// Height divided by width, computed once and then kept: a surface of 1080 by 1920 gives about
// 1.78. Later size changes do not alter it. With no current engine, the reference resolution
// supplies the value that is kept.
float RdmSdkManager::Ratio() {
  if (gFirstGetRatio) {
    engine::Vector2 size = engine::Display::kReferenceResolution;
    if (engine::Engine* engine = engine::Engine::Current()) size = engine::Display::Of(*engine).Size();
    // A surface without a size yet (no window) gives no ratio to keep.
    if (size.x <= 0.0f || size.y <= 0.0f) return 0.0f;
    gRatio = size.y / size.x;
    gFirstGetRatio = false;
  }
  return gRatio;
}

void RdmSdkManager::RegisterNotification() {
  using platform::AndroidNotificationSender;
  // In the player's language (the English column holds the texts the reminders always had).
  auto send = [](const char* key, int day, int hour, int minute, int second) {
    // Each key names two texts, such as "Notify.Close.Title" and "Notify.Close.Text". They are
    // resolved now, so a later change of language does not reach reminders already sent.
    const std::string k(key);
    AndroidNotificationSender::SendNotification(engine::ResolveTextKey(k + ".Title"), engine::ResolveTextKey(k + ".Text"),
                                                day, hour, minute, second);
  };
  // The numbers are day, hour, minute and second, so this one asks for day 1 at 08:15:00.
  send("Notify.WantMore", 1, 8, 15, 0);
  send("Notify.Close", 1, 12, 15, 0);
  send("Notify.ComeWin", 1, 20, 30, 0);
  send("Notify.Update", 2, 20, 30, 10);
  send("Notify.NewLevels", 6, 20, 30, 0);
}

// Clears the static state that would leak from one run into the next. The hooks and Instance are
// not touched.
void RdmSdkManager::ResetForTests() {
  OpenCallbacks().clear();
  RewardPanelHide() = nullptr;
  OnAdFinish = nullptr;
  gRatio = 0.0f;
  gFirstGetRatio = true;
}

}  // namespace reward
