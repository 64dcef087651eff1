#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Stands in for the device's player photos with the desktop's own face picture: the freedesktop
// "~/.face" (or "~/.face.icon" where only that is there), a PNG.
namespace host
{
    struct PlayerPhoto
    {
        // The whole PNG file, its signature and header checked.
        std::vector<uint8_t> png;
        int width = 0, height = 0;
    };

    enum FacePhotoResult
    {
        kFacePhotoFound,
        // Neither file is there: the user has set up no picture.
        kFacePhotoMissing,
        kFacePhotoUnreadable,
    };

    // Face pictures are small: a larger file, or a picture wider or taller than this, is refused.
    inline constexpr size_t kMaxFacePhotoBytes = 4u << 20;
    inline constexpr int kMaxFacePhotoDimension = 4096;

    // Reads the face picture under homeFolder. Only a regular file is read (a link to one is
    // followed; a pipe or device is never opened for a blocking read); a file that is too large or
    // does not start as a PNG is unreadable, with the reason in error.
    FacePhotoResult ReadFacePhoto(const std::string& homeFolder, PlayerPhoto& photo, std::string& error);
}
