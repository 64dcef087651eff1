#include "PlatformDependent/CommonWebPlugin/WebStreamWriter.h"
#include "PlatformDependent/CommonWebPlugin/LzmaDecoder.h"
#include <lzma.h>

namespace
{
    void PutU32(std::vector<uint8_t>& out, uint32_t value)
    {
        out.push_back(uint8_t(value >> 24));
        out.push_back(uint8_t(value >> 16));
        out.push_back(uint8_t(value >> 8));
        out.push_back(uint8_t(value));
    }
    void PutText(std::vector<uint8_t>& out, const std::string& text)
    {
        out.insert(out.end(), text.begin(), text.end());
        out.push_back(0);
    }
    void SetU32(std::vector<uint8_t>& out, size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            out[at + i] = uint8_t(value >> (24 - 8 * i));
    }
}

bool EncodeLzmaAlone(const uint8_t* data, size_t length, std::vector<uint8_t>& out)
{
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, 6))
        return false;
    options.dict_size = LzmaDecoder::kSharedDictionarySize;
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&stream, &options) != LZMA_OK)
        return false;
    // The alone format's header says "size unknown" and the stream ends with a marker; our header
    // wants the size, so it is written in place of the unknown one.
    const size_t start = out.size();
    out.resize(start + lzma_stream_buffer_bound(length) + LzmaDecoder::kHeaderSize);
    stream.next_in = data;
    stream.avail_in = length;
    stream.next_out = out.data() + start;
    stream.avail_out = out.size() - start;
    const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
    out.resize(out.size() - stream.avail_out);
    lzma_end(&stream);
    if (result != LZMA_STREAM_END)
        return false;
    for (int i = 0; i < 8; ++i)
        out[start + 5 + i] = uint8_t(uint64_t(length) >> (8 * i));
    return true;
}

bool WriteWebStreamFile(const std::vector<WebStreamFile>& files, bool compressed, std::vector<uint8_t>& out)
{
    std::vector<uint8_t> processed;
    PutU32(processed, uint32_t(files.size()));
    std::vector<size_t> offsetFields;
    for (const WebStreamFile& file : files)
    {
        PutText(processed, file.name);
        offsetFields.push_back(processed.size());
        PutU32(processed, 0);
        PutU32(processed, uint32_t(file.contents.size()));
    }
    const uint32_t directorySize = uint32_t(processed.size());
    std::vector<std::pair<uint32_t, uint32_t>> levels;
    for (size_t i = 0; i < files.size(); ++i)
    {
        // Serialized files align their fields to their own start, which the reader takes to be
        // aligned in memory.
        processed.resize((processed.size() + 15) & ~size_t(15));
        SetU32(processed, offsetFields[i], uint32_t(processed.size()));
        processed.insert(processed.end(), files[i].contents.begin(), files[i].contents.end());
        levels.push_back({ 0, uint32_t(processed.size()) });
    }

    std::vector<uint8_t> data;
    if (!compressed)
        data = processed;
    else if (!EncodeLzmaAlone(processed.data(), processed.size(), data))
        return false;
    // Compressed data completes a level only at its end: the data-bytes count of every level is the
    // whole data then, and the processed-bytes count tells the levels apart.
    for (auto& level : levels)
        level.first = compressed ? uint32_t(data.size()) : level.second;

    out.clear();
    PutText(out, compressed ? "ZiruzWeb" : "ZiruzRaw");
    PutU32(out, kWebStreamVersion);
    PutText(out, "1.6.0");
    PutText(out, "1.6.0");
    PutU32(out, 0);
    const size_t headerSizeField = out.size();
    PutU32(out, 0);
    PutU32(out, files.empty() ? 0 : 1);
    PutU32(out, uint32_t(levels.size()));
    for (const auto& level : levels)
    {
        PutU32(out, level.first);
        PutU32(out, level.second);
    }
    const size_t completeSizeField = out.size();
    PutU32(out, 0);
    PutU32(out, directorySize);
    // A plain bundle file is read in place, so its files must be aligned in the file too.
    out.resize((out.size() + 15) & ~size_t(15));
    const uint32_t headerSize = uint32_t(out.size());
    SetU32(out, headerSizeField, headerSize);
    SetU32(out, completeSizeField, headerSize + uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return true;
}
