#pragma once
#include "Runtime/Utilities/dynamic_array.h"
#include <cstdint>
#include <string>

// UTF-8 text as the UTF-16 units text layout works in: characters above U+FFFF become surrogate
// pairs. A malformed sequence (a stray continuation byte, an over-long or surrogate encoding, a value
// above U+10FFFF, a sequence cut short by the next lead byte or by the end) becomes one U+FFFD for its
// longest valid beginning, and the conversion goes on after it; nothing past the input is read. False
// when anything was replaced.
bool ConvertUTF8toUTF16(const std::string& utf8, dynamic_array<uint16_t>& utf16);
