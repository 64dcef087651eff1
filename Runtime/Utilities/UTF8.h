#pragma once
#include "Runtime/Utilities/dynamic_array.h"
#include <cstdint>
#include <string>

// UTF-8 text as the UTF-16 units text layout works in: characters above U+FFFF become surrogate
// pairs. An illegal sequence (a stray continuation byte, an over-long or surrogate encoding, a value
// above U+10FFFF, a sequence broken by a byte that cannot continue it) gives false and an empty
// result. Text that ends inside a sequence is not illegal: the units of the sequences before it are
// the result, and true. Nothing past the input is read.
bool ConvertUTF8toUTF16(const std::string& utf8, dynamic_array<uint16_t>& utf16);
