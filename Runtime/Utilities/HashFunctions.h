#pragma once
#include <cstddef>
#include <string>

// The SHA-1 digest of the bytes as 40 lower-case hexadecimal characters, in digest order;
// empty if the digest cannot be computed.
std::string SHA1ToHexString(const void* data, size_t length);
