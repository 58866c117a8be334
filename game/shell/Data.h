#pragma once
// Two global switches of the game side.

namespace game {

struct Data {
  // The no-ads purchase was made: the preference store holds 1 under "NO_ADS".
  static bool IsNoAds();
  // Records the no-ads purchase durably.
  static void RemoveAds();
  // The bonus level's box-click gate; the bonus level writes and reads it.
  static inline bool IsBoxClick = false;
};

}  // namespace game
