#pragma once
// The key-value preference store: int, float and string values under string keys, kept in a
// SQLite file in the persistent data folder. Set* changes the in-memory view at once; Save()
// makes every change so far durable (a value whose Save() returned survives a killed process,
// and with the file's synchronous setting also a power cut). Changes not saved before the store
// is destroyed are lost: the destructor does not save, so a crash and a clean exit without
// Save() leave the same file behind.
//
// Main thread only. Floats are kept as decimal text written and read without the process
// locale, so a store written under one locale reads the same under any other.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
 public:
  // Opens (or creates) the store at `file`. A file that is not a readable database is moved
  // aside under a new name, a fresh store is started, and the error is logged naming both paths.
  // An empty path gives a store that lives in memory only (Save() then returns false).
  explicit Prefs(const std::filesystem::path& file);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  // A missing key, or one stored with another type, reads as the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Writes every pending change in one transaction; returns false (and logs) on failure.
  bool Save();

  const std::filesystem::path& File() const;
  // False when no file could be opened; the store then keeps its values in memory only.
  bool IsPersistent() const;
  // True while some change has not been saved.
  bool HasUnsavedChanges() const;

  // The store the running game uses; set once at start-up by the application. Until then (and
  // after SetShared(nullptr)) Shared() hands out a memory-only store and logs that once.
  static Prefs& Shared();
  static void SetShared(Prefs* prefs);

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine
