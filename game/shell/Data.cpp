#include "game/shell/Data.h"

#include "engine/prefs/Prefs.h"

namespace game {

namespace {
constexpr const char* kNoAdsKey = "NO_ADS";
}

bool Data::IsNoAds() { return engine::Prefs::Shared().GetInt(kNoAdsKey, 0) == 1; }

void Data::RemoveAds() {
  engine::Prefs& prefs = engine::Prefs::Shared();
  prefs.SetInt(kNoAdsKey, 1);
  prefs.Save();  // a purchase must not be lost to a killed process
}

}  // namespace game
