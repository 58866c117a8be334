/*
 * Looks up a text by its key and puts the arguments in place of its numbered marks.
 */
#include "reward/tasks/TaskText.h"

#include "game/shell/UiText.h"

namespace reward {

std::string TaskText(std::string_view key, const std::vector<std::string>& args) {
  std::string text = game::UiText(key);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    // The search goes on behind the inserted value, so an argument that contains its own mark
    // cannot make the loop endless.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + args[i].size()))
      text.replace(at, mark.size(), args[i]);
  }
  return text;
}

}  // namespace reward
