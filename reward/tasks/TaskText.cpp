#include "reward/tasks/TaskText.h"

#include <map>

namespace reward {
namespace {

// The English column, used until the UI text table is reachable from this layer.
const std::map<std::string, std::string, std::less<>>& English() {
  static const std::map<std::string, std::string, std::less<>> texts = {
      {"Tasks.WatchVideo", "Receive {0} video rewards"},
      {"Tasks.ActiveDay", "Active {0} days"},
      {"Tasks.Cash", "Collect ${0} to redeem"},
      {"Tasks.PassLevel", "Pass {0} levels"},
  };
  return texts;
}

std::string Fill(std::string text, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + args[i].size()))
      text.replace(at, mark.size(), args[i]);
  }
  return text;
}

}  // namespace

std::string TaskText(std::string_view key, const std::vector<std::string>& args) {
  auto it = English().find(key);
  return Fill(it != English().end() ? it->second : std::string(key), args);
}

}  // namespace reward
