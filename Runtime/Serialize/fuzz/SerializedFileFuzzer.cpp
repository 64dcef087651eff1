// Arbitrary bytes as a serialized file in memory: open it, then read every object it lists. No
// input may crash, hang, read out of bounds or end the process.
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/Serialize/SerializedFile.h"
#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Damaged files are reported on the console, which would only slow the search.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    StartObjectModel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The blocks of a downloaded archive, the last one short, each its own allocation so that
    // the sanitizer sees a read past any of them.
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<uint8_t*> pointers;
    for (size_t at = 0; at < size; at += SerializedFile::kMemoryBlockSize)
    {
        size_t length = std::min(size - at, SerializedFile::kMemoryBlockSize);
        blocks.emplace_back(data + at, data + at + length);
        pointers.push_back(blocks.back().data());
    }

    SerializedFile file;
    if (!file.InitializeReadFromMemory(pointers.data(), size, 0, 0))
        return 0;
    std::vector<LocalIdentifierInFileType> ids;
    file.GetAllFileIDs(ids);
    for (LocalIdentifierInFileType id : ids)
    {
        Object* object = nullptr;
        file.ReadObject(id, 0, kCreateObjectDefault, false, nullptr, &object);
        if (object != nullptr)
            Object::DestroyAndUnregister(object);
    }
    return 0;
}
