#pragma once
// Player-visible texts of the task and sign-in panels, by their key in the UI text table, with
// {0}, {1}... filled from `args`.

#include <string>
#include <string_view>
#include <vector>

namespace reward {

std::string TaskText(std::string_view key, const std::vector<std::string>& args = {});

}  // namespace reward
