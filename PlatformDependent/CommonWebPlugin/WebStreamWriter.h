#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Builds web stream files: the header, then the directory and the files (each at a multiple of 16
// bytes), LZMA-compressed
// ("ZiruzWeb") or as they are ("ZiruzRaw"). Every file is one level, so the stream is ready once
// the first file is complete. Used by the packer for asset bundles.
struct WebStreamFile
{
    std::string name;
    std::vector<uint8_t> contents;
};

// The stream version written (3: complete file size and directory size present).
const uint32_t kWebStreamVersion = 3;

// False when liblzma fails to encode.
bool WriteWebStreamFile(const std::vector<WebStreamFile>& files, bool compressed, std::vector<uint8_t>& out);

// An LZMA stream as `xz --format=lzma` writes it, with the 8 MiB dictionary our decoder keeps a
// block for. False when liblzma fails.
bool EncodeLzmaAlone(const uint8_t* data, size_t length, std::vector<uint8_t>& out);
