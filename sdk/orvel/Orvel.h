#pragma once
// The ads-and-analytics SDK's facade: one component, kept across scene changes, that reads
// "OrvelConfig.json", switches the debug log, starts the ad adapter and attribution, builds the
// device and session record, sends "game_start", starts the heartbeat, and then every frame
// drives the log upload. The record's hashed ids join it at the end of that frame, after it
// was presented.
//
// Start-up order (in Start): the routine dispatcher joins this object; the configuration is
// read (a routine, finishing in the same frame for a local file); then RunAfterGetConfig.
// Without a readable configuration the SDK stays uninitialised for the run.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "sdk/orvel/AttributionHelper.h"
#include "sdk/orvel/OrvelConfig.h"
#include "sdk/orvel/OrvelLogItem.h"
#include "sdk/orvel/StaticInfo.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace OrvelNS {

class Orvel : public engine::Component {
 public:
  static constexpr const char* SDK_VERSION = "v0.3.2";
  // The live facade, or null. Main thread only.
  static inline Orvel* instance = nullptr;
  static inline std::optional<OrvelConfig> config;

  StaticInfo staticInfo;
  bool hasInit = false;

  void SetAttributionInfoListener(AttributionInfoDelegate callback);
  const std::optional<AttributionInfo>& GetAttributionInfo() const;
  // Queue an analytics event; false when the queue is full and the event was dropped.
  bool Log(std::string_view eventName);
  bool Log(std::string_view eventName, const OrvelLogItem::Params& parameters);
  bool Log(OrvelLogItem logItem);
  // The ids in it are added at the end of the frame that initialised the SDK, or here when
  // asked for before.
  const StaticInfo& GetStaticInfo();

  void RunAfterGetConfig(std::optional<OrvelConfig> configuration);

  // Everything the SDK keeps for a run back to its start-up state, as a new app run would see
  // it (tests; never called by the game).
  static void ResetRunState();

  static void Register(engine::TypeBuilder<Orvel>& t);
  std::string TypeName() const override { return "Orvel"; }
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void AddDeviceIds();

  bool _idsPending = false;
  bool _duplicate = false;
  bool _screenWidthFromRenderer = false;
};

}  // namespace OrvelNS
