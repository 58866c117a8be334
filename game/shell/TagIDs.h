#pragma once
// Preference-store keys of the player's progress.

namespace game {

struct TagIDs {
  static constexpr const char* savedLevelNum = "savedLevelNum";  // int, 1..level count; absent: 1
  static constexpr const char* vibrate = "vibrate";              // int, 1 on / 0 off; absent: 1
  static constexpr const char* savedKeyNum = "savedKeyNum";      // decimal text; absent: "1.5"
};

}  // namespace game
