#include "services/newsbanner/NewsBannerStore.h"
#include "Platform/Host/DeviceFolders.h"
#include "services/quellonCircle/PublisherCodecs.h"
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace news
{
    namespace
    {
        std::string s_Folder;

        std::string ImagePath(const std::string& bannerId)
        {
            return ImageFolder() + "/" + quellon::Md5Text(bannerId + "Image");
        }
    }

    bool IsImageFormat(const std::string& bytes)
    {
        static const char kPng[] = "\x89PNG\r\n\x1a\n";
        const bool png = bytes.size() > 8 && bytes.compare(0, 8, kPng, 8) == 0;
        const bool jpeg =
            bytes.size() > 3 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8 && uint8_t(bytes[2]) == 0xFF;
        return (png || jpeg) && bytes.size() <= kImageLimit;
    }

    std::string ImageFolder()
    {
        if (!s_Folder.empty())
            return s_Folder;
        return host::GetUserDirectory(host::kCachesDirectory) + "/NewsImages";
    }

    void SetImageFolder(const std::string& folder) { s_Folder = folder; }

    bool StoreImage(const std::string& bannerId, const std::string& bytes)
    {
        if (!IsImageFormat(bytes))
            return false;
        const std::string path = ImagePath(bannerId);
        if (!host::CreateParentFolders(path))
            return false;
        const std::string temporary = path + ".new";
        {
            std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
            if (!file.write(bytes.data(), std::streamsize(bytes.size())))
                return false;
        }
        return std::rename(temporary.c_str(), path.c_str()) == 0;
    }

    std::optional<std::string> LoadImage(const std::string& bannerId)
    {
        std::ifstream file(ImagePath(bannerId), std::ios::binary);
        if (!file)
            return std::nullopt;
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

    bool IsImageStored(const std::string& bannerId)
    {
        std::error_code ignored;
        return std::filesystem::is_regular_file(ImagePath(bannerId), ignored);
    }

    void RemoveImage(const std::string& bannerId) { std::remove(ImagePath(bannerId).c_str()); }
}
