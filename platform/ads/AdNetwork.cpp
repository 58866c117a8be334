/*
 * Simulates an ad network in process, on a clock that moves only when Advance is called. Requests
 * change state under _mutex and queue their events as timed jobs; a worker thread runs the due
 * jobs while Advance waits for it. Jobs reach subscribers through Raise, which calls them without
 * the lock, so a callback may make further requests. Units move from idle through loading to
 * ready, and full-screen ones on to showing and back to idle. Serial numbers let a late job see
 * that its load or show is over.
 */
#include "platform/ads/AdNetwork.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"

namespace platform {
namespace {

constexpr const char* kNetworkNames[] = {"Loopback Exchange", "Desk Video Network", "Sample Bidder"};

// Unset and empty variables return false silently. Text after the number is refused with a
// warning: "0.5s" stops at the s. In both cases out keeps its value.
bool ReadDouble(const char* name, double& out) {
  const char* v = std::getenv(name);
  if (!v || !*v) return false;
  char* end = nullptr;
  double d = std::strtod(v, &end);
  if (!end || *end != '\0') {
    engine::Log::Warning(std::string(name) + ": expected a number, got " + v);
    return false;
  }
  out = d;
  return true;
}

}  // namespace

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Rewarded: return "rewarded";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Banner: return "banner";
  }
  return "?";
}

AdNetwork::AdNetwork() { StartWorker(); }

AdNetwork::~AdNetwork() { StopWorker(); }

AdNetwork& AdNetwork::Shared() {
  static AdNetwork network;
  return network;
}

// No worker may be running here, since assigning to a joinable std::thread ends the program. That
// is also why _stop can be cleared without the lock.
void AdNetwork::StartWorker() {
  _stop = false;
  _worker = std::thread([this] { WorkerLoop(); });
  std::lock_guard lock(_mutex);
  _workerId = _worker.get_id();
}

void AdNetwork::StopWorker() {
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  // Both conditions are signalled because Advance and Unsubscribe also give up waiting once _stop
  // is set. The join happens outside the lock, which the worker needs in order to leave its loop.
  _wake.notify_all();
  _idle.notify_all();
  if (_worker.joinable()) _worker.join();
}

void AdNetwork::WorkerLoop() {
  std::unique_lock lock(_mutex);
  for (;;) {
    // Jobs run only while Advance is pumping. Just the top job is tested, so the queue must keep
    // the earliest due time on top.
    _wake.wait(lock, [&] { return _stop || (_pumping && !_jobs.empty() && _jobs.top().due <= _now); });
    if (_stop) break;
    Job job = _jobs.top();
    _jobs.pop();
    _busy = true;
    // The job runs unlocked because it takes the mutex itself; _busy tells Advance that it has not
    // finished.
    lock.unlock();
    try {
      job.fn();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("ad network: an event callback threw: ") + e.what());
    }
    lock.lock();
    _busy = false;
    _idle.notify_all();
  }
}

// The caller must hold _mutex. The due time counts from the current clock, and a negative delay
// becomes zero.
void AdNetwork::ScheduleLocked(double delay, std::function<void()> fn) {
  _jobs.push(Job{_now + std::max(0.0, delay), _nextSeq++, std::move(fn)});
  _wake.notify_one();
}

// Returns when no due job is left, including zero-delay jobs queued by the jobs it ran. The clock
// jumps first: after Advance(2.0) from 0, a load requested in a callback with latency 0.5 is due
// at 2.5 and waits for a later call. Zero or negative seconds run due jobs without moving time. Do
// not call it from an event callback: it would wait for the very job it is in.
void AdNetwork::Advance(double seconds) {
  std::unique_lock lock(_mutex);
  if (seconds > 0.0) _now += seconds;
  _pumping = true;
  _wake.notify_one();
  _idle.wait(lock, [&] { return _stop || (!_busy && (_jobs.empty() || _jobs.top().due > _now)); });
  _pumping = false;
}

double AdNetwork::Now() const {
  std::lock_guard lock(_mutex);
  return _now;
}

uint64_t AdNetwork::Subscribe(AdKind kind, AdNetworkEvents events) {
  std::lock_guard lock(_mutex);
  uint64_t id = _nextSubscription++;
  _subscriptions.push_back({id, kind, std::move(events)});
  return id;
}

void AdNetwork::Unsubscribe(uint64_t id) {
  std::unique_lock lock(_mutex);
  std::erase_if(_subscriptions, [&](const Subscription& s) { return s.id == id; });
  // Waits out a callback of this subscription that is still running, so its owner can be destroyed
  // afterwards. On the worker the wait is skipped, because a callback would be waiting for itself.
  if (!OnWorker()) _idle.wait(lock, [&] { return _stop || _runningSubscription != id; });
}

