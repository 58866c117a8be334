#pragma once
// Debug log lines that show a request body: personal values (payout accounts, e-mail
// addresses, device and advertising ids) are masked so that a log shared for support does not
// carry them. The structure and every other value stay readable.

#include <string>
#include <string_view>

namespace engine {

// `json` with the string value of every personal key masked, at any depth and inside string
// values that are JSON objects themselves (the analytics "value" field). A masked value keeps
// its first two characters: "pl***". Text that is not JSON is masked whole.
std::string MaskPersonalJson(std::string_view json);

}  // namespace engine
