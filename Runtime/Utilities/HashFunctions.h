#pragma once
#include <cstddef>
#include <string>

// Digests as lower-case hexadecimal characters, in digest order; empty if the digest cannot be
// computed.
// SHA-1: 40 characters.
std::string SHA1ToHexString(const void* data, size_t length);
// SHA-256: 64 characters.
std::string SHA256ToHexString(const void* data, size_t length);
// SHA-256 of a whole file, read in pieces; empty when the file cannot be read.
std::string SHA256FileToHexString(const std::string& path);
