#include "Runtime/Utilities/HashFunctions.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Word.h"
#include <memory>
#include <openssl/evp.h>
#include <vector>

namespace
{
    const size_t kFileReadSize = 262144;

    std::string HexString(const unsigned char* digest, unsigned int length)
    {
        std::string text;
        text.reserve(length * 2);
        for (unsigned int i = 0; i < length; ++i)
            text += FormatString("%02x", digest[i]);
        return text;
    }

    std::string DigestToHexString(const EVP_MD* type, const void* data, size_t length)
    {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int digestLength = 0;
        if (EVP_Digest(data, length, digest, &digestLength, type, nullptr) != 1)
            return std::string();
        return HexString(digest, digestLength);
    }
}

std::string SHA1ToHexString(const void* data, size_t length) { return DigestToHexString(EVP_sha1(), data, length); }

std::string SHA256ToHexString(const void* data, size_t length) { return DigestToHexString(EVP_sha256(), data, length); }

std::string SHA256FileToHexString(const std::string& path)
{
    File file;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (context == nullptr || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
        !file.Open(path, kFileRead, kFileSilent))
        return std::string();
    std::vector<unsigned char> buffer(kFileReadSize);
    int64_t offset = 0;
    for (;;)
    {
        const size_t read = file.Read(offset, buffer.data(), buffer.size());
        if (read == 0)
            break;
        if (EVP_DigestUpdate(context.get(), buffer.data(), read) != 1)
            return std::string();
        offset += int64_t(read);
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &digestLength) != 1)
        return std::string();
    return HexString(digest, digestLength);
}
