/*
 * Checks which files in a home folder are accepted as the player's picture, using real files,
 * links, pipes and folders in a temporary home. Each table row carries a function that fills the
 * home; one loop then reads it and compares the result, the size and the error text. PngHeader
 * builds files with a header and no real image data, so acceptance rests on the header and the
 * file's kind and size.
 */
#include "Platform/Host/FacePhoto.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // A PNG's signature and header chunk (the checksum is not read here), then any tail.
    std::string PngHeader(uint32_t width, uint32_t height, const std::string& tail = "IDAT...")
    {
        // The length is given because the text holds zero bytes: 8 bytes of signature, 4 of chunk
        // length and 4 of chunk type make 16. The chunk length 13 covers the width, the height and
        // the five bytes added last.
        std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        // PNG stores numbers with the highest byte first, so 4097 becomes 00 00 10 01.
        for (uint32_t value : { width, height })
            for (int shift = 24; shift >= 0; shift -= 8)
                png += char((value >> shift) & 0xff);
        return png + std::string("\x08\x06\0\0\0", 5) + "CRC!" + tail;
    }

    struct Case
    {
        const char* what;
        // Writes the home folder's files.
        void (*make)(const TemporaryFolder& home);
        host::FacePhotoResult result;
        int width, height;
        const char* errorPart;
    };
}

TEST(FacePhoto, OnlyASmallRegularPngIsTakenAsTheFace)
{
    // The width 0x80000000 would turn negative in a signed 32-bit number, so the message must show
    // it as 2147483648. The file cut to 20 bytes ends just after its width.
    const Case cases[] = {
        { "no face", [](const TemporaryFolder&) {}, host::kFacePhotoMissing, 0, 0, "" },
        { ".face", [](const TemporaryFolder& home) { home.WriteFile(".face", PngHeader(3, 2)); }, host::kFacePhotoFound,
          3, 2, "" },
        { ".face.icon alone", [](const TemporaryFolder& home) { home.WriteFile(".face.icon", PngHeader(96, 96)); },
          host::kFacePhotoFound, 96, 96, "" },
        { ".face before .face.icon",
          [](const TemporaryFolder& home) {
              home.WriteFile(".face", PngHeader(5, 7));
              home.WriteFile(".face.icon", PngHeader(96, 96));
          },
          host::kFacePhotoFound, 5, 7, "" },
        { "a link to a picture",
          [](const TemporaryFolder& home) {
              home.WriteFile("me.png", PngHeader(8, 8));
              ASSERT_EQ(symlink((home / "me.png").c_str(), (home / ".face").c_str()), 0);
          },
          host::kFacePhotoFound, 8, 8, "" },
        { "a pipe, which a plain open would wait on",
          [](const TemporaryFolder& home) { ASSERT_EQ(mkfifo((home / ".face").c_str(), 0600), 0); },
          host::kFacePhotoUnreadable, 0, 0, "is not a regular file" },
        { "a folder", [](const TemporaryFolder& home) { ASSERT_EQ(mkdir((home / ".face").c_str(), 0700), 0); },
          host::kFacePhotoUnreadable, 0, 0, "is not a regular file" },
        { "too large",
          [](const TemporaryFolder& home) {
              // The tail alone is as long as the limit, and the 33 bytes before it push the file
              // over.
              home.WriteFile(".face", PngHeader(8, 8, std::string(host::kMaxFacePhotoBytes, 'x')));
          },
          host::kFacePhotoUnreadable, 0, 0, "is larger than 4194304 bytes" },
        { "a JPEG", [](const TemporaryFolder& home) { home.WriteFile(".face", "\xff\xd8\xff\xe0JFIF and more bytes"); },
          host::kFacePhotoUnreadable, 0, 0, "is not a PNG picture" },
        { "cut in its header",
          [](const TemporaryFolder& home) { home.WriteFile(".face", PngHeader(8, 8).substr(0, 20)); },
          host::kFacePhotoUnreadable, 0, 0, "is not a PNG picture" },
        { "no pixels", [](const TemporaryFolder& home) { home.WriteFile(".face", PngHeader(0, 8)); },
          host::kFacePhotoUnreadable, 0, 0, "is 0 x 8 pixels" },
        { "too wide", [](const TemporaryFolder& home) { home.WriteFile(".face", PngHeader(4097, 8)); },
          host::kFacePhotoUnreadable, 0, 0, "is 4097 x 8 pixels" },
        { "wider than 31 bits", [](const TemporaryFolder& home) { home.WriteFile(".face", PngHeader(0x80000000u, 8)); },
          host::kFacePhotoUnreadable, 0, 0, "is 2147483648 x 8 pixels" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TemporaryFolder home;
        // A failed ASSERT inside make leaves only that function; the loop goes on with the home as
        // it is.
        c.make(home);
        host::PlayerPhoto photo;
        std::string error;
        EXPECT_EQ(host::ReadFacePhoto(home.Path(), photo, error), c.result);
        EXPECT_EQ(photo.width, c.width);
        EXPECT_EQ(photo.height, c.height);
        if (c.result == host::kFacePhotoFound)
        {
            // The file is rebuilt with the default tail, so a row that expects a picture must
            // write its file with that tail too.
            const std::string file = PngHeader(c.width, c.height);
            EXPECT_EQ(photo.png, std::vector<uint8_t>(file.begin(), file.end())) << "the whole file";
        }
        // An empty errorPart is found in any text, so rows without one do not check the message.
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

TEST(FacePhoto, NoHomeFolderHasNoFace)
{
    host::PlayerPhoto photo;
    std::string error;
    // An empty home path gives the same result as a home without a picture, not an error.
    EXPECT_EQ(host::ReadFacePhoto("", photo, error), host::kFacePhotoMissing);
}
