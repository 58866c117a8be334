#pragma once
// The SDK log: lines go to the engine log with the "rdm:" prefix, and only while the debug
// switch is on.
//
// The switch belongs to the ads-and-analytics SDK (its "debug" configuration key). Until that SDK
// takes it over, `RdmLogSwitch` stands in for it: a plain flag, off by default. The other SDK
// connects by calling RdmLogSwitch::SetSource([] { return <its debug flag>; }) once at start-up;
// from then on the flag set here is ignored. Lines that the SDK writes whatever the switch says
// (cipher errors, GET failures, cash-rule steps that do not parse) use engine::Log directly.

#include <functional>
#include <string_view>

namespace RdmNS {

class RdmLogSwitch {
 public:
  static bool IsOn();
  static void SetEnabled(bool on);
  // A source overrides the flag; an empty function goes back to the flag.
  static void SetSource(std::function<bool()> source);
};

// Writes "rdm:" + message when the switch is on. A message that already starts with "rdm:"
// (several of the SDK's texts do) is written as it is, so the prefix never doubles.
void RdmLogLine(std::string_view message);
// As RdmLogLine(message), then the error text as a line of its own (error level, no prefix).
void RdmLogError(std::string_view message, std::string_view error);

}  // namespace RdmNS
