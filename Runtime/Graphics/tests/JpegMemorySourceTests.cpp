/*
 * Builds small banded JPEGs in memory with libjpeg, then feeds them whole, shortened or replaced
 * by garbage to the memory source and to the engine's decoder. The encoder and the marker search
 * prepare the bytes; the decompressor wrapper owns the libjpeg state, and the row decoder returns
 * pixel values along with the warning count. Data that runs out must end in a warning and a full
 * set of rows, while data without a picture must make the decoder answer false.
 */
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/JpegMemorySource.h"
#include "Runtime/Graphics/TextureFormat.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <jerror.h>
#include <memory>
#include <vector>

namespace
{
    // A baseline colour JPEG of horizontal bands (band y / 8 has grey level 40 * band), top row first.
    std::vector<uint8_t> EncodeBands(int width, int height)
    {
        jpeg_compress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        unsigned char* out = nullptr;
        unsigned long size = 0;
        // With a null pointer and a size of 0, libjpeg allocates the output buffer itself and
        // leaves it to the caller to free.
        jpeg_mem_dest(&info, &out, &size);
        info.image_width = JDIMENSION(width);
        info.image_height = JDIMENSION(height);
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        // The defaults depend on the input colour space, so that has to be set first; the quality
        // then adjusts the tables made here.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 95, TRUE);
        jpeg_start_compress(&info, TRUE);
        std::vector<JSAMPLE> row(size_t(width) * 3);
        while (info.next_scanline < info.image_height)
        {
            // The same value goes into all three channels, which makes the row grey. Rows 0 to 7
            // get 0 and row 20 gets 40 * (20 / 8) = 80; row 56 would need 280, which wraps to 24
            // in an 8-bit sample.
            std::fill(row.begin(), row.end(), JSAMPLE(40 * (info.next_scanline / 8)));
            JSAMPROW rows[1] = { row.data() };
            jpeg_write_scanlines(&info, rows, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        // The pointer and size are final only once jpeg_finish_compress has flushed the output.
        // Destroying the compressor does not release this buffer, hence the copy and the separate
        // free.
        std::vector<uint8_t> bytes(out, out + size);
        std::free(out);
        return bytes;
    }

    // Where the picture's entropy-coded data begins: the start-of-scan marker.
    size_t StartOfScan(const std::vector<uint8_t>& bytes)
    {
        const uint8_t marker[2] = { 0xFF, 0xDA };
        // Without a marker the search stops at the end and the result equals bytes.size(), so
        // callers can test for that.
        return size_t(std::search(bytes.begin(), bytes.end(), marker, marker + 2) - bytes.begin());
    }

    // A decompressor whose messages go nowhere, so the warnings can be counted.
    struct Decompressor
    {
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;

        Decompressor()
        {
            // The error manager must be in place before the create call, which can already report
            // through it. info keeps a pointer to the errors member of the same object, so a
            // Decompressor must not be copied or moved.
            info.err = jpeg_std_error(&errors);
            // Only the printing is replaced: libjpeg's standard manager still adds to
            // num_warnings. Its fatal-error handler also stays, and that ends the process, so
            // input given to this type directly must cause warnings at worst.
            errors.output_message = [](j_common_ptr) {};
            jpeg_create_decompress(&info);
        }
        ~Decompressor() { jpeg_destroy_decompress(&info); }
    };

    // Decodes every row it can; answers the rows (top first, grey value of the first pixel) and the warnings.
    std::vector<int> DecodeRows(const std::vector<uint8_t>& bytes, long& warnings)
    {
        Decompressor d;
        SetJpegMemorySource(&d.info, bytes.data(), bytes.size());
        jpeg_read_header(&d.info, TRUE);
        jpeg_start_decompress(&d.info);
        std::vector<JSAMPLE> row(size_t(d.info.output_width) * d.info.output_components);
        std::vector<int> firstPixels;
        while (d.info.output_scanline < d.info.output_height)
        {
            JSAMPROW rows[1] = { row.data() };
            jpeg_read_scanlines(&d.info, rows, 1);
            firstPixels.push_back(row[0]);
        }
        jpeg_finish_decompress(&d.info);
        // Read after the finish call, because finishing looks for the end marker and may itself
        // add a warning.
        warnings = d.errors.num_warnings;
        return firstPixels;
    }
}

TEST(JpegMemorySource, DataCutShortDecodesToTheEndWithAWarning)
{
    const std::vector<uint8_t> whole = EncodeBands(64, 64);
    const size_t scan = StartOfScan(whole);
    ASSERT_LT(scan, whole.size());
    struct Case
    {
        const char* name;
        size_t size;
        bool warned;
    };
    // The end marker is two bytes long, so size - 2 removes just that. The last case keeps the
    // headers and half of the bytes from the scan marker on.
    const Case cases[] = {
        { "whole", whole.size(), false },
        { "without its end marker", whole.size() - 2, true },
        { "cut in the picture", scan + (whole.size() - scan) / 2, true },
    };
    for (const Case& c : cases)
    {
        long warnings = 0;
        const std::vector<int> rows = DecodeRows(std::vector<uint8_t>(whole.begin(), whole.begin() + c.size), warnings);
        ASSERT_EQ(rows.size(), 64u) << c.name;
        // Only the presence of warnings is compared, since the number may depend on where the cut
        // falls.
        EXPECT_EQ(warnings > 0, c.warned) << c.name;
        EXPECT_NEAR(rows[0], 0, 3) << c.name << ": the top band arrived";
        // Row 20 lies in band 2, so 40 * 2 = 80 is expected; the tolerance of 3 allows for lossy
        // compression.
        EXPECT_NEAR(rows[20], 80, 3) << c.name;
        // The engine's decoder takes the same cut data as a picture.
        auto image = std::make_unique<Image>(1, 1, kTexFormatRGB24);
        // The decoder reports the size through the callback and writes into the reference it gets
        // back, so the image lives outside the lambda. It starts as 1 x 1, and a height of 64
        // therefore proves that the callback ran.
        const bool decoded = DecodeJPEG(whole.data(), c.size, [&](int width, int height) {
            image = std::make_unique<Image>(width, height, kTexFormatRGB24);
            return ImageReference(*image);
        });
        EXPECT_TRUE(decoded) << c.name;
        EXPECT_EQ(image->GetHeight(), 64) << c.name;
    }
}

TEST(JpegMemorySource, SkipsStayInsideTheDataAndEndOnTheSubstituteMarker)
{
    const uint8_t bytes[10] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    struct Case
    {
        const char* name;
        long skip;
        int nextByte; // -1: the substitute marker
        size_t left;
    };
    // A skip of exactly 10 uses up the data and leaves 0 bytes, with the marker still to come from
    // the next fill. A skip of 11 or more goes straight to the two marker bytes, and zero or
    // negative skips move nothing.
    const Case cases[] = {
        { "nothing", 0, 0, 10 },
        { "backwards", -3, 0, 10 },
        { "inside", 4, 4, 6 },
        { "to the last byte", 9, 9, 1 },
        { "to the end", 10, -1, 0 },
        { "past the end", 11, -1, 2 },
        { "far past the end", 1L << 30, -1, 2 },
    };
    for (const Case& c : cases)
    {
        Decompressor d;
        SetJpegMemorySource(&d.info, bytes, sizeof(bytes));
        // The source's callbacks are called directly, without reading a header, so the ten bytes
        // need not be a JPEG.
        d.info.src->skip_input_data(&d.info, c.skip);
        EXPECT_EQ(d.info.src->bytes_in_buffer, c.left) << c.name;
        if (c.nextByte >= 0)
        {
            EXPECT_EQ(d.info.src->next_input_byte, bytes + c.nextByte) << c.name;
            EXPECT_EQ(d.errors.num_warnings, 0) << c.name;
        }
        else
        {
            // Reading on from the end lands on the marker too.
            if (c.left == 0)
            {
                // True tells libjpeg that bytes are available; false would mean suspending until
                // more input comes.
                EXPECT_TRUE(d.info.src->fill_input_buffer(&d.info)) << c.name;
            }
            ASSERT_EQ(d.info.src->bytes_in_buffer, 2u) << c.name;
            EXPECT_EQ(d.info.src->next_input_byte[0], 0xFF) << c.name;
            EXPECT_EQ(d.info.src->next_input_byte[1], JPEG_EOI) << c.name;
            // Running out counts once, whether the skip or the fill noticed it.
            EXPECT_EQ(d.errors.num_warnings, 1) << c.name;
            EXPECT_EQ(d.errors.msg_code, int(JWRN_JPEG_EOF)) << c.name;
        }
    }
}

TEST(JpegMemorySource, ASecondBufferReusesTheRecordAndAForeignSourceIsReplaced)
{
    const uint8_t first[4] = { 1, 2, 3, 4 }, second[2] = { 5, 6 };
    Decompressor d;
    SetJpegMemorySource(&d.info, first, sizeof(first));
    jpeg_source_mgr* record = d.info.src;
    SetJpegMemorySource(&d.info, second, sizeof(second));
    // An unchanged pointer shows that the second call refilled the existing record instead of
    // making another.
    EXPECT_EQ(d.info.src, record);
    EXPECT_EQ(d.info.src->next_input_byte, second);
    EXPECT_EQ(d.info.src->bytes_in_buffer, 2u);

    Decompressor other;
    jpeg_mem_src(&other.info, first, sizeof(first));
    jpeg_source_mgr* foreign = other.info.src;
    SetJpegMemorySource(&other.info, second, sizeof(second));
    EXPECT_NE(other.info.src, foreign);
    // The same skip function in both decompressors shows that the replacement is the memory source
    // and not libjpeg's own.
    EXPECT_EQ(other.info.src->skip_input_data, d.info.src->skip_input_data);
    EXPECT_EQ(other.info.src->bytes_in_buffer, 2u);
}

TEST(JpegMemorySource, EmptyAndGarbageDataFailWithoutLeavingTheDecoder)
{
    const std::vector<uint8_t> whole = EncodeBands(16, 16);
    std::vector<uint8_t> garbage(300);
    // A fixed formula gives the same bytes on every run. They begin 11, 48, 85, so the
    // start-of-image marker FF D8 is missing from the front.
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = uint8_t(i * 37 + 11);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        { "start of image only", { 0xFF, 0xD8 } },
        { "garbage", garbage },
        { "cut before the picture", std::vector<uint8_t>(whole.begin(), whole.begin() + StartOfScan(whole)) },
        { "header only", std::vector<uint8_t>(whole.begin(), whole.begin() + 20) },
    };
    for (const Case& c : cases)
        EXPECT_FALSE(DecodeJPEG(c.bytes.data(), c.bytes.size(), [](int width, int height) {
            // None of these inputs holds a scan, so the decoder has to give up before it asks for
            // a destination. Reaching this callback is itself a failure.
            ADD_FAILURE() << "a destination was asked for " << width << " x " << height;
            return ImageReference();
        })) << c.name;
}
