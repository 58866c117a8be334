/*
 * Loads a folder of rule documents into an immutable set and replaces that set when the folder
 * changes. A load reads, parses and encrypts the files into a new set outside the lock, and only a
 * complete set is swapped in under the mutex, so readers holding the old one are undisturbed. The
 * watcher thread drives reloads, either on SIGHUP or when the folder's fingerprint differs from
 * the one kept by the last load. The reload signal has to be blocked before threads start.
 */
#include "server/redeem/RuleBook.h"

#include <signal.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/crypto/WireCipher.h"
#include "sdk/rdm/RdmConfig.h"
#include "server/common/JsonLog.h"

namespace server::redeem {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSuffix = ".json";
constexpr std::string_view kDefault = "default";

// The name must be longer than the suffix, so a bare ".json" is out, and so is a name with a
// leading dot, such as a hidden temporary file. The suffix comparison is case-sensitive.
bool IsDocumentName(const std::string& name) {
  return name.size() > kSuffix.size() && name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0 &&
         name[0] != '.';
}

std::vector<fs::directory_entry> DocumentFiles(const std::string& folder) {
  std::vector<fs::directory_entry> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file(ec) && IsDocumentName(entry.path().filename().string())) files.push_back(entry);
  }
  // Directory iteration has no defined order. Sorting makes the fingerprint depend on the files
  // alone, and makes the first broken file reported the same on each load.
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return files;
}

}  // namespace

const RuleDocument& RuleSet::Select(std::string_view gameId, std::string_view channel) const {
  Key key{std::string(gameId), std::string(channel)};
  if (auto it = _documents.find(key); it != _documents.end()) return it->second;
  key.second.reset();
  if (auto it = _documents.find(key); it != _documents.end()) return it->second;
  return *_default;
}

RuleBook::RuleBook(std::string folder, std::string key) : _folder(std::move(folder)), _key(std::move(key)) {}

RuleLoad RuleBook::LoadFolder(const std::string& folder, std::string_view key) {
  RuleLoad load;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    load.error = folder + ": expected a folder of rule documents";
    return load;
  }
  auto rules = std::make_shared<RuleSet>();
  for (const auto& entry : DocumentFiles(folder)) {
    std::string name = entry.path().filename().string();
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that could not be opened, perhaps because it vanished after the listing, leaves the
    // stream failed and refuses the whole folder.
    if (!in) {
      load.error = folder + "/" + name + ": cannot be read";
      return load;
    }
    std::string parseError;
    std::shared_ptr<RdmNS::RdmConfig> parsed = RdmNS::RdmConfig::Parse(text.str(), &parseError);
    if (!parsed) {
      load.error = folder + "/" + name + ": " + (parseError.empty() ? "not a configuration document" : parseError);
      return load;
    }
    RuleDocument doc;
    doc.file = name;
    doc.json = text.str();
    doc.open = parsed->isSuccess;
    engine::crypto::CryptoResult encrypted = engine::crypto::EncryptToBase64(doc.json, key);
    if (!encrypted.Ok()) {
      load.error = "the AES key cannot encrypt: " + std::string(engine::crypto::CryptoErrorText(encrypted.error));
      return load;
    }
    doc.encrypted = std::move(encrypted.bytes);
    std::string stem = name.substr(0, name.size() - kSuffix.size());
    // Splits at the first '@': "G1@C2" gives (G1, C2), while "G1@A@B" gives channel "A@B". Without
    // an '@' the position is npos, so the substring is the whole stem and the channel stays
    // absent.
    size_t at = stem.find('@');
    RuleSet::Key key{stem.substr(0, at), std::nullopt};
    if (at != std::string::npos) key.second = stem.substr(at + 1);
    rules->_documents.emplace(std::move(key), std::move(doc));
  }
  auto def = rules->_documents.find(RuleSet::Key{std::string(kDefault), std::nullopt});
  if (def == rules->_documents.end()) {
    load.error = folder + ": expected a file default.json (the answer when no game-specific document matches)";
    return load;
  }
  // Points at a map node. It stays valid because nodes do not move and the set is shared by
  // pointer, not copied, from here on.
  rules->_default = &def->second;
  load.rules = std::move(rules);
  return load;
}

std::string RuleBook::Fingerprint(const std::string& folder) {
  std::string print;
  std::error_code ec;
  for (const auto& entry : DocumentFiles(folder)) {
    auto size = entry.file_size(ec);
    auto time = entry.last_write_time(ec).time_since_epoch().count();
    print += entry.path().filename().string() + "|" + std::to_string(size) + "|" + std::to_string(time) + "\n";
  }
  return print;
}

bool RuleBook::Reload() {
  // Taken before reading, so that a change made while the folder is read is seen next time.
  std::string print = Fingerprint(_folder);
  RuleLoad load = LoadFolder(_folder, _key);
  std::lock_guard lock(_mutex);
  // Stored even when the load was refused, so a broken folder is reported once and not at each
  // poll; the next edit triggers another try.
  _fingerprint = print;
  if (!load.rules) {
    JsonLog::Error("rules refused, the previous rules keep serving",
                   {{"folder", _folder}, {"error", load.error}, {"serving", _current ? _current->Size() : 0}});
    return false;
  }
  _current = std::move(load.rules);
  JsonLog::Info("rules loaded", {{"folder", _folder}, {"documents", _current->Size()}});
  return true;
}

bool RuleBook::Changed() const {
  std::string print = Fingerprint(_folder);
  std::lock_guard lock(_mutex);
  return print != _fingerprint;
}

// Copies the pointer under the lock and leaves the reading to the caller. It is null until a first
// Reload() succeeds.
std::shared_ptr<const RuleSet> RuleBook::Current() const {
  std::lock_guard lock(_mutex);
  return _current;
}

void RuleWatcher::BlockReloadSignal() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// A period under 50 ms is raised to 50. The thread starts in the constructor body, once the
// members it reads are initialised.
RuleWatcher::RuleWatcher(RuleBook& book, int pollMs) : _book(book), _pollMs(std::max(50, pollMs)) {
  _thread = std::thread([this] { Run(); });
}

RuleWatcher::~RuleWatcher() {
  _stop = true;
  if (_thread.joinable()) _thread.join();
}

void RuleWatcher::Run() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGHUP);
  // Short waits keep shutdown prompt; the folder is compared once per poll period.
  constexpr int kSliceMs = 100;
  int sinceCheck = 0;
  while (!_stop) {
    // 100 ms is 100000000 ns, within the limit of one second that the nanosecond field must stay
    // under.
    timespec slice{0, kSliceMs * 1000000L};
    int sig = sigtimedwait(&set, nullptr, &slice);
    if (sig == SIGHUP) {
      JsonLog::Info("SIGHUP: reloading rules");
      _book.Reload();
      sinceCheck = 0;
      continue;
    }
    // Time is counted in whole slices: a period of 2000 ms is checked after 20 of them, and one of
    // 250 ms after three, at about 300 ms.
    sinceCheck += kSliceMs;
    if (sinceCheck < _pollMs) continue;
    sinceCheck = 0;
    if (_book.Changed()) _book.Reload();
  }
}

}  // namespace server::redeem
