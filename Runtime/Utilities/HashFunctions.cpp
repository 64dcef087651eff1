#include "Runtime/Utilities/HashFunctions.h"
#include "Runtime/Utilities/Word.h"
#include <openssl/evp.h>

std::string SHA1ToHexString(const void* data, size_t length)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_Digest(data, length, digest, &digestLength, EVP_sha1(), nullptr) != 1)
        return std::string();
    std::string text;
    text.reserve(digestLength * 2);
    for (unsigned int i = 0; i < digestLength; ++i)
        text += FormatString("%02x", digest[i]);
    return text;
}
