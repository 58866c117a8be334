#pragma once
// The operator's rule documents, one configuration document per file in one folder:
//
//   default.json              answered when nothing more specific matches (required)
//   GAMEID.json               for one game id
//   GAMEID@CHANNEL.json       for one game id on one channel
//
// Files are read whole and checked with the client's own parser before they serve; a folder
// with one broken file is refused as a whole and the rules in service stay. Request values only
// ever pick an entry of the loaded map: they never become a path.
//
// Thread-safe: Current() hands out a snapshot that stays valid while the caller holds it, even
// across a reload.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace server::redeem {

struct RuleDocument {
  std::string file;       // file name inside the folder, for logs
  std::string json;       // the document as the operator wrote it
  std::string encrypted;  // the answer body: json under the wire cipher, encrypted once at load
  bool open = false;      // the document's "isSuccess"
};

class RuleSet {
 public:
  // The document for a request: "GAMEID@CHANNEL", then "GAMEID", then "default".
  const RuleDocument& Select(std::string_view gameId, std::string_view channel) const;
  size_t Size() const { return _documents.size(); }

 private:
  friend class RuleBook;
  // (game id, channel) from the file name: "G.json" is (G, none), "G@C.json" is (G, C).
  using Key = std::pair<std::string, std::optional<std::string>>;
  std::map<Key, RuleDocument> _documents;
  const RuleDocument* _default = nullptr;
};

struct RuleLoad {
  std::shared_ptr<const RuleSet> rules;  // null on failure
  std::string error;                     // "FILE: what the parser said" on failure
};

class RuleBook {
 public:
  RuleBook(std::string folder, std::string key);

  // Reads, checks and encrypts every document of the folder without touching the rules in use.
  static RuleLoad LoadFolder(const std::string& folder, std::string_view key);

  // Loads the folder and, when it is sound, puts it in service. Returns false (and logs the
  // parser's message) when the folder was refused; the previous rules keep serving.
  bool Reload();
  // True when a file of the folder was added, removed or changed since the last Reload().
  bool Changed() const;

  std::shared_ptr<const RuleSet> Current() const;
  const std::string& Folder() const { return _folder; }

 private:
  // Names, sizes and modification times of the folder's documents, for Changed().
  static std::string Fingerprint(const std::string& folder);

  std::string _folder;
  std::string _key;
  mutable std::mutex _mutex;
  std::shared_ptr<const RuleSet> _current;
  std::string _fingerprint;
};

// Watches a rule book from a thread of its own: reloads when a file changes (checked every
// `pollMs`) and when the process receives SIGHUP. BlockReloadSignal() must run in the main
// thread before any other thread starts, so that SIGHUP reaches this watcher and no one else.
class RuleWatcher {
 public:
  static void BlockReloadSignal();

  RuleWatcher(RuleBook& book, int pollMs);
  ~RuleWatcher();
  RuleWatcher(const RuleWatcher&) = delete;
  RuleWatcher& operator=(const RuleWatcher&) = delete;

 private:
  void Run();

  RuleBook& _book;
  int _pollMs;
  std::atomic<bool> _stop{false};
  std::thread _thread;
};

}  // namespace server::redeem
