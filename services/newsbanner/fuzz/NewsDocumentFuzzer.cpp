// Arbitrary bytes as the banner server's news document: every member read as a slot and its banners,
// and every value as the server's numbers. No answer may crash or hang, and a slot holds at most the
// banners its document lists.
#include "services/newsbanner/NewsBannerRecords.h"
#include "services/newsbanner/NewsImageURLConnection.h"
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The banners' counters go to the user defaults: a folder of the search's own, in memory, as
    // every counter is written through at once.
    static char folder[] = "/dev/shm/news-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 1;
    setenv("HOME", folder, 1);
    setenv("XDG_DATA_HOME", folder, 1);
    setenv("XDG_CONFIG_HOME", folder, 1);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const nlohmann::json document = nlohmann::json::parse(reinterpret_cast<const char*>(data),
                                                          reinterpret_cast<const char*>(data) + size, nullptr, false);
    if (!document.is_object())
        return 0;
    for (const auto& [key, value] : document.items())
    {
        NewsIntegerValue(value);
        const newsBannerAddress slot(key, value);
        if (slot.bannerIdStrings.size() > size_t(slot.numberOfBanner) ||
            slot.bannerIdArray.size() > slot.bannerIdStrings.size())
            std::abort();
    }
    NewsImageURLConnection::shared().clear();
    return 0;
}
