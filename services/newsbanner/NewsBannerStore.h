#pragma once
#include <optional>
#include <string>

// The banners' cached images: files in the caches folder named by a digest of the banner id, so an
// id from the server never becomes a path. Only PNG and JPEG images of at most kImageLimit bytes
// are kept.
namespace news
{
    constexpr size_t kImageLimit = 2 * 1024 * 1024;
    // The documents' limit.
    constexpr size_t kDocumentLimit = 1024 * 1024;

    bool IsImageFormat(const std::string& bytes);
    // False when the bytes are no image of those formats or cannot be written.
    bool StoreImage(const std::string& bannerId, const std::string& bytes);
    std::optional<std::string> LoadImage(const std::string& bannerId);
    bool IsImageStored(const std::string& bannerId);
    void RemoveImage(const std::string& bannerId);
    // GetUserDirectory(kCachesDirectory)/NewsImages unless a test points elsewhere.
    std::string ImageFolder();
    void SetImageFolder(const std::string& folder);
}
