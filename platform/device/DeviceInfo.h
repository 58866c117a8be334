#pragma once
// What the phone would tell about itself, answered on a desktop from the build and the machine.
// Identifiers are derived from /etc/machine-id by SHA-256 with a different label each, so they
// are stable per machine, differ from one another, and never reveal the raw machine id. Without
// the crypto library (opened at the first id asked for) every id is empty.

#include <filesystem>
#include <string>

namespace platform {

class DeviceInfo {
 public:
  // The engine's unique device identifier: 40 lowercase hex digits.
  static std::string UniqueDeviceId();
  // The Android secure setting "android_id": 16 lowercase hex digits.
  static std::string AndroidId();
  // The advertising id, in the 8-4-4-4-12 form.
  static std::string AdvertisingId();

  static std::string PackageId();      // "com.corvane.trickpuzzle"
  static std::string AppVersion();     // the build's version
  static std::string DeviceModel();    // DMI product name, else "Desktop"
  static std::string DeviceName();     // host name
  static std::string OperatingSystem(); // "Linux 6.1.0-..." (uname)

  // The machine id file (tests point it elsewhere; empty path restores /etc/machine-id).
  // When it cannot be read, ids derive from the host name instead.
  static void SetMachineIdPath(const std::filesystem::path& path);

  // SHA-256 of label + ":" + machine id, as lowercase hex.
  static std::string DerivedHex(const std::string& label);
};

}  // namespace platform
