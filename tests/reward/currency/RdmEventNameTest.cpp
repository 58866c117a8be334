/*
 * Pins the number and the text of the event names, and checks that text and enum value convert
 * both ways. A sample table fixes chosen members, and a loop over the whole range finds gaps and
 * duplicates.
 */
#include "reward/currency/RdmEventName.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace reward {
namespace {

TEST(RdmEventNameTest, NumbersAndSpellingAreFixed) {
  struct Case {
    RdmEventName event;
    int number;
    const char* text;
  } cases[] = {
      {RdmEventName::FreePP, 0, "FreePP"},     {RdmEventName::PassPP, 6, "PassPP"},
      {RdmEventName::Level2PP, 8, "Level2PP"}, {RdmEventName::BoxPP1, 10, "BoxPP1"},
      {RdmEventName::FreeAm, 16, "FreeAm"},    {RdmEventName::FlyAm, 17, "FlyAm"},
      {RdmEventName::iPhoneRv, 19, "iPhoneRv"}, {RdmEventName::PassAM, 20, "PassAM"},
      {RdmEventName::Level2AM, 21, "Level2AM"}, {RdmEventName::BoxAM1, 23, "BoxAM1"},
      {RdmEventName::GiftRv, 27, "GiftRv"},    {RdmEventName::iP1, 28, "iP1"},
      {RdmEventName::PuzzleiP1, 35, "PuzzleiP1"}, {RdmEventName::Puzzle1, 39, "Puzzle1"},
      {RdmEventName::TaskiP1, 43, "TaskiP1"},  {RdmEventName::TaskiP5, 47, "TaskiP5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(c.event), c.number) << c.text;
    EXPECT_EQ(RdmEventNameText(c.event), c.text);
  }
}

// Every number from 0 to kRdmEventNameCount - 1 must have a text, so the enum may have no holes.
// The failed insert reveals two members sharing one text.
TEST(RdmEventNameTest, EveryNameIsDistinctAndReadsBackExactly) {
  std::set<std::string> seen;
  for (int i = 0; i < kRdmEventNameCount; ++i) {
    auto e = static_cast<RdmEventName>(i);
    std::string text(RdmEventNameText(e));
    ASSERT_FALSE(text.empty()) << i;
    EXPECT_TRUE(seen.insert(text).second) << text;
    EXPECT_EQ(RdmEventNameFromText(text), e);
  }
  // The count itself is one past the last member and gives an empty text instead of failing.
  EXPECT_EQ(RdmEventNameText(static_cast<RdmEventName>(kRdmEventNameCount)), "");
  EXPECT_FALSE(RdmEventNameFromText("FlyAM").has_value());  // the member is "FlyAm"
  EXPECT_FALSE(RdmEventNameFromText("passAM").has_value());
}

}  // namespace
}  // namespace reward
