/*
 * Checks how entry points are looked up in a shared library at run time. Bind fills a typed
 * function pointer or sets it to null, and failures are kept as text for Problem instead of being
 * thrown.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "engine/core/RuntimeLibrary.h"

namespace engine {
namespace {

TEST(RuntimeLibraryTest, BindsEntryPointsAndNamesTheFirstProblem) {
  RuntimeLibrary libc("libc.so.6");
  decltype(&std::strlen) length = nullptr;
  libc.Bind("strlen", length);
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("four"), 4u);
  EXPECT_EQ(libc.Problem(), "");

  void (*missing)() = nullptr;
  void (*alsoMissing)() = nullptr;
  libc.Bind("no_such_entry_point", missing);
  libc.Bind("another_missing_one", alsoMissing);
  EXPECT_EQ(missing, nullptr);
  // The second failed lookup does not replace the first message.
  EXPECT_EQ(libc.Problem(), "libc.so.6 has no no_such_entry_point");

  RuntimeLibrary absent("libabsent-for-tests.so.1");
  // Starts from a valid pointer to show that a failed Bind resets it.
  length = &std::strlen;
  absent.Bind("strlen", length);
  EXPECT_EQ(length, nullptr);
  EXPECT_EQ(absent.Problem().rfind("cannot open libabsent-for-tests.so.1 (", 0), 0u) << absent.Problem();
}

}  // namespace
}  // namespace engine
