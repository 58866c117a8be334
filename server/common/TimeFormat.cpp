/*
 * Converts between microseconds since 1970 and UTC text without consulting the local time zone.
 * Formatting splits the count into seconds and a fraction and lets gmtime_r find the date. Parsing
 * tries plain Unix seconds first, then a date with an optional time, and computes the day number
 * itself. The small readers share a position that each moves past what it accepted, so the caller
 * can check what follows or demand the end of the text.
 */
#include "server/common/TimeFormat.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace server {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last. 1970-01-01 becomes year 1969, era
  // 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives 0.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted to round down: year -1 belongs
  // to era -1 with yoe 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool ReadDigits(std::string_view text, size_t& pos, size_t count, int64_t& out) {
  if (pos + count > text.size()) return false;
  out = 0;
  for (size_t i = 0; i < count; ++i) {
    char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  pos += count;
  return true;
}

// Reads ".ddd" as microseconds; digits past the sixth are ignored.
bool ReadFraction(std::string_view text, size_t& pos, int64_t& micros) {
  micros = 0;
  // A missing fraction is valid and counts as zero, whereas a dot without digits fails at the end.
  if (pos >= text.size() || text[pos] != '.') return true;
  ++pos;
  size_t digits = 0;
  int64_t scale = 100000;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    if (digits < 6) {
      // The first digit is worth 100000 microseconds, so ".5" gives 500000 and ".1234567" gives
      // 123456.
      micros += (text[pos] - '0') * scale;
      scale /= 10;
    }
    ++digits;
    ++pos;
  }
  return digits > 0;
}

}  // namespace

int64_t NowUnixMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::string FormatIsoUtc(int64_t unixMicros) {
  int64_t secs = unixMicros / 1000000;
  int64_t micros = unixMicros % 1000000;
  // The remainder of a negative count is negative too. For -1 this yields 999999 microseconds of
  // second -1, printed as 1969-12-31T23:59:59.999999Z.
  if (micros < 0) {
    micros += 1000000;
    secs -= 1;
  }
  std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%06lldZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<long long>(micros));
  return buf;
}

std::optional<int64_t> ParseTimeToMicros(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // Unix seconds: digits with an optional fraction and nothing else.
  {
    size_t pos = 0;
    int64_t secs = 0;
    size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 15) {
      secs = secs * 10 + (text[pos] - '0');
      ++pos;
    }
    // "2026" alone is taken as seconds, while "2026-12-23" stops at the dash and falls through to
    // the date form.
    if (pos > start && (pos == text.size() || text[pos] == '.')) {
      int64_t micros = 0;
      if (ReadFraction(text, pos, micros) && pos == text.size()) return secs * 1000000 + micros;
      return std::nullopt;
    }
  }
  size_t pos = 0;
  int64_t year, month, day, hour = 0, minute = 0, second = 0, micros = 0;
  if (!ReadDigits(text, pos, 4, year) || pos >= text.size() || text[pos++] != '-') return std::nullopt;
  if (!ReadDigits(text, pos, 2, month) || pos >= text.size() || text[pos++] != '-') return std::nullopt;
  if (!ReadDigits(text, pos, 2, day)) return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  if (pos < text.size()) {
    if (text[pos] != 'T' && text[pos] != ' ') return std::nullopt;
    ++pos;
    if (!ReadDigits(text, pos, 2, hour) || pos >= text.size() || text[pos++] != ':') return std::nullopt;
    if (!ReadDigits(text, pos, 2, minute)) return std::nullopt;
    if (pos < text.size() && text[pos] == ':') {
      ++pos;
      if (!ReadDigits(text, pos, 2, second)) return std::nullopt;
      if (!ReadFraction(text, pos, micros)) return std::nullopt;
    }
    // Second 60 admits a leap second; the sum below carries it, so 23:59:60 equals midnight of the
    // next day.
    if (hour > 23 || minute > 59 || second > 60) return std::nullopt;
    std::string_view zone = text.substr(pos);
    if (!(zone.empty() || zone == "Z" || zone == "+00:00" || zone == "+0000")) return std::nullopt;
  }
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  // 1970-01-02T01:01:01.5 is day 1: ((24 + 1) * 60 + 1) * 60 = 90060 seconds, plus 1.5, giving
  // 90061500000.
  return ((days * 24 + hour) * 60 + minute) * 60 * 1000000 + second * 1000000 + micros;
}

}  // namespace server
