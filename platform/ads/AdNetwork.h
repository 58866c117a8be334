#pragma once
// The ad network, simulated for the desktop: rewarded videos, interstitials and a banner, loaded
// with a settable latency and fill rate, with their events raised from the network's own worker
// thread as a phone's ad service raises them.
//
// Time. The network keeps its own clock, moved only by Advance(seconds): the game's frame loop
// advances it by each frame's real (unscaled) dt (AdOverlayLayer), so ads count down while the
// game is paused; tests advance it by hand. The worker raises events only inside Advance, and
// Advance returns once it has raised every event due by the new time (including those the
// callbacks cause), so events land at a fixed point of a frame: a run is deterministic.
// Advance(0) delivers what is due without moving the clock.
//
// A shown full-screen ad counts down five seconds. A rewarded video grants its reward when the
// countdown ends (the reward event), then closes by itself one second later; pressing close
// earlier closes it without a reward. The banner is a strip at the bottom of the screen.
//
// Thread-safe. Event callbacks run on the worker thread with no lock held; they may call any
// operation except Advance and Reset.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <queue>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace platform {

enum class AdKind { Rewarded, Interstitial, Banner };

const char* AdKindName(AdKind kind);

// Error codes passed to the failure events.
inline constexpr int kAdErrorNoFill = 204;
inline constexpr int kAdErrorNotReady = -5201;
inline constexpr int kAdErrorAlreadyShowing = -5202;
inline constexpr int kAdErrorNotInitialized = -5203;

struct AdInfo {
  std::string adUnitId;
  std::string networkName;  // the network that served the loaded ad; empty before a load
};

// Any callback may be left empty.
struct AdNetworkEvents {
  std::function<void()> onInitialized;
  // unit, and an error code for failures
  std::function<void(const std::string&)> onLoaded;
  std::function<void(const std::string&, int)> onLoadFailed;
  std::function<void(const std::string&)> onDisplayed;
  std::function<void(const std::string&, int)> onDisplayFailed;
  std::function<void(const std::string&)> onClicked;
  std::function<void(const std::string&)> onRewardReceived;  // rewarded only
  std::function<void(const std::string&)> onHidden;
  std::function<void(const std::string&)> onImpression;      // banner shown
};

struct FullScreenAdState {
  bool showing = false;
  AdKind kind = AdKind::Rewarded;
  std::string unit;
  std::string networkName;
  double secondsLeft = 0.0;  // of the countdown; 0 once it has ended
  bool rewardEarned = false;
};

struct BannerState {
  bool visible = false;
  std::string unit;
  std::string networkName;
  uint32_t backgroundRgb = 0xFFFFFF;
};

class AdNetwork {
 public:
  static constexpr double kCountdownSeconds = 5.0;
  static constexpr double kAutoCloseSeconds = 1.0;

  AdNetwork();
  ~AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  // The one the game uses.
  static AdNetwork& Shared();

  // Subscriptions: `kind` selects which ads' events reach these callbacks (onInitialized
  // reaches every subscription). Unsubscribe waits for a callback of that subscription that is
  // running on the worker to return (unless called from the worker itself).
  uint64_t Subscribe(AdKind kind, AdNetworkEvents events);
  void Unsubscribe(uint64_t id);

  // Set-up ----------------------------------------------------------------------------------
  void SetSdkKey(std::string key);
  void SetVerboseLogging(bool on);
  // onInitialized after the load latency. Loads and shows before that fail with
  // kAdErrorNotInitialized.
  void Initialize();
  bool Initialized() const;
  void ShowMediationDebugger();

  // Simulation settings ---------------------------------------------------------------------
  void SetLoadLatency(double seconds);
  // 0 to 1: the chance that a load is filled. Draws come from a generator seeded by SetSeed.
  void SetFillRate(double rate);
  void SetSeed(uint64_t seed);
  // Reads TP_AD_LATENCY, TP_AD_FILL_RATE and TP_AD_SEED when set.
  void ApplyEnvironment();

  // Ads ---------------------------------------------------------------------------------------
  // Loading a unit that is already loading does nothing; one that is loaded reports loaded again.
  void Load(AdKind kind, const std::string& unit);
  bool IsReady(AdKind kind, const std::string& unit) const;
  // Full-screen kinds only; a unit that is not ready raises onDisplayFailed.
  void Show(AdKind kind, const std::string& unit);
  AdInfo GetAdInfo(const std::string& unit) const;

  // Banner: created at the bottom centre (it loads at once); shown and hidden by unit.
  void CreateBanner(const std::string& unit);
  void SetBannerBackgroundColor(const std::string& unit, uint32_t rgb);
  void ShowBanner(const std::string& unit);
  void HideBanner(const std::string& unit);

  // The player ----------------------------------------------------------------------------------
  // The close button of the full-screen ad: closes it now (no reward before the countdown ends).
  void PressClose();
  // A tap on the ad itself (full-screen if one shows, else the visible banner).
  void ClickAd();

  // Clock ---------------------------------------------------------------------------------------
  void Advance(double seconds);
  double Now() const;

  FullScreenAdState FullScreen() const;
  BannerState Banner() const;

  // Back to a fresh network (no units, no subscriptions, clock 0, fill 1, latency 0.5 s, seed 1).
  void Reset();

 private:
  enum class UnitStatus { Idle, Loading, Ready, Showing };
  struct Unit {
    AdKind kind = AdKind::Rewarded;
    UnitStatus status = UnitStatus::Idle;
    std::string networkName;
    uint64_t loadSerial = 0;
  };
  struct Banner_ {
    std::string unit;
    bool created = false;
    bool visible = false;
    uint32_t rgb = 0xFFFFFF;
  };
  struct Job {
    double due;
    uint64_t seq;
    std::function<void()> fn;
    bool operator>(const Job& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  struct Subscription {
    uint64_t id;
    AdKind kind;
    AdNetworkEvents events;
  };

  // Under _mutex.
  void ScheduleLocked(double delay, std::function<void()> fn);
  void FinishShowLocked();
  // Calls `pick(events)` on each matching subscription, on the worker, without the lock.
  void Raise(AdKind kind, const std::function<void(const AdNetworkEvents&)>& call);
  void RaiseAll(const std::function<void(const AdNetworkEvents&)>& call);
  void WorkerLoop();
  void StartWorker();
  void StopWorker();
  bool OnWorker() const { return std::this_thread::get_id() == _workerId; }

  mutable std::mutex _mutex;
  std::condition_variable _wake;   // worker: jobs or time changed
  std::condition_variable _idle;   // Advance/Unsubscribe: worker finished what is due
  std::priority_queue<Job, std::vector<Job>, std::greater<Job>> _jobs;
  uint64_t _nextSeq = 1;
  double _now = 0.0;
  bool _stop = false;
  bool _busy = false;
  bool _pumping = false;  // inside Advance: the worker may run due jobs
  uint64_t _runningSubscription = 0;
  std::thread _worker;
  std::thread::id _workerId;

  std::vector<Subscription> _subscriptions;
  uint64_t _nextSubscription = 1;
  std::map<std::string, Unit> _units;
  Banner_ _banner;
  FullScreenAdState _fullScreen;
  uint64_t _showSerial = 0;
  double _countdownEnd = 0.0;

  std::string _sdkKey;
  bool _verbose = false;
  bool _initialized = false;
  bool _initializing = false;
  double _latency = 0.5;
  double _fillRate = 1.0;
  std::mt19937_64 _random{1};
};

}  // namespace platform
