/*
 * Looks for a face picture under two names in a home folder, reads the first one present and
 * checks the start of its bytes before giving out its size. ReadSmallRegularFile tells a missing
 * file, which lets the search go on, from one that is there but refused, which ends it. Nothing
 * after the header's width and height is examined, so a picture damaged further on still counts as
 * found.
 */
#include "Platform/Host/FacePhoto.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host
{
    namespace
    {
        const uint8_t kSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };

        uint32_t BigEndian(const uint8_t* p)
        {
            // Each byte is widened before its shift, so a first byte of 0x80 or more cannot reach
            // a sign bit. 00 00 02 00 gives 512.
            return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
        }

        // The file's bytes, at most the cap and one more so that growth past it shows.
        FacePhotoResult ReadSmallRegularFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
        {
            // Without O_NONBLOCK, opening a pipe that has no writer would hang here, before the
            // type check below could refuse it.
            const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (fd < 0)
            {
                if (errno == ENOENT)
                    return kFacePhotoMissing;
                error = "cannot read " + path + ": " + strerror(errno);
                return kFacePhotoUnreadable;
            }
            struct stat status = {};
            FacePhotoResult result = kFacePhotoFound;
            // Asks the open descriptor, not the path, so the file checked is the one read even if
            // the name is replaced meanwhile.
            if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
            {
                error = path + " is not a regular file";
                result = kFacePhotoUnreadable;
            }
            else if (size_t(status.st_size) > kMaxFacePhotoBytes)
            {
                error = path + " is larger than " + std::to_string(kMaxFacePhotoBytes) + " bytes";
                result = kFacePhotoUnreadable;
            }
            else
            {
                // With the spare byte, a file of exactly 4194304 bytes that grows after fstat
                // reads as 4194305 and is refused below.
                bytes.resize(size_t(status.st_size) + 1);
                size_t read = 0;
                while (read < bytes.size())
                {
                    const ssize_t n = ::read(fd, bytes.data() + read, bytes.size() - read);
                    if (n < 0 && errno == EINTR)
                        continue;
                    if (n < 0)
                    {
                        error = "cannot read " + path + ": " + strerror(errno);
                        result = kFacePhotoUnreadable;
                        break;
                    }
                    if (n == 0)
                        break;
                    read += size_t(n);
                }
                bytes.resize(read);
                if (result == kFacePhotoFound && read > kMaxFacePhotoBytes)
                {
                    error = path + " is larger than " + std::to_string(kMaxFacePhotoBytes) + " bytes";
                    result = kFacePhotoUnreadable;
                }
            }
            close(fd);
            return result;
        }
    }

    FacePhotoResult ReadFacePhoto(const std::string& homeFolder, PlayerPhoto& photo, std::string& error)
    {
        if (homeFolder.empty())
            return kFacePhotoMissing;
        std::string path;
        FacePhotoResult result = kFacePhotoMissing;
        for (const char* name : { "/.face", "/.face.icon" })
        {
            path = homeFolder + name;
            photo.png.clear();
            result = ReadSmallRegularFile(path, photo.png, error);
            if (result != kFacePhotoMissing)
                break;
        }
        if (result != kFacePhotoFound)
            return result;
        // The signature, then the header chunk: length 13, "IHDR", width and height.
        const std::vector<uint8_t>& png = photo.png;
        // The size test comes first because the others index into the bytes: 8 of signature, 4 of
        // length, 4 of type and 4 each of width and height make 24.
        if (png.size() < 24 || memcmp(png.data(), kSignature, sizeof(kSignature)) != 0 || BigEndian(&png[8]) != 13 ||
            memcmp(&png[12], "IHDR", 4) != 0)
        {
            error = path + " is not a PNG picture";
            return kFacePhotoUnreadable;
        }
        const uint32_t width = BigEndian(&png[16]), height = BigEndian(&png[20]);
        // Compared while unsigned: 0x80000000 turned into an int first would be negative and slip
        // under the limit.
        if (width == 0 || height == 0 || width > uint32_t(kMaxFacePhotoDimension) ||
            height > uint32_t(kMaxFacePhotoDimension))
        {
            error = path + " is " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels; a face picture has 1 to " + std::to_string(kMaxFacePhotoDimension) + " a side";
            return kFacePhotoUnreadable;
        }
        // The size is set on success alone, while png may hold bytes after a refusal, so callers
        // must go by the result.
        photo.width = int(width);
        photo.height = int(height);
        return kFacePhotoFound;
    }
}
