// libFuzzer target: the preference store's typed values as a damaged or edited store file holds
// them. The input is split into rows "key\x1ftype\x1fvalue" (one per line) written straight into
// the store's table; opening the store must keep every row that matches its type, drop the
// others, and never crash.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("prefs-fuzz-" + std::to_string(::getpid()) + ".sqlite");
  engine::Log::SetMinLevel(engine::LogLevel::Error);
  std::filesystem::remove(file);
  {
    engine::Prefs create(file);  // the table as the store makes it
    create.SetInt("seed", 1);
    create.Save();
  }
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) __builtin_trap();
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &insert,
                     nullptr);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (size_t start = 0; start < input.size();) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view row = input.substr(start, end - start);
    const size_t a = row.find('\x1f'), b = a == std::string_view::npos ? a : row.find('\x1f', a + 1);
    if (b != std::string_view::npos && insert) {
      const std::string_view key = row.substr(0, a), type = row.substr(a + 1, b - a - 1),
                             value = row.substr(b + 1);
      sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int(insert, 2, type.empty() ? 0 : type[0] - '0');
      // Even bytes of the first value byte store it as text, odd ones as an integer or a blob.
      if (!value.empty() && (value[0] & 1)) {
        if (value[0] & 2)
          sqlite3_bind_blob(insert, 3, value.data(), int(value.size()), SQLITE_TRANSIENT);
        else
          sqlite3_bind_int64(insert, 3, static_cast<sqlite3_int64>(std::hash<std::string_view>{}(value)));
      } else {
        sqlite3_bind_text(insert, 3, value.data(), int(value.size()), SQLITE_TRANSIENT);
      }
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    start = end + 1;
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
  engine::Prefs prefs(file);
  (void)prefs.GetInt("seed");
  (void)prefs.GetFloat("seed");
  (void)prefs.GetString("seed");
  prefs.SetString("after", "ok");
  prefs.Save();
  return 0;
}
