/*
 * Turns a prize's scene data into live figures and a stored redeemed flag. Nothing is cached: each
 * call reads the balance, the target or the preference again, so two calls can differ if a balance
 * changed between them. Balance, target and flag are all looked up by currencyName; itemId takes
 * no part.
 */
#include "reward/prize/PrizeConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/prefs/Prefs.h"
#include "game/shell/UiText.h"
#include "reward/currency/RdmSdkManager.h"
#include "sdk/rdm/RdmApi.h"

namespace reward {

// Pieces are whole; a fractional balance keeps two decimals rather than looking complete.
std::string PrizeConfig::ValueText(float value) {
  char text[32];
  // The tolerance absorbs float error: 29.99995 prints as 30, while 29.5 prints as 29.50.
  if (std::fabs(value - std::round(value)) < 1e-4f) {
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(std::round(value)));
  } else {
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  }
  return text;
}

std::string PrizeConfig::DisplayName() const {
  return nameKey.empty() ? prizeName : game::UiText(nameKey);
}

float PrizeConfig::CurrentValue() const {
  return RdmNS::RdmApi::GetCash(std::string(ui::CurrencyNameText(currencyName)));
}

float PrizeConfig::TargetValue() const {
  return RdmSdkManager::GetTargetValue(currencyName);
}

float PrizeConfig::Progress() const {
  const float target = TargetValue();
  // Leaves before a division by zero. With 30 of 120 the result is 0.25; with 150 of 120 the clamp
  // gives 1.
  if (target <= 0.0f) return 0.0f;
  return std::clamp(CurrentValue() / target, 0.0f, 1.0f);
}

std::string PrizeConfig::ProgressText() const {
  return ValueText(CurrentValue()) + "/" + ValueText(TargetValue());
}

std::string PrizeConfig::RedeemPrefKey() const {
  return std::string(PrizeRedeemPrefKey) + std::string(ui::CurrencyNameText(currencyName));
}

bool PrizeConfig::IsRedeemed() const {
  return engine::Prefs::Shared().GetInt(RedeemPrefKey(), 0) == 1;
}

void PrizeConfig::SetToRedeemed() const {
  engine::Prefs& prefs = engine::Prefs::Shared();
  prefs.SetInt(RedeemPrefKey(), 1);
  prefs.Save();
}

}  // namespace reward
