#pragma once
// rdmctl, the operator's tool:
//   rdmctl validate FILE                       check a rules document as the client parses it
//   rdmctl encrypt | decrypt                   standard input to standard output, key from the settings
//   rdmctl submissions list [--status S] [--limit N] [--db URL]
//   rdmctl submissions show|approve|reject ID [--note TEXT] [--db URL]

#include <iosfwd>
#include <string>
#include <vector>

namespace server::redeem {

// Runs one command; `args` excludes the program name. Returns the exit code: 0 done, 1 the
// input was refused, 2 a usage or configuration error.
int RunRdmctl(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

// One line per currency of a parsed document ("PayPal: fractional, 3 items, ..."), or the
// parser's failure in `error`.
bool SummariseRules(const std::string& text, std::vector<std::string>& lines, std::string& error);

}  // namespace server::redeem
