#pragma once
// The game events that may pay a reward. The numbers are stored in scene data, so the order is
// fixed; the text the reward-rules SDK is asked with is the member name exactly as spelled here
// (the configuration's pop rules are keyed by it, case included).

#include <optional>
#include <string_view>

namespace reward {

enum class RdmEventName {
  FreePP, FlyPP, PassLevel, Combo, BigNumber, BallPP, PassPP, SignPP, Level2PP, LevelPP,
  BoxPP1, BoxPP2, BoxPP3, BoxPP4, BoxPP5, BoxPP6,
  FreeAm, FlyAm, BallAm, iPhoneRv, PassAM, Level2AM, LevelAM, BoxAM1, BoxAM2, BoxAM3, BoxAM4,
  GiftRv, iP1, iP2, iP3, iP4, iP5, iP6, iP7,
  PuzzleiP1, PuzzleiP2, PuzzleiP3, PuzzleiP4, Puzzle1, Puzzle2, Puzzle3, Puzzle4,
  TaskiP1, TaskiP2, TaskiP3, TaskiP4, TaskiP5,
};

inline constexpr int kRdmEventNameCount = 48;

// The member name; "" for a number outside the enumeration.
std::string_view RdmEventNameText(RdmEventName name);
// Exact, case-sensitive match of a member name.
std::optional<RdmEventName> RdmEventNameFromText(std::string_view text);

}  // namespace reward
