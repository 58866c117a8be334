#pragma once
// Where the install came from, asked once per run of the attribution service and handed once to
// the game's listener (the reward bridge starts the reward-rules SDK from it), then logged as
// "attr_on". FenwaHelper is the implementation; FenwaReceiver the component the service calls.
// Main thread only.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "sdk/orvel/OrvelConfig.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace OrvelNS {

struct AttributionInfo {
  std::optional<std::string> network;  // "Organic" or the media source
  std::optional<std::string> campaign;
  std::optional<std::string> adgroup;
  std::optional<std::string> createive;
};

using AttributionInfoDelegate = std::function<void(const AttributionInfo&)>;

class AttributionHelper {
 public:
  virtual ~AttributionHelper() = default;

  std::optional<AttributionInfo> info;
  AttributionInfoDelegate attributionInfoDelegate;
  bool hasCall = false;

  virtual std::string getAttrName() const = 0;
  virtual std::string getAttrVersion() const = 0;
  virtual void update() {}
  virtual void InnerInit(engine::Component& runner, const OrvelConfig& config) = 0;
  virtual std::string GetAttributionDeviceId() const = 0;

  void Init(engine::Component& runner, const OrvelConfig& config) { InnerInit(runner, config); }
  void SetAttributionInfoListener(AttributionInfoDelegate callback);
  const std::optional<AttributionInfo>& GetAttributionInfo() const { return info; }
  // Calls the listener with `info` and sends "attr_on", once per run, when both are there.
  void CallOnce();

  static AttributionHelper& GetInstance();
  // Forgets the answer and the listener (a new app run in tests).
  void Reset();
};

class FenwaHelper : public AttributionHelper {
 public:
  static FenwaHelper instance;

  std::string getAttrName() const override { return "fenwa"; }
  std::string getAttrVersion() const override { return "v0.0.8-fenwa"; }
  void InnerInit(engine::Component& runner, const OrvelConfig& config) override;
  std::string GetAttributionDeviceId() const override;

  // The conversion data as a map: "af_status" "Non-organic" reads the network, campaign and ad
  // group; anything else is an organic install.
  void Callback(const std::map<std::string, std::string>& data);
};

class FenwaReceiver : public engine::Component {
 public:
  static void Register(engine::TypeBuilder<FenwaReceiver>& t);
  std::string TypeName() const override { return "FenwaReceiver"; }
  void onConversionDataSuccess(const std::string& text);
  void onConversionDataFail(const std::string& error);
  void onAppOpenAttribution(const std::string& text);
  void onAppOpenAttributionFailure(const std::string& error);
};

}  // namespace OrvelNS
