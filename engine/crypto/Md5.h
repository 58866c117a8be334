#pragma once

#include <string>
#include <string_view>

namespace engine::crypto {

// MD5 of the bytes as 32 lowercase hexadecimal digits. For checksums and ids only, not secrets.
// Empty when the crypto library cannot be opened.
std::string Md5Hex(std::string_view bytes);

}  // namespace engine::crypto
