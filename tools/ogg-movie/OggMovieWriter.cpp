/*
 * Encodes pictures with Theora and sound with Vorbis into one Ogg file, pulling each pixel and
 * sample from the callbacks of a Description. Write opens the file, builds an encoder for each
 * kind of content asked for, runs their headers in two rounds, then writes all the frames and
 * after them all the sound. Each encoder owns its library state and its own Ogg stream: packets go
 * into that stream, and WritePages moves finished pages from it to the shared file. Headers must
 * precede data, and an encoder may write only if its Valid returns true.
 */
#include "tools/ogg-movie/OggMovieWriter.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vector>
#include <vorbis/vorbisenc.h>

namespace oggmovie
{
    namespace
    {
        // Closes the file on each way out of Write, early returns included.
        struct FileCloser
        {
            void operator()(FILE* file) const { std::fclose(file); }
        };
        using File = std::unique_ptr<FILE, FileCloser>;

        // The page points into the stream's own memory, so it must be written before the next one
        // is taken out. A failed fwrite sets the file's error flag, which Write reads at the end.
        void WritePage(FILE* file, const ogg_page& page)
        {
            std::fwrite(page.header, 1, size_t(page.header_len), file);
            std::fwrite(page.body, 1, size_t(page.body_len), file);
        }

        // Without flush, libogg hands out a page only once enough data has gathered, which keeps
        // pages large; with flush, whatever waits goes out, even as a short page. Either call
        // returns 0 when it has no page to give, which ends the loop.
        void WritePages(FILE* file, ogg_stream_state& stream, bool flush)
        {
            ogg_page page;
            while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page))
                WritePage(file, page);
        }

        // The limits are tested before the cast, because converting a double outside the range of
        // uint8_t is undefined.
        uint8_t Clamp(double value) { return uint8_t(value < 0 ? 0 : value > 255 ? 255 : std::lround(value)); }

        // The Theora half of the file. It keeps a reference to the description, so the description
        // must outlive it.
        class PictureEncoder
        {
        public:
            explicit PictureEncoder(const Description& d) : m_Description(d)
            {
                th_info_init(&m_Info);
                // Theora codes whole 16-pixel blocks, so the frame is rounded up to a multiple of
                // 16 that holds the offset and the picture: pictureX 8 and width 64 give (8 + 64 +
                // 15) & ~15 = 80.
                m_Info.frame_width = unsigned(d.pictureX + d.width + 15) & ~15U;
                m_Info.frame_height = unsigned(d.pictureY + d.height + 15) & ~15U;
                m_Info.pic_x = unsigned(d.pictureX);
                m_Info.pic_y = unsigned(d.pictureY);
                m_Info.pic_width = unsigned(d.width);
                m_Info.pic_height = unsigned(d.height);
                m_Info.fps_numerator = unsigned(d.framesPerSecond);
                m_Info.fps_denominator = 1;
                m_Info.colorspace = TH_CS_ITU_REC_470BG;
                m_Info.pixel_fmt = TH_PF_420;
                m_Info.quality = 63;
                // Null when the library refuses the settings. Valid reports that, and the
                // destructor then has no encoder to free.
                m_Encoder = th_encode_alloc(&m_Info);
                th_comment_init(&m_Comment);
                // The serial number tells this stream's pages from those of the sound, which uses
                // 2; the two must differ within one file.
                ogg_stream_init(&m_Stream, 1);
            }
            ~PictureEncoder()
            {
                ogg_stream_clear(&m_Stream);
                th_comment_clear(&m_Comment);
                if (m_Encoder != nullptr)
                    th_encode_free(m_Encoder);
                th_info_clear(&m_Info);
            }

            bool Valid() const { return m_Encoder != nullptr; }

            void WriteHeaders(FILE* file, bool first)
            {
                ogg_packet packet;
                // The encoder hands out one header packet per call and remembers where it stopped.
                // The first round takes just the identification packet, and the second resumes
                // with the remaining ones until the call returns 0.
                while (th_encode_flushheader(m_Encoder, &m_Comment, &packet) > 0)
                {
                    ogg_stream_packetin(&m_Stream, &packet);
                    if (first)
                        break;
                }
                // Flushed, so that the identification packet has a page to itself and the frames
                // later start on a fresh page.
                WritePages(file, m_Stream, true);
            }

            void WriteFrames(FILE* file)
            {
                const int width = int(m_Info.frame_width), height = int(m_Info.frame_height);
                // One brightness byte per pixel, but one cb and one cr byte per 2x2 block, as
                // 4:2:0 asks. The frame's sides are multiples of 16, so the halves are exact.
                std::vector<uint8_t> luma(size_t(width) * height), cb(size_t(width / 2) * (height / 2)), cr(cb.size());
                for (int frame = 0; frame < m_Description.frames; ++frame)
                {
                    for (int y = 0; y < height; ++y)
                        for (int x = 0; x < width; ++x)
                        {
                            // The callback is asked only for points inside the picture; points
                            // around it take the nearest edge pixel. With pictureX 8 and width 64,
                            // columns 0 to 7 ask for x = 0 and columns 72 to 79 for x = 63.
                            const Rgb rgb =
                                m_Description.pixel(frame,
                                                    std::clamp(x - m_Description.pictureX, 0, m_Description.width - 1),
                                                    std::clamp(y - m_Description.pictureY, 0,
                                                               m_Description.height - 1));
                            uint8_t yy, u, v;
                            RgbToYCbCr(rgb, yy, u, v);
                            luma[size_t(y) * width + x] = yy;
                            // The colour of a 2x2 block is that of its top left pixel, not an
                            // average of the four.
                            if ((x & 1) == 0 && (y & 1) == 0)
                            {
                                cb[size_t(y / 2) * (width / 2) + x / 2] = u;
                                cr[size_t(y / 2) * (width / 2) + x / 2] = v;
                            }
                        }
                    // Each plane gives its width, height, bytes per row and data; the rows are
                    // packed without gaps, so the bytes per row equal the width.
                    th_ycbcr_buffer planes = { { width, height, width, luma.data() },
                                               { width / 2, height / 2, width / 2, cb.data() },
                                               { width / 2, height / 2, width / 2, cr.data() } };
                    th_encode_ycbcr_in(m_Encoder, planes);
                    ogg_packet packet;
                    // The flag is true just for the last frame, so that its packet marks the end
                    // of the stream.
                    while (th_encode_packetout(m_Encoder, frame == m_Description.frames - 1, &packet) > 0)
                        ogg_stream_packetin(&m_Stream, &packet);
                    // A page per frame, so a file cut short keeps the frames before the cut.
                    WritePages(file, m_Stream, true);
                }
            }

        private:
            const Description& m_Description;
            th_info m_Info;
            th_comment m_Comment;
            th_enc_ctx* m_Encoder = nullptr;
            ogg_stream_state m_Stream;
        };

        // The Vorbis half of the file. The block points to the analysis state and that state to
        // the info, so the object must stay at the address where it was built. It also needs the
        // description to outlive it.
        class SoundEncoder
        {
        public:
            explicit SoundEncoder(const Description& d) : m_Description(d)
            {
                vorbis_info_init(&m_Info);
                // Variable bit rate at quality 0.6. A result other than 0 means the library
                // refuses the channels or the rate; the analysis state and block are then neither
                // set up here nor cleared in the destructor.
                m_Valid = vorbis_encode_init_vbr(&m_Info, d.channels, d.rate, 0.6F) == 0;
                vorbis_comment_init(&m_Comment);
                if (m_Valid)
                {
                    vorbis_analysis_init(&m_Dsp, &m_Info);
                    vorbis_block_init(&m_Dsp, &m_Block);
                }
                ogg_stream_init(&m_Stream, 2);
            }
            ~SoundEncoder()
            {
                ogg_stream_clear(&m_Stream);
                if (m_Valid)
                {
                    // Torn down in the reverse order of setup, since each state refers to the one
                    // made before it.
                    vorbis_block_clear(&m_Block);
                    vorbis_dsp_clear(&m_Dsp);
                }
                vorbis_comment_clear(&m_Comment);
                vorbis_info_clear(&m_Info);
            }

            bool Valid() const { return m_Valid; }

            void WriteHeaders(FILE* file, bool first)
            {
                if (first)
                {
                    ogg_packet identification, comment, codebooks;
                    vorbis_analysis_headerout(&m_Dsp, &m_Comment, &identification, &comment, &codebooks);
                    // Vorbis needs its identification packet alone on the first page, hence the
                    // flush before the other two packets are queued.
                    ogg_stream_packetin(&m_Stream, &identification);
                    WritePages(file, m_Stream, true);
                    ogg_stream_packetin(&m_Stream, &comment);
                    ogg_stream_packetin(&m_Stream, &codebooks);
                    return;
                }
                // Sends the comment and codebook packets queued in the first round, and closes
                // their page so that sound data begins on a new one.
                WritePages(file, m_Stream, true);
            }

            void WriteSamples(FILE* file)
            {
                const auto total = int64_t(std::llround(m_Description.soundSeconds * m_Description.rate));
                const int64_t chunk = 1024;
                for (int64_t start = 0; start < total; start += chunk)
                {
                    // The last chunk may be short: 3 seconds at 22050 are 66150 samples, which is
                    // 64 chunks of 1024 and one of 614.
                    const int64_t count = std::min(chunk, total - start);
                    float** buffer = vorbis_analysis_buffer(&m_Dsp, int(count));
                    for (int c = 0; c < m_Description.channels; ++c)
                        for (int64_t i = 0; i < count; ++i)
                            buffer[c][i] = m_Description.sample(c, start + i);
                    vorbis_analysis_wrote(&m_Dsp, int(count));
                    Drain(file);
                }
                // A count of 0 tells the encoder that the sound has ended. It then releases the
                // blocks it was holding back, and the last packet marks the end of the stream.
                vorbis_analysis_wrote(&m_Dsp, 0);
                Drain(file);
                WritePages(file, m_Stream, true);
            }

        private:
            void Drain(FILE* file)
            {
                // Samples fed in do not map one to one to blocks: a call may yield none or
                // several, so the loop runs until no full block is left.
                while (vorbis_analysis_blockout(&m_Dsp, &m_Block) == 1)
                {
                    // With no packet given, the coded block goes through the bit rate manager,
                    // which hands the packets out below.
                    vorbis_analysis(&m_Block, nullptr);
                    vorbis_bitrate_addblock(&m_Block);
                    ogg_packet packet;
                    while (vorbis_bitrate_flushpacket(&m_Dsp, &packet) == 1)
                        ogg_stream_packetin(&m_Stream, &packet);
                }
                WritePages(file, m_Stream, false);
            }

            const Description& m_Description;
            vorbis_info m_Info;
            vorbis_comment m_Comment;
            vorbis_dsp_state m_Dsp;
            vorbis_block m_Block;
            ogg_stream_state m_Stream;
            bool m_Valid = false;
        };
    }

    void RgbToYCbCr(const Rgb& rgb, uint8_t& y, uint8_t& cb, uint8_t& cr)
    {
        // Brightness is squeezed into 16 to 235 and colour into 16 to 240 around 128. The night
        // sky { 24, 32, 72 } has luma 34.168, which gives y 45, cb 147 and cr 122; a grey has b
        // and r equal to luma, so both colours stay at 128.
        const double r = rgb.r, g = rgb.g, b = rgb.b;
        const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
        y = Clamp(16 + luma * 219.0 / 255.0);
        cb = Clamp(128 + (b - luma) / 1.772 * 224.0 / 255.0);
        cr = Clamp(128 + (r - luma) / 1.402 * 224.0 / 255.0);
    }

    bool Write(const std::string& path, const Description& description)
    {
        File file(std::fopen(path.c_str(), "wb"));
        if (!file)
            return false;
        std::unique_ptr<PictureEncoder> picture;
        std::unique_ptr<SoundEncoder> sound;
        if (description.frames > 0)
            picture = std::make_unique<PictureEncoder>(description);
        if (description.soundSeconds > 0)
            sound = std::make_unique<SoundEncoder>(description);
        // Checked before the first header, because WriteHeaders hands the library state on without
        // a test of its own. An encoder that was not asked for is null and does not count as a
        // failure.
        if ((picture && !picture->Valid()) || (sound && !sound->Valid()))
            return false;
        // Every stream's first page comes before any other page.
        for (bool first : { true, false })
        {
            if (picture)
                picture->WriteHeaders(file.get(), first);
            if (sound)
                sound->WriteHeaders(file.get(), first);
        }
        if (picture)
            picture->WriteFrames(file.get());
        if (sound)
            sound->WriteSamples(file.get());
        return std::ferror(file.get()) == 0;
    }
}
