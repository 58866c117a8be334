/*
 * Checks how the folder for saved data is chosen, created and used. The path comes from an
 * explicit argument or, without one, from the environment, and opening it yields either a usable
 * folder or an error that names the path. Reads, writes and removals then take names relative to
 * that folder, and names that point outside it are refused. The environment is shared by the whole
 * process, so changes to it are scoped and undone.
 */
#include "engine/files/DataFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/files/FileIO.h"
#include "tests/engine/files/TempFolder.h"

namespace engine {
namespace {

using test::TempFolder;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  // The old value is copied because the pointer from getenv may not survive setenv. The name is
  // kept only as a pointer, so it must outlive the object; the tests pass literals.
  ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = getenv(name)) _old = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // An empty optional means the variable was not set at all, which differs from being set to an
    // empty string, so the two are restored differently.
    if (_old) {
      setenv(_name, _old->c_str(), 1);
    } else {
      unsetenv(_name);
    }
  }

 private:
  const char* _name;
  std::optional<std::string> _old;
};

TEST(DataFolder, DefaultFollowsXdgDataHomeThenHome) {
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(DataFolder::DefaultPath(), std::filesystem::path("/xdg/data/trickpuzzle"));
    EXPECT_EQ(DataFolder::DefaultPath("other"), std::filesystem::path("/xdg/data/other"));
  }
  {
    // A relative XDG_DATA_HOME counts as not set, and the path under HOME is used instead.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(DataFolder::DefaultPath(), std::filesystem::path("/home/player/.local/share/trickpuzzle"));
  }
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", "/home/player");
  EXPECT_EQ(DataFolder::DefaultPath(), std::filesystem::path("/home/player/.local/share/trickpuzzle"));
}

TEST(DataFolder, OpenCreatesTheFolderFromOverrideOrDefault) {
  TempFolder temp;
  // Neither "given" nor "nested" exists yet, so the missing parents must be created too.
  auto overridden = DataFolder::Open(temp / "given" / "nested");
  ASSERT_TRUE(overridden.ok()) << overridden.error();
  EXPECT_EQ(overridden->Path(), temp / "given" / "nested");
  EXPECT_TRUE(std::filesystem::is_directory(temp / "given" / "nested"));

  // The temporary path behind c_str() lives until the constructor returns, and setenv has copied
  // the text by then.
  ScopedEnv xdg("XDG_DATA_HOME", (temp / "xdg").c_str());
  auto byDefault = DataFolder::Open();
  ASSERT_TRUE(byDefault.ok()) << byDefault.error();
  EXPECT_EQ(byDefault->Path(), temp / "xdg" / "trickpuzzle");
  EXPECT_TRUE(std::filesystem::is_directory(temp / "xdg" / "trickpuzzle"));
  // The write probe leaves nothing behind.
  EXPECT_TRUE(std::filesystem::is_empty(temp / "xdg" / "trickpuzzle"));
}

TEST(DataFolder, UnusableFolderIsAnErrorNamingThePath) {
  TempFolder temp;
  ASSERT_TRUE(WriteFileAtomic(temp / "plain-file", "x").ok());
  struct Case { std::filesystem::path dir; std::string reason; };
  std::vector<Case> cases = {
      {temp / "plain-file" / "sub", "cannot be created"},
      {temp / "plain-file", "is not a folder"},
      {"/proc/self", "is not writable"},  // exists, but no file can be made in it, even by root
  };
  // Root is not held back by permission bits, so mode 0500 would not make the folder unwritable
  // for it.
  if (geteuid() != 0) {
    std::filesystem::create_directory(temp / "locked");
    chmod((temp / "locked").c_str(), 0500);
    cases.push_back({temp / "locked", "is not writable"});
  }
  for (const Case& c : cases) {
    auto result = DataFolder::Open(c.dir);
    ASSERT_FALSE(result.ok()) << c.dir;
    EXPECT_NE(result.error().find("Data folder " + c.dir.string() + " " + c.reason), std::string::npos)
        << result.error();
    EXPECT_NE(result.error().find("--data-dir"), std::string::npos) << result.error();
  }
  // Gives the owner write permission back before the temporary folder is removed. Under root the
  // folder was never made and the call merely fails.
  chmod((temp / "locked").c_str(), 0700);
}

TEST(DataFolder, ReadsWritesAndRemovesByRelativeName) {
  TempFolder temp;
  auto folder = DataFolder::Open(temp.Path());
  ASSERT_TRUE(folder.ok()) << folder.error();
  EXPECT_FALSE(folder->Exists("rdm_config.dat"));
  auto missing = folder->ReadText("rdm_config.dat");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find((temp / "rdm_config.dat").string()), std::string::npos) << missing.error();

  // The explicit length of 15 keeps the zero byte and what follows it; without it the string would
  // end after "bin". Line ends and the 0xff byte must come back unchanged as well.
  const std::string bytes("line1\r\nbin\0ary\xff", 15);
  ASSERT_TRUE(folder->WriteText("rdm_config.dat", bytes).ok());
  // The subfolder "orders" does not exist yet, so writing has to create it.
  ASSERT_TRUE(folder->WriteText("orders/open.json", "[]").ok());
  EXPECT_EQ(folder->ReadText("rdm_config.dat").value(), bytes);
  // A leading "./" and a doubled slash still lead to the same file.
  EXPECT_EQ(folder->ReadText("./orders//open.json").value(), "[]");
  ASSERT_TRUE(folder->WriteText("rdm_config.dat", "").ok());
  // An empty file reads as a success with empty text, unlike the missing file above.
  EXPECT_EQ(folder->ReadText("rdm_config.dat").value(), "");

  EXPECT_TRUE(folder->Remove("rdm_config.dat").ok());
  // Removing a file that is already gone counts as success.
  EXPECT_TRUE(folder->Remove("rdm_config.dat").ok());
  EXPECT_FALSE(folder->Exists("rdm_config.dat"));
}

TEST(DataFolder, NamesCannotLeaveTheFolder) {
  TempFolder temp;
  auto folder = DataFolder::Open(temp / "data");
  ASSERT_TRUE(folder.ok());
  ASSERT_TRUE(WriteFileAtomic(temp / "outside.txt", "secret").ok());
  // "a/.." and "." stay inside but name the folder itself, which is not a file name either. The
  // last entry needs its length of 3, since as a C string it would be cut to the harmless name
  // "a".
  for (const std::string& name : std::vector<std::string>{"../outside.txt", "/etc/passwd", "a/../../outside.txt", "a/..", "..", "", ".",
                           std::string("a\0b", 3)}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(folder->Resolve(name).ok());
    auto read = folder->ReadText(name);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("data folder " + folder->Path().string()), std::string::npos) << read.error();
    EXPECT_FALSE(folder->WriteText(name, "overwritten").ok());
    EXPECT_FALSE(folder->Remove(name).ok());
  }
  // Proves that the refused writes and removals did not touch the file one level up.
  EXPECT_EQ(ReadTextFile(temp / "outside.txt").value(), "secret");
  // Dots inside a name are only dots.
  EXPECT_TRUE(folder->Resolve("..hidden").ok());
  // Only a path part that is exactly ".." climbs, so dots within a longer part are allowed.
  EXPECT_TRUE(folder->Resolve("a..b/c").ok());
}

}  // namespace
}  // namespace engine
