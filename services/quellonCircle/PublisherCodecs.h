#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The encodings and ciphers the publisher services share: Base64, hexadecimal text, URL escapes, MD5
// and AES in CBC mode (through libcrypto).
namespace quellon
{
    using Bytes = std::vector<uint8_t>;

    // Standard alphabet, "=" completing the last group, no line breaks.
    std::string Base64Encode(const std::string& bytes);
    // None for a text outside the alphabet or of a length that is no whole number of groups.
    std::optional<std::string> Base64Decode(const std::string& text);

    // Two lowercase digits a byte.
    std::string HexText(const uint8_t* bytes, size_t length);
    inline std::string HexText(const Bytes& bytes) { return HexText(bytes.data(), bytes.size()); }
    // Each pair of digits (either case) one byte, the first the high half; an odd last digit is
    // dropped and a pair that is not hexadecimal ends the bytes.
    Bytes HexBytes(const std::string& text);

    // Each byte a URL may not hold as "%XX" (uppercase digits), keeping letters, digits, the URL's
    // delimiters and "%" itself, so that an address already escaped passes unchanged.
    std::string EscapeUrl(const std::string& address);

    Bytes Md5(const uint8_t* bytes, size_t length);
    // The digest of the text's bytes as 32 lowercase digits.
    std::string Md5Text(const std::string& text);

    // AES in CBC mode with a key of 16 or 32 bytes and a 16-byte IV. Padding adds PKCS#7 bytes;
    // without it the input must be whole blocks. None on any failure.
    std::optional<Bytes> AesCbcEncrypt(const Bytes& key, const Bytes& iv, const uint8_t* input, size_t length,
                                       bool padding);
    std::optional<Bytes> AesCbcDecrypt(const Bytes& key, const Bytes& iv, const uint8_t* input, size_t length,
                                       bool padding);

    // A text's characters as a zero-filled field of width bytes, when it is ASCII and fits with its
    // terminating zero; otherwise the field stays all zero.
    void PutTextField(uint8_t* field, size_t width, const std::string& text);
    // The value's lowest size bytes, the least significant first.
    void PutLittleEndian(uint8_t* field, uint64_t value, int size);
}
