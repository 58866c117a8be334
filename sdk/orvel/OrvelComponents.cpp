/*
 * Binds the SDK's scene components, their fields and their callable methods to text names. The
 * per-type Register functions describe members, and RegisterOrvelComponents enters the types
 * themselves under their scene names.
 */
#include "sdk/orvel/OrvelComponents.h"

#include "engine/scene/TypeBuilder.h"
#include "sdk/orvel/AttributionHelper.h"
#include "sdk/orvel/MainThreadRoutineDispatcher.h"
#include "sdk/orvel/Orvel.h"
#include "sdk/orvel/RdmSdkAdvertisement.h"

namespace OrvelNS {

void Orvel::Register(engine::TypeBuilder<Orvel>& t) { t.Field("hasInit", &Orvel::hasInit); }

// The compiler checks the member pointers but not the texts, so a misspelt name still builds and
// shows only when something looks the method up by name.
void FenwaReceiver::Register(engine::TypeBuilder<FenwaReceiver>& t) {
  t.Method("onConversionDataSuccess", &FenwaReceiver::onConversionDataSuccess)
      .Method("onConversionDataFail", &FenwaReceiver::onConversionDataFail)
      .Method("onAppOpenAttribution", &FenwaReceiver::onAppOpenAttribution)
      .Method("onAppOpenAttributionFailure", &FenwaReceiver::onAppOpenAttributionFailure);
}

void RdmSdkAdvertisement::Register(engine::TypeBuilder<RdmSdkAdvertisement>& t) {
  t.Field("checkAvailableUpdate", &RdmSdkAdvertisement::checkAvailableUpdate)
      .Field("checkAvailableInterval", &RdmSdkAdvertisement::checkAvailableInterval);
  t.Method("ShowInter", &RdmSdkAdvertisement::ShowInter)
      .Method("ShowBanner", &RdmSdkAdvertisement::ShowBanner)
      .Method("HideBanner", &RdmSdkAdvertisement::HideBanner)
      .Method("UpdateFullScreenAvailable", &RdmSdkAdvertisement::UpdateFullScreenAvailable);
}

void RegisterOrvelComponents() {
  // Scene files refer to these texts, so renaming a C++ class must leave its text as it is.
  engine::RegisterType<Orvel>("Orvel");
  engine::RegisterType<MainThreadRoutineDispatcher>("MainThreadRoutineDispatcher");
  engine::RegisterType<FenwaReceiver>("FenwaReceiver");
  engine::RegisterType<RdmSdkAdvertisement>("RdmSdkAdvertisement");
}

}  // namespace OrvelNS
