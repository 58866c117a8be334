#pragma once
// A blocking HTTP client on libcurl for tests. One HttpClient keeps its connection alive
// between calls; use one per thread.

#include <map>
#include <string>
#include <vector>

namespace server::test {

struct HttpResult {
  long status = 0;        // 0 when no answer arrived
  std::string body;
  std::string error;      // transport error text when status is 0
  std::map<std::string, std::string> headers;  // names lower-cased
};

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // `headers` are full lines such as "Content-Type: application/json".
  HttpResult Request(const std::string& method, const std::string& url, const std::string& body = "",
                     const std::vector<std::string>& headers = {}, long timeoutSeconds = 30);
  HttpResult Get(const std::string& url) { return Request("GET", url); }
  HttpResult Post(const std::string& url, const std::string& body, const std::vector<std::string>& headers = {}) {
    return Request("POST", url, body, headers);
  }

  // Trusts the certificates in this PEM file (instead of the system's) for https.
  void SetCaFile(std::string path) { _caFile = std::move(path); }

 private:
  void* _curl;
  std::string _caFile;
};

}  // namespace server::test
