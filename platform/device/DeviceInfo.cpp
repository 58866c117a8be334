/*
 * Derives stable identifiers by hashing a label together with a per-machine text, and reads the
 * model, host and system names from the OS. The device, Android and advertising ids all go through
 * DerivedHex, which joins MachineSecret to the label, hashes it with Sha256Hex and leaves the
 * cutting to its callers. The path of the machine id file is shared state behind a mutex.
 */
#include "platform/device/DeviceInfo.h"

#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <sys/utsname.h>
#include <unistd.h>

#include "engine/crypto/CryptoLibrary.h"

namespace platform {
namespace {

std::mutex g_mutex;
std::filesystem::path g_machineIdPath = "/etc/machine-id";

// A file that cannot be opened and an empty first line both give an empty string, so callers need
// one test for their fallback.
std::string ReadFirstLine(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
    line.pop_back();
  return line;
}

// The path is copied under the lock so that no file is read while holding it.
std::string MachineSecret() {
  std::filesystem::path path;
  {
    std::lock_guard lock(g_mutex);
    path = g_machineIdPath;
  }
  std::string id = ReadFirstLine(path);
  if (id.empty()) id = "host:" + DeviceInfo::DeviceName();
  return id;
}

struct MdDeleter {
  void operator()(EVP_MD* md) const { engine::crypto::Crypto()->md_free(md); }
};

std::string Sha256Hex(const std::string& text) {
  const engine::crypto::CryptoApi* api = engine::crypto::Crypto();
  // This test must come before the static below, whose initialiser uses the pointer. The digest is
  // then fetched once and shared by later calls.
  if (api == nullptr) return {};
  static const std::unique_ptr<EVP_MD, MdDeleter> sha256(api->md_fetch(nullptr, "SHA256", nullptr));
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (sha256 == nullptr ||
      api->digest(text.data(), text.size(), digest, &length, sha256.get(), nullptr) != 1) {
    return {};
  }
  static const char* kHex = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High four bits first: byte 0xAF becomes "af", and a 32-byte digest gives 64 digits.
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 15]);
  }
  return out;
}

}  // namespace

void DeviceInfo::SetMachineIdPath(const std::filesystem::path& path) {
  std::lock_guard lock(g_mutex);
  g_machineIdPath = path.empty() ? std::filesystem::path("/etc/machine-id") : path;
}

std::string DeviceInfo::DerivedHex(const std::string& label) {
  return Sha256Hex(label + ":" + MachineSecret());
}

std::string DeviceInfo::UniqueDeviceId() { return DerivedHex("device").substr(0, 40); }

std::string DeviceInfo::AndroidId() { return DerivedHex("android_id").substr(0, 16); }

std::string DeviceInfo::AdvertisingId() {
  std::string h = DerivedHex("gaid");
  // Cutting an empty string at position 8 would throw std::out_of_range. The five groups use the
  // first 32 of the 64 digits.
  if (h.empty()) return {};
  return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" +
         h.substr(20, 12);
}

std::string DeviceInfo::PackageId() { return "com.corvane.trickpuzzle"; }

std::string DeviceInfo::AppVersion() { return TP_APP_VERSION; }

std::string DeviceInfo::DeviceModel() {
  std::string model = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
  return model.empty() ? "Desktop" : model;
}

std::string DeviceInfo::DeviceName() {
  char name[256] = {};
  // Passing one byte less keeps the last zero in place, so even a cut-off name is terminated.
  if (gethostname(name, sizeof(name) - 1) != 0 || name[0] == '\0') return "localhost";
  return name;
}

std::string DeviceInfo::OperatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release;
}

}  // namespace platform
