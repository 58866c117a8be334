/*
 * Reads and replaces whole files through POSIX calls, turning a failure into an error text that
 * names the path. Reading and writing both loop, because one call may move only part of the data
 * or be interrupted by a signal. The writer and the stale-file cleaner are tied together by the
 * temporary name: the writer puts its process id after a shared marker, and the cleaner parses
 * that id back out to learn whether the owner still runs.
 */
#include "engine/files/FileIO.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

constexpr std::string_view kTempMarker = ".tmp-";

// Take the text before any further system call: a later close or unlink may overwrite errno.
std::string Errno() { return std::strerror(errno); }

bool WriteAll(int fd, std::string_view content) {
  size_t done = 0;
  while (done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may accept fewer bytes than asked: if 10 of 25 go out, the next round starts at
    // offset 10 and asks for 15.
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

FileResult<std::string> ReadTextFile(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FileResult<std::string>::Fail("Cannot read " + file.string() + ": " + Errno());
  std::string content;
  struct stat info {};
  // Opening a folder read-only can succeed, so it is caught here to give a clear reason.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return FileResult<std::string>::Fail("Cannot read " + file.string() + ": it is a folder");
  }
  // The size only saves reallocations; the loop below reads until end of file, whatever size was
  // reported.
  if (info.st_size > 0) content.reserve(static_cast<size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string error = Errno();
      ::close(fd);
      return FileResult<std::string>::Fail("Cannot read " + file.string() + ": " + error);
    }
    if (n == 0) break;
    content.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return FileResult<std::string>::Ok(std::move(content));
}

FileStatus WriteFileAtomic(const std::filesystem::path& file, std::string_view content) {
  // Keeps temporary names distinct between writes of the same process.
  static std::atomic<unsigned> sequence{0};
  auto fail = [&](std::string_view step, const std::string& reason) {
    return FileStatus::Fail("Cannot write " + file.string() + ": " + std::string(step) + ": " + reason);
  };
  if (file.filename().empty()) return fail("checking the name", "expected a file name, not a folder");
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return fail("creating " + folder.string(), ec.message());

  // The first write of "save.dat" by process 812 uses ".save.dat.tmp-812-0".
  std::filesystem::path temp =
      folder / ("." + file.filename().string() + std::string(kTempMarker) + std::to_string(::getpid()) + "-" +
                std::to_string(sequence.fetch_add(1)));
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return fail("creating " + temp.string(), Errno());
  auto abandon = [&](std::string_view step) {
    std::string reason = Errno();
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return fail(step, reason);
  };
  if (!WriteAll(fd, content)) return abandon("writing " + temp.string());
  // Must come before the rename, or a power cut could leave the new name pointing at unwritten
  // data.
  if (::fsync(fd) != 0) return abandon("flushing " + temp.string());
  int closed = ::close(fd);
  // `abandon` sees this through its reference capture and does not close the descriptor twice.
  fd = -1;
  if (closed != 0) return abandon("closing " + temp.string());
  if (::rename(temp.c_str(), file.c_str()) != 0) return abandon("renaming " + temp.string());

  // The rename is only durable once the folder entry is on disk too.
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return FileOk();
}

size_t RemoveStaleTemporaryFiles(const std::filesystem::path& folder) {
  size_t removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name.front() != '.') continue;
    // Searches from the end, since the target's own name may contain the marker.
    size_t marker = name.rfind(kTempMarker);
    if (marker == std::string::npos) continue;
    std::string rest = name.substr(marker + kTempMarker.size());
    size_t dash = rest.find('-');
    if (dash == std::string::npos || dash == 0) continue;
    char* parsedEnd = nullptr;
    long pid = std::strtol(rest.c_str(), &parsedEnd, 10);
    // The digits must run right up to the dash: "812-0" passes, "8x2-0" stops at the x and is
    // skipped.
    if (parsedEnd != rest.c_str() + dash || pid <= 0) continue;
    if (pid == ::getpid()) continue;
    // Signal 0 only probes for the process. Any error but ESRCH, such as EPERM, leaves the file
    // alone.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code removeError;
    if (std::filesystem::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}

}  // namespace engine
