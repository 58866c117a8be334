/*
 * Checks the preference store through its public calls: typed reads with defaults, saving,
 * deleting, failed saves, unreadable or unopenable files, and independence from the process
 * locale. The pattern shared by the file tests is to change values through one Prefs, call Save,
 * let that object go out of scope, then open a second Prefs on the same path and read back what
 * reached the disk. Other tests cover the float text conversion and the process-wide shared store.
 * Stderr logging is switched off while store tests run, and expected error lines are inspected
 * through LogCapture.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <clocale>
#include <cmath>
#include <fstream>
#include <limits>
#include <locale>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/prefs/FloatText.h"
#include "tests/engine/files/TempFolder.h"

namespace engine {
namespace {

using test::TempFolder;

// Binary mode keeps the bytes untranslated, so database files can be compared exactly. A file that
// can't be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Truncating matters when the path already holds a longer file, whose tail would otherwise stay
// behind the new content.
void WriteAll(const std::filesystem::path& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// GoogleTest builds a new fixture for each test, so each one gets its own folder member. File()
// gives the same path throughout a test, which is what makes a second Prefs on it a reopen.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetStderrEnabled(false); }
  void TearDown() override { Log::SetStderrEnabled(true); }
  std::filesystem::path File() const { return _folder / "prefs.db"; }
  TempFolder _folder;
};

const std::string kAwkwardKey = "a'; DROP TABLE prefs; --";
// The explicit length carries the text past its embedded NUL. Built from the bare literal, the
// string would end after the five bytes of the accented word, and a store that cuts at NUL would
// go unnoticed.
const std::string kBinaryText = std::string("caf\xc3\xa9\0tail", 9);

// Must stay in step with ExpectTypedValues, which holds the expected result for these keys.
// "retyped" is written as a string and then as an int, so the later write has to replace the type
// as well as the value.
void FillTypedValues(Prefs& prefs) {
  prefs.SetInt("int", 42);
  prefs.SetInt("intMin", std::numeric_limits<int>::min());
  prefs.SetInt("intMax", std::numeric_limits<int>::max());
  prefs.SetFloat("float", 1.5f);
  prefs.SetFloat("tenth", 0.1f);
  prefs.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
  prefs.SetFloat("huge", -std::numeric_limits<float>::max());
  prefs.SetFloat("infinite", std::numeric_limits<float>::infinity());
  prefs.SetString("text", kBinaryText);
  prefs.SetString("empty", "");
  prefs.SetString(kAwkwardKey, "still a value");
  prefs.SetString("retyped", "was text");
  prefs.SetInt("retyped", 7);
}

// Every read of every type from every kind of key; runs on the live store and on a reopened one.
void ExpectTypedValues(const Prefs& prefs) {
  // For a key that holds an int, the default differs from the expected value, so a read that
  // wrongly falls back is caught: "int" must give 42, not -1.
  struct IntCase { const char* key; int def; int expected; };
  for (const IntCase& c : std::initializer_list<IntCase>{
           {"int", -1, 42},
           {"intMin", 0, std::numeric_limits<int>::min()},
           {"intMax", 0, std::numeric_limits<int>::max()},
           {"retyped", 0, 7},
           {"float", -1, -1},     // a float read as int gives the default
           {"text", -2, -2},      // so does a string
           {"missing", -3, -3},
       }) {
    EXPECT_EQ(prefs.GetInt(c.key, c.def), c.expected) << c.key;
  }
  // Compared without tolerance: 0.1f, the smallest denormal and the largest magnitude must come
  // back as the same float, even through the file.
  struct FloatCase { const char* key; float def; float expected; };
  for (const FloatCase& c : std::initializer_list<FloatCase>{
           {"float", 0.0f, 1.5f},
           {"tenth", 0.0f, 0.1f},
           {"tiny", 0.0f, std::numeric_limits<float>::denorm_min()},
           {"huge", 0.0f, -std::numeric_limits<float>::max()},
           {"infinite", 0.0f, std::numeric_limits<float>::infinity()},
           {"int", 2.5f, 2.5f},
           {"empty", 3.5f, 3.5f},
           {"missing", 4.5f, 4.5f},
       }) {
    EXPECT_EQ(prefs.GetFloat(c.key, c.def), c.expected) << c.key;
  }
  // Fields are std::string rather than const char* so that the expected binary text keeps its
  // length and the bytes after its NUL.
  struct StringCase { std::string key; std::string def; std::string expected; };
  for (const StringCase& c : std::initializer_list<StringCase>{
           {"text", "d", kBinaryText},
           {"empty", "d", ""},
           {kAwkwardKey, "d", "still a value"},
           {"retyped", "d", "d"},
           {"int", "d", "d"},
           {"float", "d", "d"},
           {"missing", "d", "d"},
       }) {
    EXPECT_EQ(prefs.GetString(c.key, c.def), c.expected) << c.key;
  }
  // An empty string counts as a stored value: the key exists, and the read above gives "" rather
  // than the default "d".
  EXPECT_TRUE(prefs.HasKey("empty"));
  EXPECT_TRUE(prefs.HasKey(kAwkwardKey));
  EXPECT_FALSE(prefs.HasKey("missing"));
  EXPECT_EQ(prefs.GetInt("missing"), 0);
  EXPECT_EQ(prefs.GetString("missing"), "");
}

TEST_F(PrefsTest, TypedValuesAndDefaultsBeforeAndAfterReopen) {
  {
    Prefs prefs(File());
    ASSERT_TRUE(prefs.IsPersistent());
    FillTypedValues(prefs);
    // Kept out of the shared helpers because NaN is unequal to itself, so their equality checks
    // would fail on a correct value.
    prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ExpectTypedValues(prefs);
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.HasUnsavedChanges());
  }
  Prefs reopened(File());
  ExpectTypedValues(reopened);
  // The default is an ordinary number, so a lost key would return 1 and fail here.
  EXPECT_TRUE(std::isnan(reopened.GetFloat("nan", 1.0f)));
}

TEST_F(PrefsTest, UnsavedChangesAreLostOnReopen) {
  {
    Prefs prefs(File());
    prefs.SetInt("kept", 1);
    prefs.SetString("doomed", "saved");
    ASSERT_TRUE(prefs.Save());
    // From here nothing is saved. The scope ends with an overwrite, a new key and a deletion
    // pending, and closing the store must not write them: the reopened one still sees 1, no
    // "fresh", and "saved".
    prefs.SetInt("kept", 2);
    prefs.SetInt("fresh", 3);
    prefs.DeleteKey("doomed");
    EXPECT_EQ(prefs.GetInt("kept"), 2);
  }
  Prefs reopened(File());
  EXPECT_EQ(reopened.GetInt("kept"), 1);
  EXPECT_FALSE(reopened.HasKey("fresh"));
  EXPECT_EQ(reopened.GetString("doomed"), "saved");
  EXPECT_FALSE(reopened.HasUnsavedChanges());
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllReachTheFile) {
  {
    Prefs prefs(File());
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.SetInt("c", 3);
    ASSERT_TRUE(prefs.Save());
    prefs.DeleteKey("a");
    // Deleting a key that was never stored must not make the following save fail.
    prefs.DeleteKey("never-there");
    ASSERT_TRUE(prefs.Save());
  }
  {
    Prefs prefs(File());
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(prefs.GetInt("b"), 2);
    // Clears "b" and also "c", which this session never mentions by name. The clear has to reach
    // the file before the later set; applied in the other order it would wipe "after" too.
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("b"));
    prefs.SetInt("after", 9);  // set after the clear, in the same save
    ASSERT_TRUE(prefs.Save());
  }
  Prefs prefs(File());
  EXPECT_FALSE(prefs.HasKey("b"));
  EXPECT_FALSE(prefs.HasKey("c"));
  EXPECT_EQ(prefs.GetInt("after"), 9);
}

TEST_F(PrefsTest, FailedSaveKeepsChangesForTheNextSave) {
  Prefs prefs(File());
  prefs.SetInt("level", 1);
  ASSERT_TRUE(prefs.Save());
  // Leaves three kinds of pending work: an overwrite, a clear that cancels it, and a set that
  // follows the clear. The file still holds level 1.
  prefs.SetInt("level", 2);
  prefs.DeleteAll();
  prefs.SetString("after", "clear");
  {
    // Another connection holding the write lock makes the save fail.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture capture;
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(capture.Contains(File().string()));
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  }
  // No value is set again before this retry, so it can only succeed with what the failed save
  // kept. Had the clear been dropped, "level" would still be 1 in the file; had the set been
  // dropped, "after" would be missing.
  ASSERT_TRUE(prefs.Save());
  Prefs reopened(File());
  EXPECT_FALSE(reopened.HasKey("level"));
  EXPECT_EQ(reopened.GetString("after"), "clear");
}

TEST_F(PrefsTest, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
  std::string validDatabase;
  {
    Prefs prefs(_folder / "source.db");
    prefs.SetString("k", std::string(5000, 'x'));
    ASSERT_TRUE(prefs.Save());
  }
  validDatabase = ReadAll(_folder / "source.db");
  ASSERT_GT(validDatabase.size(), 4096u);
  std::string garbledHeader = validDatabase;
  // An SQLite header is 100 bytes long and starts with a 16-byte signature. Overwriting bytes 16
  // to 99 leaves the signature intact, so a check of the signature alone would accept this file.
  for (size_t i = 16; i < 100; ++i) garbledHeader[i] = static_cast<char>(0xA5);

  const std::vector<std::pair<std::string, std::string>> cases = {
      {"text", "this is not a database, it is a note\n"},
      {"header only", validDatabase.substr(0, 16) + std::string(200, '\x01')},
      {"garbled header", garbledHeader},
  };
  int expectedSuffix = 0;
  for (const auto& [label, content] : cases) {
    SCOPED_TRACE(label);
    WriteAll(File(), content);
    // The rounds share one folder and earlier copies stay there, so the second bad file must
    // become ".corrupt-2" instead of replacing ".corrupt-1".
    ++expectedSuffix;
    std::filesystem::path aside = File();
    aside += ".corrupt-" + std::to_string(expectedSuffix);
    LogCapture capture;
    {
      Prefs prefs(File());
      EXPECT_TRUE(prefs.IsPersistent());
      EXPECT_FALSE(prefs.HasKey("k"));
      prefs.SetInt("fresh", expectedSuffix);
      EXPECT_TRUE(prefs.Save());
    }
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(ReadAll(aside), content);
    bool named = false;
    for (const LogRecord& r : capture.Records()) {
      // The trailing space matters: the original path is a prefix of the moved file's path, so
      // without it a message naming only the moved file would match both searches.
      named |= r.level == LogLevel::Error && r.message.find(File().string() + " ") != std::string::npos &&
               r.message.find(aside.string()) != std::string::npos;
    }
    EXPECT_TRUE(named) << "no error line naming " << File() << " and " << aside;
    Prefs reopened(File());
    EXPECT_EQ(reopened.GetInt("fresh"), expectedSuffix);
  }
}

TEST_F(PrefsTest, UnopenablePathKeepsValuesInMemoryAndSaysSo) {
  std::filesystem::create_directory(File());  // a folder where the file should be
  LogCapture capture;
  Prefs prefs(File());
  EXPECT_FALSE(prefs.IsPersistent());
  EXPECT_TRUE(capture.Contains(File().string()));
  prefs.SetInt("a", 5);
  EXPECT_EQ(prefs.GetInt("a"), 5);
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(prefs.HasUnsavedChanges());
  EXPECT_TRUE(std::filesystem::is_directory(File()));  // never moved aside: it is not ours to judge

  // An empty path gives a store with no file behind it: values can be read back, yet Save reports
  // false.
  Prefs memoryOnly{std::filesystem::path{}};
  memoryOnly.SetString("s", "v");
  EXPECT_FALSE(memoryOnly.Save());
  EXPECT_EQ(memoryOnly.GetString("s"), "v");
}

// Switches the C locale (and the C++ global one) to a decimal-comma locale for one scope. When
// the system has none installed, one is compiled into a temporary folder from the i18n sources.
class CommaLocale {
 public:
  CommaLocale() {
    // A null locale argument only queries. The name is copied because later setlocale calls may
    // overwrite the returned buffer.
    _previousC = std::setlocale(LC_ALL, nullptr);
    _cSwitched = TryInstalled() || TryCompiled();
    // The new std::locale owns the facet and deletes it with its last copy, so there is no
    // matching delete.
    _previousCpp = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  }
  ~CommaLocale() {
    std::setlocale(LC_ALL, _previousC.c_str());
    std::locale::global(_previousCpp);
    // Unsetting restores the earlier state, since TryCompiled gives up when LOCPATH already
    // exists.
    if (_setLocPath) unsetenv("LOCPATH");
  }
  bool CLocaleSwitched() const { return _cSwitched; }

 private:
  struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  static bool TryInstalled() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      // A null result means the locale is not installed and leaves the current one unchanged, so
      // the loop can simply try the next spelling.
      if (std::setlocale(LC_NUMERIC, name) != nullptr) return true;
    }
    return false;
  }
  bool TryCompiled() {
    if (getenv("LOCPATH") != nullptr || !std::filesystem::exists("/usr/share/i18n/locales/de_DE")) return false;
    std::string command = "localedef -i de_DE -f UTF-8 '" + (_folder / "de_DE.utf8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    // Has to come before setlocale, which searches this folder only once the variable is set. The
    // flag is raised at once so that the destructor cleans up even if the switch then fails.
    setenv("LOCPATH", _folder.Path().c_str(), 1);
    _setLocPath = true;
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  }
  test::TempFolder _folder;
  std::string _previousC;
  std::locale _previousCpp;
  bool _cSwitched = false;
  bool _setLocPath = false;
};

TEST_F(PrefsTest, NumbersIgnoreTheProcessLocale) {
  {
    // Saved before the locale changes, so the read further down crosses from one locale to the
    // other.
    Prefs prefs(File());
    prefs.SetFloat("savedKeyNum", 1.5f);
    ASSERT_TRUE(prefs.Save());
  }
  CommaLocale comma;
  if (comma.CLocaleSwitched()) {
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    ASSERT_STREQ(printed, "1,5") << "the comma locale did not take";
  }
  {
    Prefs prefs(File());
    EXPECT_EQ(prefs.GetFloat("savedKeyNum"), 1.5f);
    prefs.SetFloat("written", 2.25f);
    prefs.SetString("asText", FormatFloat(3.5f));
    ASSERT_TRUE(prefs.Save());
  }
  Prefs prefs(File());
  EXPECT_EQ(prefs.GetFloat("written"), 2.25f);
  EXPECT_EQ(prefs.GetString("asText"), "3.5");
  EXPECT_EQ(ParseFloat(prefs.GetString("asText")), 3.5f);
  // Skipping returns from the test, so it comes last, after the checks that the C++ locale alone
  // can exercise.
  if (!comma.CLocaleSwitched()) GTEST_SKIP() << "no decimal-comma C locale installed; C++ locale checked only";
}

TEST(FloatText, FormatsShortestAndParsesWithoutTheLocale) {
  EXPECT_EQ(FormatFloat(1.5f), "1.5");
  EXPECT_EQ(FormatFloat(0.1f), "0.1");
  EXPECT_EQ(FormatFloat(-3.0f), "-3");
  for (float v : {0.1f, 1.0f / 3.0f, 123456.789f, -1e-30f, std::numeric_limits<float>::max()}) {
    EXPECT_EQ(ParseFloat(FormatFloat(v)), v) << FormatFloat(v);
  }
  // Expected results with the point only, and with a decimal comma accepted too.
  struct Case { const char* text; std::optional<float> point; std::optional<float> pointOrComma; };
  const std::optional<float> none;
  // A comma is only ever a decimal mark, never a thousands separator: "1,000.5" is refused in both
  // modes. "1e999" overflows and gives no value, whereas the text "inf" is accepted as infinity.
  for (const Case& c : std::initializer_list<Case>{
           {"1.5", 1.5f, 1.5f}, {"1,5", none, 1.5f}, {" 2.25 ", 2.25f, 2.25f}, {"+4", 4.0f, 4.0f},
           {"-0,5", none, -0.5f}, {"1e3", 1000.0f, 1000.0f}, {"inf", std::numeric_limits<float>::infinity(),
           std::numeric_limits<float>::infinity()}, {"1.5.0", none, none}, {"1,5,0", none, none},
           {"1,000.5", none, none}, {"", none, none}, {"  ", none, none}, {"abc", none, none},
           {"1.5x", none, none}, {"1e999", none, none}, {"++1", none, none},
       }) {
    EXPECT_EQ(ParseFloat(c.text), c.point) << '"' << c.text << '"';
    EXPECT_EQ(ParseFloat(c.text, DecimalSeparator::PointOrComma), c.pointOrComma) << '"' << c.text << '"';
  }
}

TEST(PrefsShared, FallsBackToMemoryUntilSet) {
  Log::SetStderrEnabled(false);
  // Clears the pointer first, so the result doesn't depend on what ran earlier in the process.
  Prefs::SetShared(nullptr);
  Prefs& fallback = Prefs::Shared();
  EXPECT_FALSE(fallback.IsPersistent());
  Prefs mine{std::filesystem::path{}};
  Prefs::SetShared(&mine);
  EXPECT_EQ(&Prefs::Shared(), &mine);
  // The shared pointer must be cleared before "mine", a local, is destroyed, or later users would
  // reach a dead object.
  Prefs::SetShared(nullptr);
  Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace engine
