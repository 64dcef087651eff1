#include "Runtime/TestSupport/TemporaryFolder.h"
#include "Runtime/Utilities/MappedFile.h"
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace
{
    std::string Text(size_t length)
    {
        std::string text(length, ' ');
        for (size_t i = 0; i < length; ++i)
            text[i] = char('a' + i % 23);
        return text;
    }

    std::string Bytes(const MappedFile& file, size_t at, size_t size)
    {
        return std::string(reinterpret_cast<const char*>(file.GetData()) + at, size);
    }
}

TEST(MappedFile, MapsTheWholeFileAndRefusesWhatCannotBeMapped)
{
    TemporaryFolder folder;
    const std::string text = Text(10000);
    MappedFile file;
    ASSERT_TRUE(file.Map(folder.WriteFile("data", text)));
    EXPECT_EQ(text.size(), file.GetSize());
    EXPECT_EQ(text, Bytes(file, 0, text.size()));
    for (const std::string& path : { folder / "missing", folder.WriteFile("empty", ""), folder.Path() })
    {
        EXPECT_FALSE(file.Map(path)) << path;
        EXPECT_EQ(nullptr, file.GetData());
        EXPECT_EQ(0u, file.GetSize());
    }
}

TEST(MappedFile, ReadsZerosPastTheEndOfAFileThatShrankWhileMapped)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    TemporaryFolder folder;
    const std::string text = Text(5 * page);
    const std::string path = folder.WriteFile("shrinks", text);
    MappedFile file;
    ASSERT_TRUE(file.Map(path));
    std::filesystem::resize_file(path, page + 100);
    // Inside the page the file still ends in, the kernel gives zeros itself; the pages after it
    // would raise a bus error.
    EXPECT_EQ(text.substr(0, page + 100), Bytes(file, 0, page + 100));
    EXPECT_EQ(std::string(page - 100, '\0'), Bytes(file, page + 100, page - 100));
    EXPECT_EQ(std::string(3 * page, '\0'), Bytes(file, 2 * page, 3 * page));
    EXPECT_EQ(5 * page, file.GetSize());
    // A fresh mapping of the shorter file is its new length.
    MappedFile again;
    ASSERT_TRUE(again.Map(path));
    EXPECT_EQ(page + 100, again.GetSize());
}

namespace
{
    // Killed by the bus error, or ended by a sanitizer's report of it (which may abort): anything
    // but reading on to the end.
    bool DidNotReadOn(int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }
}

TEST(MappedFileDeathTest, PassesBusErrorsOutsideItsMappingsOn)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    TemporaryFolder folder;
    MappedFile installsTheHandler;
    ASSERT_TRUE(installsTheHandler.Map(folder.WriteFile("first", "x")));
    // A file mapped by other code of the process, then cut short.
    const std::string path = folder.WriteFile("foreign", Text(2 * page));
    const int fd = open(path.c_str(), O_RDONLY);
    const char* foreign = static_cast<const char*>(mmap(nullptr, 2 * page, PROT_READ, MAP_PRIVATE, fd, 0));
    close(fd);
    ASSERT_NE(MAP_FAILED, static_cast<const void*>(foreign));
    std::filesystem::resize_file(path, 10);
    EXPECT_EXIT(
        {
            volatile char c = foreign[page + 1];
            (void)c;
            std::_Exit(0);
        },
        DidNotReadOn, "");
    munmap(const_cast<char*>(foreign), 2 * page);
}
