#pragma once

#include <string>
#include <string_view>

namespace engine::crypto {

// MD5 of the bytes as 32 lowercase hexadecimal digits. For checksums and ids only, not secrets.
std::string Md5Hex(std::string_view bytes);

}  // namespace engine::crypto