// Takes the matching ids first and looks each one up again before its call. A subscription removed
// by an earlier callback is therefore skipped, and one added meanwhile does not get this event.
// The events are copied so that the call needs no lock.
void AdNetwork::Raise(AdKind kind, const std::function<void(const AdNetworkEvents&)>& call) {
  std::vector<uint64_t> ids;
  {
    std::lock_guard lock(_mutex);
    for (const auto& s : _subscriptions)
      if (s.kind == kind) ids.push_back(s.id);
  }
  for (uint64_t id : ids) {
    AdNetworkEvents events;
    {
      std::lock_guard lock(_mutex);
      auto it = std::find_if(_subscriptions.begin(), _subscriptions.end(),
                             [&](const Subscription& s) { return s.id == id; });
      if (it == _subscriptions.end()) continue;
      events = it->events;
      _runningSubscription = id;
    }
    call(events);
    std::lock_guard lock(_mutex);
    _runningSubscription = 0;
    _idle.notify_all();
  }
}

void AdNetwork::RaiseAll(const std::function<void(const AdNetworkEvents&)>& call) {
  for (AdKind kind : {AdKind::Rewarded, AdKind::Interstitial, AdKind::Banner}) Raise(kind, call);
}

void AdNetwork::SetSdkKey(std::string key) {
  std::lock_guard lock(_mutex);
  _sdkKey = std::move(key);
}

void AdNetwork::SetVerboseLogging(bool on) {
  std::lock_guard lock(_mutex);
  _verbose = on;
}

void AdNetwork::Initialize() {
  std::lock_guard lock(_mutex);
  // A repeated call, pending or done, queues no second onInitialized.
  if (_initialized || _initializing) return;
  _initializing = true;
  if (_verbose) engine::Log::Debug("ad network: initialising with key of " + std::to_string(_sdkKey.size()) + " characters");
  ScheduleLocked(_latency, [this] {
    {
      // The state changes before the event goes out, so a callback can call Load at once. The lock
      // must end before RaiseAll, which locks again.
      std::lock_guard inner(_mutex);
      _initialized = true;
      _initializing = false;
    }
    RaiseAll([](const AdNetworkEvents& e) {
      if (e.onInitialized) e.onInitialized();
    });
  });
}

bool AdNetwork::Initialized() const {
  std::lock_guard lock(_mutex);
  return _initialized;
}

void AdNetwork::ShowMediationDebugger() {
  std::lock_guard lock(_mutex);
  std::string summary = "ad network: mediation debugger: initialised " + std::string(_initialized ? "yes" : "no");
  for (const auto& [name, unit] : _units)
    summary += "; " + std::string(AdKindName(unit.kind)) + " " + name +
               (unit.status == UnitStatus::Ready ? " ready" : unit.status == UnitStatus::Loading ? " loading" : "");
  engine::Log::Info(summary);
}

void AdNetwork::SetLoadLatency(double seconds) {
  std::lock_guard lock(_mutex);
  _latency = std::max(0.0, seconds);
}

void AdNetwork::SetFillRate(double rate) {
  std::lock_guard lock(_mutex);
  // Rate 0 fills no load and rate 1 fills every one, since the draw in Load lies from 0 up to but
  // not including 1.
  _fillRate = std::clamp(rate, 0.0, 1.0);
}

void AdNetwork::SetSeed(uint64_t seed) {
  std::lock_guard lock(_mutex);
  _random.seed(seed);
}

// Values pass through the setters and their limits: a fill rate of 1.5 becomes 1.0. A variable
// that is missing or unreadable leaves its setting alone.
void AdNetwork::ApplyEnvironment() {
  double v = 0.0;
  if (ReadDouble("TP_AD_LATENCY", v)) SetLoadLatency(v);
  if (ReadDouble("TP_AD_FILL_RATE", v)) SetFillRate(v);
  if (ReadDouble("TP_AD_SEED", v)) SetSeed(static_cast<uint64_t>(v));
}

