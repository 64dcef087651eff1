#pragma once
#include <cstdint>
#include <string>

// 16 bytes handled as four 32-bit words in memory order.
struct GUID
{
    uint32_t data[4];
};

// Fills guid with 16 new random bytes.
void CreateGUID(GUID& guid);
// 32 lower-case hexadecimal digits: each word in turn, least significant digit first.
std::string GUIDToString(const GUID& guid);
