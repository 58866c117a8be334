#include "engine/net/CurlLibrary.h"

#include <atomic>
#include <dlfcn.h>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kLibrary = "libcurl.so.4";

std::atomic<bool> g_loaded{false};

template <class F>
bool Bind(void* library, const char* name, F& out, std::string& missing) {
  out = reinterpret_cast<F>(dlsym(library, name));
  if (out == nullptr && missing.empty()) missing = name;
  return out != nullptr;
}

const CurlApi* Open() {
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    Log::Error(std::string("HTTP client: cannot open ") + kLibrary + " (" + (why ? why : "unknown reason") +
               "); every request will fail");
    return nullptr;
  }
  static CurlApi api{};
  std::string missing;
  Bind(library, "curl_global_init", api.global_init, missing);
  Bind(library, "curl_easy_init", api.easy_init, missing);
  Bind(library, "curl_easy_setopt", api.easy_setopt, missing);
  Bind(library, "curl_easy_getinfo", api.easy_getinfo, missing);
  Bind(library, "curl_easy_cleanup", api.easy_cleanup, missing);
  Bind(library, "curl_easy_strerror", api.easy_strerror, missing);
  Bind(library, "curl_slist_append", api.slist_append, missing);
  Bind(library, "curl_slist_free_all", api.slist_free_all, missing);
  Bind(library, "curl_multi_init", api.multi_init, missing);
  Bind(library, "curl_multi_cleanup", api.multi_cleanup, missing);
  Bind(library, "curl_multi_add_handle", api.multi_add_handle, missing);
  Bind(library, "curl_multi_remove_handle", api.multi_remove_handle, missing);
  Bind(library, "curl_multi_perform", api.multi_perform, missing);
  Bind(library, "curl_multi_info_read", api.multi_info_read, missing);
  Bind(library, "curl_multi_poll", api.multi_poll, missing);
  if (!missing.empty()) {
    Log::Error(std::string("HTTP client: ") + kLibrary + " has no " + missing + "; every request will fail");
    return nullptr;  // the library stays open: other handles to it may exist
  }
  if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    Log::Error(std::string("HTTP client: ") + kLibrary + " failed to initialise; every request will fail");
    return nullptr;
  }
  g_loaded = true;
  return &api;
}

}  // namespace

const CurlApi* Curl() {
  static std::once_flag once;
  static const CurlApi* api = nullptr;
  std::call_once(once, [] { api = Open(); });
  return api;
}

bool CurlLoaded() {
  return g_loaded;
}

}  // namespace engine
