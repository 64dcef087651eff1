#include "services/quellonCircle/PublisherCodecs.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <openssl/evp.h>

namespace quellon
{
    namespace
    {
        const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

        int DigitValue(char c)
        {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        }

        struct CipherFree
        {
            void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
        };

        std::optional<Bytes> Crypt(bool encrypt, const Bytes& key, const Bytes& iv, const uint8_t* input, size_t length,
                                   bool padding)
        {
            const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_cbc()
                                       : key.size() == 32 ? EVP_aes_256_cbc()
                                                          : nullptr;
            if (cipher == nullptr || iv.size() != 16 || length > size_t(INT32_MAX) - 32)
                return std::nullopt;
            std::unique_ptr<EVP_CIPHER_CTX, CipherFree> context(EVP_CIPHER_CTX_new());
            if (!context ||
                EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
                return std::nullopt;
            EVP_CIPHER_CTX_set_padding(context.get(), padding ? 1 : 0);
            Bytes output(length + 32);
            int written = 0, last = 0;
            if (EVP_CipherUpdate(context.get(), output.data(), &written, input, int(length)) != 1 ||
                EVP_CipherFinal_ex(context.get(), output.data() + written, &last) != 1)
                return std::nullopt;
            output.resize(size_t(written + last));
            return output;
        }
    }

    std::string Base64Encode(const std::string& bytes)
    {
        std::string text;
        text.reserve((bytes.size() + 2) / 3 * 4);
        for (size_t i = 0; i < bytes.size(); i += 3)
        {
            const size_t n = std::min<size_t>(3, bytes.size() - i);
            uint32_t group = uint32_t(uint8_t(bytes[i])) << 16;
            if (n > 1)
                group |= uint32_t(uint8_t(bytes[i + 1])) << 8;
            if (n > 2)
                group |= uint8_t(bytes[i + 2]);
            text += kAlphabet[(group >> 18) & 63];
            text += kAlphabet[(group >> 12) & 63];
            text += n > 1 ? kAlphabet[(group >> 6) & 63] : '=';
            text += n > 2 ? kAlphabet[group & 63] : '=';
        }
        return text;
    }

    std::optional<std::string> Base64Decode(const std::string& text)
    {
        if (text.size() % 4 != 0)
            return std::nullopt;
        std::string bytes;
        bytes.reserve(text.size() / 4 * 3);
        for (size_t i = 0; i < text.size(); i += 4)
        {
            uint32_t group = 0;
            int padding = 0;
            for (size_t j = 0; j < 4; ++j)
            {
                const char c = text[i + j];
                const char* at = c != 0 ? std::strchr(kAlphabet, c) : nullptr;
                // Padding only at the end of the last group.
                if (c == '=' && i + 4 == text.size() && j >= 2 && (j == 3 || text[i + 3] == '='))
                {
                    ++padding;
                    group <<= 6;
                    continue;
                }
                if (at == nullptr || padding > 0)
                    return std::nullopt;
                group = (group << 6) | uint32_t(at - kAlphabet);
            }
            bytes += char((group >> 16) & 0xFF);
            if (padding < 2)
                bytes += char((group >> 8) & 0xFF);
            if (padding < 1)
                bytes += char(group & 0xFF);
        }
        return bytes;
    }

    std::string HexText(const uint8_t* bytes, size_t length)
    {
        static const char kDigits[] = "0123456789abcdef";
        std::string text;
        text.reserve(length * 2);
        for (size_t i = 0; i < length; ++i)
        {
            text += kDigits[bytes[i] >> 4];
            text += kDigits[bytes[i] & 15];
        }
        return text;
    }

    Bytes HexBytes(const std::string& text)
    {
        Bytes bytes;
        bytes.reserve(text.size() / 2);
        for (size_t i = 0; i + 1 < text.size(); i += 2)
        {
            const int high = DigitValue(text[i]), low = DigitValue(text[i + 1]);
            if (high < 0 || low < 0)
                break;
            bytes.push_back(uint8_t(high << 4 | low));
        }
        return bytes;
    }

    Bytes Md5(const uint8_t* bytes, size_t length)
    {
        Bytes digest(16);
        unsigned size = 0;
        EVP_Digest(bytes, length, digest.data(), &size, EVP_md5(), nullptr);
        return digest;
    }

    std::string Md5Text(const std::string& text)
    {
        return HexText(Md5(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }

    std::optional<Bytes> AesCbcEncrypt(const Bytes& key, const Bytes& iv, const uint8_t* input, size_t length,
                                       bool padding)
    {
        return Crypt(true, key, iv, input, length, padding);
    }

    std::optional<Bytes> AesCbcDecrypt(const Bytes& key, const Bytes& iv, const uint8_t* input, size_t length,
                                       bool padding)
    {
        return Crypt(false, key, iv, input, length, padding);
    }

    std::string EscapeUrl(const std::string& address)
    {
        static const char kKept[] = "-._~:/?#[]@!$&'()*+,;=%";
        std::string escaped;
        for (unsigned char c : address)
            if (std::isalnum(c) || std::strchr(kKept, c) != nullptr)
                escaped += char(c);
            else
            {
                char code[4];
                std::snprintf(code, sizeof(code), "%%%02X", c);
                escaped += code;
            }
        return escaped;
    }

    void PutTextField(uint8_t* field, size_t width, const std::string& text)
    {
        std::memset(field, 0, width);
        if (text.size() + 1 > width)
            return;
        for (char c : text)
            if (static_cast<unsigned char>(c) > 0x7F || c == 0)
                return;
        std::memcpy(field, text.data(), text.size());
    }

    void PutLittleEndian(uint8_t* field, uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            field[i] = uint8_t(value >> (8 * i));
    }
}
