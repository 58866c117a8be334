#pragma once
// Shared fixtures of the SDK tests: a memory-only preference store as the shared store, a
// stepped clock, and the process time zone pinned so local dates are the same on every machine.

#include "engine/prefs/Prefs.h"
#include "sdk/rdm/RdmLog.h"
#include "sdk/rdm/RdmTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace RdmNS::test {

inline void SetTimeZone(const char* tz) {
  setenv("TZ", tz, 1);
  tzset();
}

class SteppedClock {
 public:
  explicit SteppedClock(int64_t startSeconds) : _seconds(startSeconds) {
    RdmClock::SetSource([this] { return FromTimestampSeconds(_seconds); });
  }
  ~SteppedClock() { RdmClock::SetSource(nullptr); }
  void Set(int64_t seconds) { _seconds = seconds; }
  void Advance(int64_t seconds) { _seconds += seconds; }
  int64_t Seconds() const { return _seconds; }

 private:
  int64_t _seconds;
};

class RdmStoreFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTimeZone("UTC0");
    static int counter = 0;
    _dir = std::filesystem::temp_directory_path() /
           ("rdm_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(_dir);
    _prefs = std::make_unique<engine::Prefs>(_dir / "prefs.db");
    engine::Prefs::SetShared(_prefs.get());
  }
  void TearDown() override {
    engine::Prefs::SetShared(nullptr);
    _prefs.reset();
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
    RdmLogSwitch::SetEnabled(false);
  }
  engine::Prefs& Prefs() { return *_prefs; }
  const std::filesystem::path& Dir() const { return _dir; }

 private:
  std::filesystem::path _dir;
  std::unique_ptr<engine::Prefs> _prefs;
};

}  // namespace RdmNS::test