// The answer comes as an event during a later Advance, not inside this call. Before initialisation
// is complete, it is a failure.
void AdNetwork::Load(AdKind kind, const std::string& unit) {
  std::lock_guard lock(_mutex);
  if (!_initialized) {
    ScheduleLocked(0.0, [this, kind, unit] {
      Raise(kind, [&](const AdNetworkEvents& e) {
        if (e.onLoadFailed) e.onLoadFailed(unit, kAdErrorNotInitialized);
      });
    });
    return;
  }
  Unit& u = _units[unit];
  u.kind = kind;
  // A load under way will answer this request too, and a unit on screen cannot be reloaded until
  // it closes.
  if (u.status == UnitStatus::Loading || u.status == UnitStatus::Showing) return;
  // An ad already in hand is announced again, so a caller waiting for onLoaded still gets it.
  if (u.status == UnitStatus::Ready) {
    ScheduleLocked(0.0, [this, kind, unit] {
      Raise(kind, [&](const AdNetworkEvents& e) {
        if (e.onLoaded) e.onLoaded(unit);
      });
    });
    return;
  }
  u.status = UnitStatus::Loading;
  const uint64_t serial = ++u.loadSerial;
  // Both draws happen at request time, filled or not, so the same seed and order of loads give the
  // same results. With fill rate 0.3, a draw of 0.25 fills and 0.3 does not.
  const bool filled = std::uniform_real_distribution<double>(0.0, 1.0)(_random) < _fillRate;
  const std::string network = kNetworkNames[_random() % std::size(kNetworkNames)];
  if (_verbose) engine::Log::Debug("ad network: loading " + std::string(AdKindName(kind)) + " " + unit);
  ScheduleLocked(_latency, [this, kind, unit, serial, filled, network] {
    bool impression = false;
    {
      std::lock_guard inner(_mutex);
      auto it = _units.find(unit);
      // The result counts only if the unit is still waiting for this very load.
      if (it == _units.end() || it->second.loadSerial != serial || it->second.status != UnitStatus::Loading) return;
      it->second.status = filled ? UnitStatus::Ready : UnitStatus::Idle;
      if (filled) it->second.networkName = network;
      // A banner shown before its ad arrived got no impression from ShowBanner, so it is raised
      // here, after onLoaded.
      impression = filled && kind == AdKind::Banner && _banner.unit == unit && _banner.visible;
    }
    Raise(kind, [&](const AdNetworkEvents& e) {
      if (filled) {
        if (e.onLoaded) e.onLoaded(unit);
      } else if (e.onLoadFailed) {
        e.onLoadFailed(unit, kAdErrorNoFill);
      }
    });
    if (impression)
      Raise(kind, [&](const AdNetworkEvents& e) {
        if (e.onImpression) e.onImpression(unit);
      });
  });
}

// Uses find, so asking about an unknown unit does not create an entry.
bool AdNetwork::IsReady(AdKind kind, const std::string& unit) const {
  std::lock_guard lock(_mutex);
  auto it = _units.find(unit);
  return it != _units.end() && it->second.kind == kind && it->second.status == UnitStatus::Ready;
}

void AdNetwork::Show(AdKind kind, const std::string& unit) {
  std::lock_guard lock(_mutex);
  // Failures are queued like other events, so the caller is not called back from inside Show.
  auto fail = [&](int code) {
    ScheduleLocked(0.0, [this, kind, unit, code] {
      Raise(kind, [&](const AdNetworkEvents& e) {
        if (e.onDisplayFailed) e.onDisplayFailed(unit, code);
      });
    });
  };
  if (kind == AdKind::Banner) return;
  if (_fullScreen.showing) return fail(kAdErrorAlreadyShowing);
  auto it = _units.find(unit);
  if (it == _units.end() || it->second.kind != kind || it->second.status != UnitStatus::Ready)
    return fail(kAdErrorNotReady);
  it->second.status = UnitStatus::Showing;
  _fullScreen = FullScreenAdState{true, kind, unit, it->second.networkName, kCountdownSeconds, false};
  // Closing raises the serial again. The first show gets 1 and its close makes it 2, so timed jobs
  // still holding 1 do nothing, even if another ad is showing by then.
  const uint64_t serial = ++_showSerial;
  _countdownEnd = _now + kCountdownSeconds;
  ScheduleLocked(0.0, [this, kind, unit] {
    Raise(kind, [&](const AdNetworkEvents& e) {
      if (e.onDisplayed) e.onDisplayed(unit);
    });
  });
  ScheduleLocked(kCountdownSeconds, [this, kind, unit, serial] {
    {
      std::lock_guard inner(_mutex);
      // An ad closed before the countdown ends gives no reward.
      if (serial != _showSerial || !_fullScreen.showing) return;
      _fullScreen.secondsLeft = 0.0;
      _fullScreen.rewardEarned = kind == AdKind::Rewarded;
    }
    if (kind == AdKind::Rewarded)
      Raise(kind, [&](const AdNetworkEvents& e) {
        if (e.onRewardReceived) e.onRewardReceived(unit);
      });
  });
  ScheduleLocked(kCountdownSeconds + kAutoCloseSeconds, [this, serial] {
    std::lock_guard inner(_mutex);
    if (serial != _showSerial || !_fullScreen.showing) return;
    FinishShowLocked();
  });
}

// The caller holds _mutex. Kind and unit are copied first because the state they come from is
// cleared below. The unit goes back to idle, so it needs a new Load before it can be shown again.
void AdNetwork::FinishShowLocked() {
  const AdKind kind = _fullScreen.kind;
  const std::string unit = _fullScreen.unit;
  auto it = _units.find(unit);
  if (it != _units.end()) it->second.status = UnitStatus::Idle;
  ++_showSerial;
  _fullScreen = FullScreenAdState{};
  ScheduleLocked(0.0, [this, kind, unit] {
    Raise(kind, [&](const AdNetworkEvents& e) {
      if (e.onHidden) e.onHidden(unit);
    });
  });
}

