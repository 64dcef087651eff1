#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/ZiruzWebStreamHeader.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Parses the header of a web stream file and, when it is complete, decodes its data through the
// file stream of its kind in two pieces and reads the directory, as the web stream's thread and the
// main thread do; a plain one is also read as a bundle file's directory, as the file loader does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ZiruzWebStreamHeader header;
    if (ParseZiruzWebStreamHeader(header, data, data + size) != kWebStreamHeaderComplete)
        return 0;
    const uint8_t* body = data + header.headerSize;
    const size_t length = size - header.headerSize;
    if (!header.compressed)
    {
        std::vector<BundleFileEntry> entries;
        ReadBundleFileDirectory(body, body + std::min<size_t>(length, header.directorySize), header.headerSize, size,
                                entries);
    }
    FileStream* stream = nullptr;
    if (header.compressed)
        stream = new CompressedFileStreamMemory();
    else
        stream = new UncompressedFileStream(int32_t(header.completeFileSize - header.headerSize));
    const size_t half = length / 2;
    stream->FeedData(body, half);
    stream->FeedData(body + half, length - half);
    stream->ReadDirectoryFromFirstBlock(true);
    stream->ReadDirectoryFromFirstBlock(false);
    stream->Finish();
    delete stream;
    return 0;
}
