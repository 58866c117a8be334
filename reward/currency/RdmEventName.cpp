/*
 * Translates between event numbers and their texts through one table indexed by the enum value.
 */
#include "reward/currency/RdmEventName.h"

#include <array>

namespace reward {
namespace {

// Entries must follow the enum's order exactly: PassLevel has value 2 and so must be the third
// text. A swapped pair would still compile and would send the wrong event name to the SDK.
constexpr std::array<std::string_view, kRdmEventNameCount> kNames = {
    "FreePP",    "FlyPP",     "PassLevel", "Combo",     "BigNumber", "BallPP",   "PassPP",   "SignPP",
    "Level2PP",  "LevelPP",   "BoxPP1",    "BoxPP2",    "BoxPP3",    "BoxPP4",   "BoxPP5",   "BoxPP6",
    "FreeAm",    "FlyAm",     "BallAm",    "iPhoneRv",  "PassAM",    "Level2AM", "LevelAM",  "BoxAM1",
    "BoxAM2",    "BoxAM3",    "BoxAM4",    "GiftRv",    "iP1",       "iP2",      "iP3",      "iP4",
    "iP5",       "iP6",       "iP7",       "PuzzleiP1", "PuzzleiP2", "PuzzleiP3", "PuzzleiP4", "Puzzle1",
    "Puzzle2",   "Puzzle3",   "Puzzle4",   "TaskiP1",   "TaskiP2",   "TaskiP3",  "TaskiP4",  "TaskiP5",
};
// Catches an enum that grew or shrank without the count: TaskiP5 must be 47 while the count is 48.
// It does not check the order of the texts.
static_assert(static_cast<int>(RdmEventName::TaskiP5) == kRdmEventNameCount - 1);

}  // namespace

// The view refers to string literals, so it stays valid for the whole run.
std::string_view RdmEventNameText(RdmEventName name) {
  int i = static_cast<int>(name);
  return i >= 0 && i < kRdmEventNameCount ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

std::optional<RdmEventName> RdmEventNameFromText(std::string_view text) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == text) return static_cast<RdmEventName>(i);
  return std::nullopt;
}

}  // namespace reward
