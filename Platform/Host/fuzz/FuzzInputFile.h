#pragma once
// The readers under search take a path: each input is written over one temporary file of the
// process, removed at its exit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

inline const std::string& FuzzInputPath()
{
    // A plain array, which no destructor empties before the removal at exit reads it.
    static char name[] = "/tmp/host-fuzz-XXXXXX";
    static const std::string path = [] {
        const int fd = mkstemp(name);
        if (fd < 0)
            std::abort();
        close(fd);
        std::atexit([] { unlink(name); });
        return std::string(name);
    }();
    return path;
}

inline const std::string& WriteFuzzInput(const uint8_t* data, size_t size)
{
    const std::string& path = FuzzInputPath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    return path;
}
