#pragma once
// libcurl, opened the first time a request needs it instead of linked into the program: the
// library brings some thirty more (TLS, Kerberos, LDAP, SSH, ...) whose loading and relocation
// would otherwise cost every start of the game, long before anything is sent.
//
// The entry points keep libcurl's own signatures (checked against its header at compile time).

#include <curl/curl.h>

namespace engine {

struct CurlApi {
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_multi_poll) multi_poll;
};

// Opens libcurl and runs its global initialisation once per process (any thread). Null when the
// library or one of its entry points is missing; the reason is logged once.
const CurlApi* Curl();

// Whether Curl() has opened the library in this process (for checks of when it happens).
bool CurlLoaded();

}  // namespace engine
