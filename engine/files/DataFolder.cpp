/*
 * Opens a writable folder for the program's data and reads, writes and removes files in it by
 * name. Open chooses the path, creates the folder and proves with a test file that it can be
 * written before it hands out a DataFolder. Names given afterwards go through Resolve first, and
 * one that it refuses becomes the failure of the call, or false from Exists.
 */
#include "engine/files/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/files/FileIO.h"
#include "engine/files/RelativeName.h"

namespace engine {
namespace {

// Not owned: the folder given to SetShared must outlive its use through Shared.
const DataFolder* gShared = nullptr;

std::filesystem::path HomeFolder() {
  // A HOME that is not an absolute path is ignored, and the user database is asked instead.
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
    return entry->pw_dir;
  return {};
}

}  // namespace

std::filesystem::path DataFolder::DefaultPath(std::string_view appFolderName) {
  // A relative XDG_DATA_HOME is treated as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
    return std::filesystem::path(xdg) / appFolderName;
  std::filesystem::path home = HomeFolder();
  if (home.empty()) return {};
  return home / ".local" / "share" / appFolderName;
}

FileResult<DataFolder> DataFolder::Open(const std::filesystem::path& overrideDir, std::string_view appFolderName) {
  std::filesystem::path path = overrideDir.empty() ? DefaultPath(appFolderName) : overrideDir;
  if (path.empty()) {
    return FileResult<DataFolder>::Fail(
        "No data folder: neither XDG_DATA_HOME nor a home folder is set; pass --data-dir DIR");
  }
  std::error_code ec;
  path = std::filesystem::absolute(path, ec).lexically_normal();
  // A trailing slash leaves the path without a file name: /x/data/ becomes /x/data here. The root
  // stays as it is, being its own parent.
  if (!path.has_filename() && path.has_parent_path()) path = path.parent_path();
  auto fail = [&](const std::string& why) {
    return FileResult<DataFolder>::Fail("Data folder " + path.string() + " " + why +
                                        (overrideDir.empty() ? "" : " (given by --data-dir)"));
  };
  if (std::filesystem::exists(path, ec) && !std::filesystem::is_directory(path, ec)) return fail("is not a folder");
  std::filesystem::create_directories(path, ec);
  if (ec) return fail("cannot be created: " + ec.message());

  // Creating a file is the only reliable test: permission bits say nothing about read-only
  // mounts, ACLs or a full disk.
  std::filesystem::path probe = path / (".write-probe-" + std::to_string(::getpid()));
  // The process id in the name keeps two programs starting together from using the same probe.
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return fail(std::string("is not writable: ") + std::strerror(errno));
  // A byte is written because a full disk may still allow an empty file to be created.
  bool wrote = ::write(fd, "x", 1) == 1;
  // Saved now, since close and unlink may change errno before the message is built.
  int writeErrno = errno;
  ::close(fd);
  ::unlink(probe.c_str());
  if (!wrote) return fail(std::string("is not writable: ") + std::strerror(writeErrno));

  RemoveStaleTemporaryFiles(path);
  return FileResult<DataFolder>::Ok(DataFolder(path));
}

std::string DataFolder::Label() const { return "data folder " + _path.string(); }

FileResult<std::filesystem::path> DataFolder::Resolve(std::string_view name) const {
  return ResolveInside(_path, name, Label());
}

bool DataFolder::Exists(std::string_view name) const {
  auto file = Resolve(name);
  std::error_code ec;
  return file.ok() && std::filesystem::exists(file.value(), ec);
}

FileResult<std::string> DataFolder::ReadText(std::string_view name) const {
  auto file = Resolve(name);
  if (!file) return FileResult<std::string>::Fail(file.error());
  return ReadTextFile(file.value());
}

FileStatus DataFolder::WriteText(std::string_view name, std::string_view content) const {
  auto file = Resolve(name);
  if (!file) return FileStatus::Fail(file.error());
  return WriteFileAtomic(file.value(), content);
}

FileStatus DataFolder::Remove(std::string_view name) const {
  auto file = Resolve(name);
  if (!file) return FileStatus::Fail(file.error());
  std::error_code ec;
  // Removing a file that does not exist sets no error, so it counts as success.
  std::filesystem::remove(file.value(), ec);
  if (ec) return FileStatus::Fail("Cannot remove " + file.value().string() + ": " + ec.message());
  return FileOk();
}

const DataFolder* DataFolder::Shared() { return gShared; }
void DataFolder::SetShared(const DataFolder* folder) { gShared = folder; }

}  // namespace engine
