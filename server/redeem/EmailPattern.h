#pragma once
// The client's e-mail check, answered without a backtracking regex engine so that a long
// account text cannot exhaust the stack of a worker thread. Accepts exactly what the client's
// pattern accepts:
//   ^([a-zA-Z0-9_\-\.]+)@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.)|(([a-zA-Z0-9\-]+\.)+))
//    ([a-zA-Z]{2,4}|[0-9]{1,3})(\]?)$

#include <string_view>

namespace server::redeem {

bool MatchesEmailPattern(std::string_view text);

}  // namespace server::redeem
