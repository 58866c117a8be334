#pragma once
// Checks a file name given relative to one of the folders, so that no name can reach outside
// it: absolute names, ".." components, empty names and NUL bytes are refused. Used by the data
// folder and the streaming assets.

#include <filesystem>
#include <string_view>

#include "engine/files/FileResult.h"

namespace engine {

// `folderLabel` names the folder in the error ("data folder /home/x/.local/share/trickpuzzle").
FileResult<std::filesystem::path> ResolveInside(const std::filesystem::path& folder, std::string_view name,
                                                std::string_view folderLabel);

}  // namespace engine