void AdNetwork::PressClose() {
  std::lock_guard lock(_mutex);
  if (_fullScreen.showing) FinishShowLocked();
}

void AdNetwork::ClickAd() {
  std::lock_guard lock(_mutex);
  AdKind kind;
  std::string unit;
  // A full-screen ad takes the click ahead of a banner.
  if (_fullScreen.showing) {
    kind = _fullScreen.kind;
    unit = _fullScreen.unit;
  } else if (_banner.created && _banner.visible) {
    kind = AdKind::Banner;
    unit = _banner.unit;
  } else {
    return;
  }
  ScheduleLocked(0.0, [this, kind, unit] {
    Raise(kind, [&](const AdNetworkEvents& e) {
      if (e.onClicked) e.onClicked(unit);
    });
  });
}

AdInfo AdNetwork::GetAdInfo(const std::string& unit) const {
  std::lock_guard lock(_mutex);
  auto it = _units.find(unit);
  // An unknown unit gives an empty network name; a known one keeps the name from its last filled
  // load.
  return AdInfo{unit, it == _units.end() ? std::string() : it->second.networkName};
}

// Colour and visibility stay as they are, so a colour set beforehand holds. The lock is released
// first because Load takes it.
void AdNetwork::CreateBanner(const std::string& unit) {
  {
    std::lock_guard lock(_mutex);
    _banner.unit = unit;
    _banner.created = true;
  }
  Load(AdKind::Banner, unit);
}

void AdNetwork::SetBannerBackgroundColor(const std::string& unit, uint32_t rgb) {
  std::lock_guard lock(_mutex);
  // The colour may come before CreateBanner, in which case it claims the empty slot for this unit.
  // A call for another unit is ignored.
  if (_banner.unit.empty() || _banner.unit == unit) {
    _banner.unit = unit;
    _banner.rgb = rgb;
  }
}

void AdNetwork::ShowBanner(const std::string& unit) {
  std::lock_guard lock(_mutex);
  // A banner already visible raises no second impression; hiding and showing it again does, if its
  // ad is ready.
  if (!_banner.created || _banner.unit != unit || _banner.visible) return;
  _banner.visible = true;
  auto it = _units.find(unit);
  if (it != _units.end() && it->second.status == UnitStatus::Ready) {
    ScheduleLocked(0.0, [this, unit] {
      Raise(AdKind::Banner, [&](const AdNetworkEvents& e) {
        if (e.onImpression) e.onImpression(unit);
      });
    });
  }
}

void AdNetwork::HideBanner(const std::string& unit) {
  std::lock_guard lock(_mutex);
  // The loaded ad is kept, so showing the banner again needs no new load.
  if (_banner.unit == unit) _banner.visible = false;
}

FullScreenAdState AdNetwork::FullScreen() const {
  std::lock_guard lock(_mutex);
  FullScreenAdState state = _fullScreen;
  // The time left is worked out on each call: a countdown ending at 15 gives 3 when the clock is
  // at 12.
  if (state.showing) state.secondsLeft = std::max(0.0, _countdownEnd - _now);
  return state;
}

BannerState AdNetwork::Banner() const {
  std::lock_guard lock(_mutex);
  BannerState state;
  auto it = _units.find(_banner.unit);
  // Reports what is really on screen: a banner asked for but without a ready ad counts as not
  // visible.
  state.visible = _banner.created && _banner.visible && it != _units.end() &&
                  it->second.status == UnitStatus::Ready;
  state.unit = _banner.unit;
  state.networkName = it == _units.end() ? std::string() : it->second.networkName;
  state.backgroundRgb = _banner.rgb;
  return state;
}

// The worker is joined before anything is cleared, so no callback runs meanwhile; for that reason
// it must not be called from one. Subscribers are dropped and have to subscribe again.
void AdNetwork::Reset() {
  StopWorker();
  {
    std::lock_guard lock(_mutex);
    _jobs = {};
    _nextSeq = 1;
    _now = 0.0;
    _busy = false;
    _pumping = false;
    _runningSubscription = 0;
    // _nextSubscription keeps counting, so an id from before the reset cannot remove a newer
    // subscription.
    _subscriptions.clear();
    _units.clear();
    _banner = Banner_{};
    _fullScreen = FullScreenAdState{};
    _showSerial = 0;
    _countdownEnd = 0.0;
    _sdkKey.clear();
    _verbose = false;
    _initialized = false;
    _initializing = false;
    _latency = 0.5;
    _fillRate = 1.0;
    _random.seed(1);
  }
  StartWorker();
}

}  // namespace platform
