#pragma once
// Whole-file reads and crash-safe whole-file writes.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/files/FileResult.h"

namespace engine {

// The file's bytes as they are (no newline translation).
FileResult<std::string> ReadTextFile(const std::filesystem::path& file);

// Replaces `file` so that a killed process or a power cut leaves either the old content or the
// new one, never a mix: the bytes go to a hidden temporary file beside it (".<name>.tmp-<pid>-<n>"),
// which is flushed to disk, renamed over the target, and the folder entry is flushed too. Missing
// parent folders are created. A temporary file left by a killed process is harmless and is
// removed by RemoveStaleTemporaryFiles.
FileStatus WriteFileAtomic(const std::filesystem::path& file, std::string_view content);

// Removes the temporaries of WriteFileAtomic left in `folder` (not its subfolders) by processes
// that no longer run. Returns how many were removed.
size_t RemoveStaleTemporaryFiles(const std::filesystem::path& folder);

}  // namespace engine
