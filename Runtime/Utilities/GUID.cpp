#include "Runtime/Utilities/GUID.h"
#include <cstring>
#include <uuid/uuid.h>

void CreateGUID(GUID& guid)
{
    uuid_t bytes;
    uuid_generate_random(bytes);
    static_assert(sizeof(bytes) == sizeof(guid.data));
    memcpy(guid.data, bytes, sizeof(guid.data));
}

std::string GUIDToString(const GUID& guid)
{
    static const char kHexDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (int word = 0; word < 4; ++word)
        for (int digit = 0; digit < 8; ++digit)
            text[word * 8 + digit] = kHexDigits[(guid.data[word] >> (digit * 4)) & 0xF];
    return text;
}
