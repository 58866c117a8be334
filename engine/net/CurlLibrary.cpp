/*
 * Binds libcurl's entry points at run time into one table shared by the whole process. Curl()
 * opens it on first use and hands out the same pointer from then on; a failure is remembered as
 * null and not tried again.
 */
#include "engine/net/CurlLibrary.h"

#include <atomic>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RuntimeLibrary.h"

namespace engine {
namespace {

constexpr const char* kLibrary = "libcurl.so.4";

std::atomic<bool> g_loaded{false};

const CurlApi* Open() {
  RuntimeLibrary library(kLibrary);
  // Static because the returned pointer must outlive this call.
  static CurlApi api{};
  library.Bind("curl_global_init", api.global_init);
  library.Bind("curl_easy_init", api.easy_init);
  library.Bind("curl_easy_setopt", api.easy_setopt);
  library.Bind("curl_easy_getinfo", api.easy_getinfo);
  library.Bind("curl_easy_cleanup", api.easy_cleanup);
  library.Bind("curl_easy_strerror", api.easy_strerror);
  library.Bind("curl_slist_append", api.slist_append);
  library.Bind("curl_slist_free_all", api.slist_free_all);
  library.Bind("curl_multi_init", api.multi_init);
  library.Bind("curl_multi_cleanup", api.multi_cleanup);
  library.Bind("curl_multi_add_handle", api.multi_add_handle);
  library.Bind("curl_multi_remove_handle", api.multi_remove_handle);
  library.Bind("curl_multi_perform", api.multi_perform);
  library.Bind("curl_multi_info_read", api.multi_info_read);
  library.Bind("curl_multi_poll", api.multi_poll);
  // Checked once after all the binds, and before the first call through the table, which needs its
  // pointers filled.
  if (!library.Problem().empty()) {
    Log::Error("HTTP client: " + library.Problem() + "; every request will fail");
    return nullptr;
  }
  if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    Log::Error(std::string("HTTP client: ") + kLibrary + " failed to initialise; every request will fail");
    return nullptr;
  }
  // Set only after global initialisation succeeded. Atomic, since Open() may run on one thread
  // while another asks CurlLoaded().
  g_loaded = true;
  return &api;
}

}  // namespace

const CurlApi* Curl() {
  static const CurlApi* const api = Open();  // once per process, whichever thread asks first
  return api;
}

// Only reads the flag, so asking does not itself open the library.
bool CurlLoaded() {
  return g_loaded;
}

}  // namespace engine
