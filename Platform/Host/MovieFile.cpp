/*
 * Splits an Ogg file into logical streams, decodes Theora frames to RGBA or packed planes, and
 * decodes Vorbis to interleaved floats. MoviePicture and MovieSound own separate OggReaders, so
 * they share no file position or decoder. MoviePicture::Open reads the headers and starts a thread
 * running DecodeAhead, which stays one frame ahead of the caller. The finished frame passes
 * through a single slot in MoviePicture::State, guarded by a mutex, and AdvanceTo takes it by
 * swapping buffers. Sound has no thread: Read pulls packets until the request is filled.
 */
#include "Platform/Host/MovieFile.h"
#include "Platform/Host/TheoraLibrary.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <ogg/ogg.h>
#include <sys/stat.h>
#include <vorbis/codec.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host
{
    namespace
    {
        const size_t kReadChunk = 64 * 1024;
        // A movie's first page lies at its start; this much of anything else is no Ogg file.
        const size_t kMaxBytesBeforeFirstPage = 256 * 1024;
        const int kMaxDimension = 4096;
        // The decoder allocates the whole coded frame, which may reach past the picture only by its
        // offset (a byte) and the rounding to whole macroblocks.
        const unsigned kMaxFrameDimension = kMaxDimension + 256 + 16;
        const int kMaxChannels = 8;

        enum class StreamKind
        {
            kPicture,
            kSound,
            kOther,
        };

        // Tells a stream by its first packet: a type byte, 0x80 for Theora's identification header
        // or 0x01 for Vorbis's, then the codec's name. The length test comes first because a
        // packet may be shorter than the 7 bytes compared.
        StreamKind KindOf(const ogg_packet& packet)
        {
            if (packet.bytes >= 7 && packet.packet[0] == 0x80 && std::memcmp(packet.packet + 1, "theora", 6) == 0)
                return StreamKind::kPicture;
            if (packet.bytes >= 7 && packet.packet[0] == 0x01 && std::memcmp(packet.packet + 1, "vorbis", 6) == 0)
                return StreamKind::kSound;
            return StreamKind::kOther;
        }

        // The packets of one logical stream of an Ogg file, skipping the pages of the others.
        class OggReader
        {
        public:
            OggReader() { ogg_sync_init(&m_Sync); }
            ~OggReader()
            {
                // m_Stream stays uninitialised until OpenStream succeeds; clearing it without this
                // flag would free garbage pointers.
                if (m_HasStream)
                    ogg_stream_clear(&m_Stream);
                ogg_sync_clear(&m_Sync);
                if (m_File != nullptr)
                    std::fclose(m_File);
            }
            OggReader(const OggReader&) = delete;
            OggReader& operator=(const OggReader&) = delete;

            bool OpenFile(const std::string& path, std::string& error)
            {
                struct stat info;
                if (::stat(path.c_str(), &info) != 0)
                {
                    error = "there is no such file";
                    return false;
                }
                if (!S_ISREG(info.st_mode))
                {
                    error = "it is not a file";
                    return false;
                }
                m_File = std::fopen(path.c_str(), "rb");
                if (m_File == nullptr)
                {
                    error = "it cannot be read";
                    return false;
                }
                return true;
            }

            // The beginning pages (one per logical stream) and the kind of each stream's first packet.
            bool ReadStreamKinds(std::vector<std::pair<int, StreamKind>>& streams, std::string& error)
            {
                ogg_page page;
                size_t scanned = 0;
                for (;;)
                {
                    const int got = ogg_sync_pageout(&m_Sync, &page);
                    if (got == 1)
                    {
                        // Ogg puts the beginning pages of all streams before any other page, so
                        // the first page without that mark ends the list.
                        if (!ogg_page_bos(&page))
                            break;
                        ogg_stream_state stream;
                        ogg_stream_init(&stream, ogg_page_serialno(&page));
                        ogg_packet packet;
                        StreamKind kind = StreamKind::kOther;
                        if (ogg_stream_pagein(&stream, &page) == 0 && ogg_stream_packetout(&stream, &packet) == 1)
                            kind = KindOf(packet);
                        ogg_stream_clear(&stream);
                        streams.emplace_back(ogg_page_serialno(&page), kind);
                        continue;
                    }
                    // A negative result means bytes were skipped in search of a page. Before the
                    // first page that is tolerated; after one it ends the scan with the streams
                    // found so far.
                    if (got < 0 && streams.empty())
                        continue;
                    if (!streams.empty() && got < 0)
                        break;
                    // The limit is tested before reading: after four chunks scanned is 262144, not
                    // above it, so a fifth is still read and the scan stops at 320 KiB.
                    if (scanned > kMaxBytesBeforeFirstPage || !ReadMore(scanned))
                        break;
                }
                if (streams.empty())
                {
                    error = "it is not an Ogg file";
                    return false;
                }
                return true;
            }

            bool OpenStream(const std::string& path, StreamKind wanted, const char* what, std::string& error)
            {
                std::vector<std::pair<int, StreamKind>> streams;
                if (!OpenFile(path, error) || !ReadStreamKinds(streams, error))
                    return false;
                const auto found = std::find_if(streams.begin(), streams.end(),
                                                [&](const auto& stream) { return stream.second == wanted; });
                if (found == streams.end())
                {
                    error = std::string("it holds no ") + what;
                    return false;
                }
                // The scan consumed the beginning pages, which carry the first header packet.
                // Rewinding and dropping the buffered bytes lets Next deliver that header again.
                std::rewind(m_File);
                ogg_sync_reset(&m_Sync);
                ogg_stream_init(&m_Stream, found->first);
                m_HasStream = true;
                return true;
            }

            // 1 with a packet, 0 at the end of the stream or the file, -1 where data went missing.
            int Next(ogg_packet& packet)
            {
                for (;;)
                {
                    // Buffered packets go out before another page is read, so those on the last
                    // page still come out after m_EndOfStream is set. The packet's bytes belong to
                    // m_Stream and stay valid until the next call.
                    const int got = ogg_stream_packetout(&m_Stream, &packet);
                    if (got != 0)
                        return got;
                    if (m_EndOfStream)
                        return 0;
                    ogg_page page;
                    if (!ReadPage(page))
                        return 0;
                    if (ogg_page_serialno(&page) != m_Stream.serialno)
                        continue;
                    m_EndOfStream = ogg_page_eos(&page) != 0;
                    ogg_stream_pagein(&m_Stream, &page);
                }
            }

        private:
            // False means that nothing came, at the end of the file or on a read error. Pages
            // taken from m_Sync earlier become invalid, as ogg_sync_buffer may move its memory.
            bool ReadMore(size_t& total)
            {
                char* buffer = ogg_sync_buffer(&m_Sync, kReadChunk);
                const size_t read = std::fread(buffer, 1, kReadChunk, m_File);
                ogg_sync_wrote(&m_Sync, long(read));
                total += read;
                return read > 0;
            }

            bool ReadPage(ogg_page& page)
            {
                size_t total = 0;
                for (;;)
                {
                    const int got = ogg_sync_pageout(&m_Sync, &page);
                    if (got == 1)
                        return true;
                    if (got == 0 && !ReadMore(total))
                        return false;
                }
            }

            FILE* m_File = nullptr;
            ogg_sync_state m_Sync;
            ogg_stream_state m_Stream;
            bool m_HasStream = false;
            bool m_EndOfStream = false;
        };

        uint8_t Clamp(int value) { return uint8_t(value < 0 ? 0 : value > 255 ? 255 : value); }
    }

    // Bytes outside the nominal range are accepted and clamped. Y 235 with neutral chroma gives
    // 219 * 76309 + 32768 = 16744439, which shifted by 16 is 255; Y 255 gives 278 and is clamped
    // to 255.
    void YCbCrToRGB(int y, int cb, int cr, uint8_t rgb[3])
    {
        // 16.16 fixed point of 255/219, and of the chroma weights scaled by 255/224.
        const int luma = (y - 16) * 76309;
        const int u = cb - 128, v = cr - 128;
        const int half = 1 << 15;
        rgb[0] = Clamp((luma + 104597 * v + half) >> 16);
        rgb[1] = Clamp((luma - 25675 * u - 53279 * v + half) >> 16);
        rgb[2] = Clamp((luma + 132201 * u + half) >> 16);
    }

    namespace
    {
#if defined(__SSE2__)
        // Eight pixels sharing four chroma samples. Each weight above 16 bits is split into a whole
        // multiple of 65536, added as a shifted value, and a 16-bit rest that madd multiplies, so the
        // sums are the scalar conversion's exactly.
        void EightPixelsToRGBA(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, uint8_t* out)
        {
            // Reads exactly 8 luma bytes and 4 bytes from each chroma row, at any alignment, and
            // writes 32 bytes.
            const __m128i zero = _mm_setzero_si128();
            const __m128i l =
                _mm_sub_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(luma)), zero),
                              _mm_set1_epi16(16));
            int32_t cb4, cr4;
            std::memcpy(&cb4, cb, 4);
            std::memcpy(&cr4, cr, 4);
            const __m128i bias = _mm_set1_epi16(128);
            __m128i u = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(cb4), zero), bias);
            __m128i v = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(cr4), zero), bias);
            // Doubles the chroma samples, so pixels 0 and 1 share the first, 2 and 3 the second,
            // and so on. The register's upper half, which held no samples, drops out here.
            u = _mm_unpacklo_epi16(u, u);
            v = _mm_unpacklo_epi16(v, v);
            const __m128i half = _mm_set1_epi32(1 << 15);
            // 76309 = 65536 + 10773; 104597 = 2 * 65536 - 26475; 53279 = 65536 - 12257;
            // 132201 = 2 * 65536 + 1129.
            const __m128i kR = _mm_set_epi16(-26475, 10773, -26475, 10773, -26475, 10773, -26475, 10773);
            const __m128i kG = _mm_set_epi16(-25675, 10773, -25675, 10773, -25675, 10773, -25675, 10773);
            // Green has three products and madd adds two, so v gets a second one: -53279 * v is
            // -65536 * v + 12257 * v, the first part being the subtraction of v16.
            const __m128i kGv = _mm_set_epi16(0, 12257, 0, 12257, 0, 12257, 0, 12257);
            const __m128i kB = _mm_set_epi16(1129, 10773, 1129, 10773, 1129, 10773, 1129, 10773);
            __m128i channel[2][3];
            for (int h = 0; h < 2; ++h)
            {
                const __m128i lu = h == 0 ? _mm_unpacklo_epi16(l, u) : _mm_unpackhi_epi16(l, u);
                const __m128i lv = h == 0 ? _mm_unpacklo_epi16(l, v) : _mm_unpackhi_epi16(l, v);
                const __m128i v0 = h == 0 ? _mm_unpacklo_epi16(v, zero) : _mm_unpackhi_epi16(v, zero);
                // With zero below it, the 16-bit value lands in the upper word: that is the value
                // times 65536, sign kept, without a multiplication.
                const __m128i l16 = h == 0 ? _mm_unpacklo_epi16(zero, l) : _mm_unpackhi_epi16(zero, l);
                const __m128i u16 = h == 0 ? _mm_unpacklo_epi16(zero, u) : _mm_unpackhi_epi16(zero, u);
                const __m128i v16 = h == 0 ? _mm_unpacklo_epi16(zero, v) : _mm_unpackhi_epi16(zero, v);
                const __m128i base = _mm_add_epi32(l16, half);
                const __m128i r = _mm_add_epi32(_mm_add_epi32(base, _mm_add_epi32(v16, v16)), _mm_madd_epi16(lv, kR));
                const __m128i g = _mm_add_epi32(_mm_sub_epi32(base, v16),
                                                _mm_add_epi32(_mm_madd_epi16(lu, kG), _mm_madd_epi16(v0, kGv)));
                const __m128i b = _mm_add_epi32(_mm_add_epi32(base, _mm_add_epi32(u16, u16)), _mm_madd_epi16(lu, kB));
                channel[h][0] = _mm_srai_epi32(r, 16);
                channel[h][1] = _mm_srai_epi32(g, 16);
                channel[h][2] = _mm_srai_epi32(b, 16);
            }
            __m128i bytes[3];
            for (int c = 0; c < 3; ++c)
            {
                // The two saturating packs do the work of Clamp: 278 becomes 255 and -19 becomes
                // 0.
                const __m128i words = _mm_packs_epi32(channel[0][c], channel[1][c]);
                bytes[c] = _mm_packus_epi16(words, words);
            }
            const __m128i rg = _mm_unpacklo_epi8(bytes[0], bytes[1]);
            const __m128i ba = _mm_unpacklo_epi8(bytes[2], _mm_set1_epi8(-1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(rg, ba));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi16(rg, ba));
        }
#endif
    }

    void YCbCrRowToRGBA(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, int xShift, int width, uint8_t* out)
    {
        int x = 0;
#if defined(__SSE2__)
        // The vector loop handles halved chroma alone. x grows by 8, so each block starts on a
        // chroma sample; a width of 20 gives two blocks and leaves four pixels to the scalar loop,
        // which otherwise does the whole row.
        if (xShift == 1)
            for (; x + 8 <= width; x += 8)
                EightPixelsToRGBA(luma + x, cb + x / 2, cr + x / 2, out + 4 * x);
#endif
        for (; x < width; ++x)
        {
            YCbCrToRGB(luma[x], cb[x >> xShift], cr[x >> xShift], out + 4 * x);
            out[4 * x + 3] = 255;
        }
    }

    // Leaves streams untouched on failure. On success a flag that was already true stays true, so
    // pass a fresh MovieStreams. An Ogg file with neither kind still returns true.
    bool ProbeMovie(const std::string& path, MovieStreams& streams, std::string& error)
    {
        OggReader reader;
        std::vector<std::pair<int, StreamKind>> kinds;
        if (!reader.OpenFile(path, error) || !reader.ReadStreamKinds(kinds, error))
            return false;
        for (const auto& kind : kinds)
        {
            streams.picture = streams.picture || kind.second == StreamKind::kPicture;
            streams.sound = streams.sound || kind.second == StreamKind::kSound;
        }
        return true;
    }

    // What one opened picture needs, replaced as a whole by the next Open. Once the thread runs,
    // the reader, the decoder's contents, pending and decodedIndex are its own; ahead, aheadIndex,
    // full, aheadEnds and stop are accessed under mutex.
    struct MoviePicture::State
    {
        const TheoraLibrary& theora;
        OggReader reader;
        th_info info;
        th_comment comment;
        th_setup_info* setup = nullptr;
        th_dec_ctx* decoder = nullptr;
        // The first picture packet, read while looking for the end of the headers.
        std::vector<unsigned char> pending;
        bool hasPending = false;
        // The frame decoded ahead: the decoding thread fills it while it is not full, the caller
        // takes it while it is; an end instead of a frame stops the thread.
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<uint8_t> ahead;
        int64_t aheadIndex = -1, decodedIndex = -1;
        bool full = false, aheadEnds = false, stop = false;
        std::thread thread;

        explicit State(const TheoraLibrary& library) : theora(library)
        {
            theora.info_init(&info);
            theora.comment_init(&comment);
        }
        ~State()
        {
            if (decoder != nullptr)
                theora.decode_free(decoder);
            theora.setup_free(setup);
            theora.comment_clear(&comment);
            theora.info_clear(&info);
        }
    };

    MoviePicture::MoviePicture() = default;
    // The thread works on m_State through this, so it must be joined before the members go;
    // destroying a joinable std::thread would also terminate the program.
    MoviePicture::~MoviePicture() { StopDecoding(); }

    // Does nothing when no thread was started or it is already joined. A thread busy decoding
    // finishes that frame first, so this may wait that long.
    void MoviePicture::StopDecoding()
    {
        if (!m_State || !m_State->thread.joinable())
            return;
        {
            // Set under the mutex so that the change cannot fall between the thread's test of its
            // condition and its going to sleep, which would lose the wake-up and hang the join.
            std::lock_guard<std::mutex> lock(m_State->mutex);
            m_State->stop = true;
        }
        m_State->changed.notify_all();
        m_State->thread.join();
    }

    bool MoviePicture::Open(const std::string& path, std::string& error, MovieFrameFormat format)
    {
        StopDecoding();
        const TheoraLibrary* theora = OpenTheoraLibrary(error);
        if (theora == nullptr)
        {
            m_State.reset();
            return false;
        }
        m_State = std::make_unique<State>(*theora);
        State& state = *m_State;
        // From here a failure leaves m_State set but its decoder null, which is what AdvanceTo
        // tests.
        if (!state.reader.OpenStream(path, StreamKind::kPicture, "picture", error))
            return false;
        ogg_packet packet;
        for (;;)
        {
            const int got = state.reader.Next(packet);
            if (got <= 0)
            {
                error = "its picture ends inside its headers";
                return false;
            }
            // Positive for a header, 0 for the first packet of picture data, negative for an
            // error. That data packet cannot be put back into the reader, so it is kept in pending
            // for the first DecodeNextFrame.
            const int header = state.theora.decode_headerin(&state.info, &state.comment, &state.setup, &packet);
            if (header < 0)
            {
                error = "its picture headers are damaged";
                return false;
            }
            if (header == 0)
                break;
        }
        const th_info& info = state.info;
        // CopyPlanes and ConvertFrame index the decoder's planes without checks of their own, so
        // the picture must be proved to lie inside the coded frame here. The rate must be finite
        // and not zero because AdvanceTo divides by it.
        if (info.pic_width == 0 || info.pic_height == 0 || info.pic_width > unsigned(kMaxDimension) ||
            info.pic_height > unsigned(kMaxDimension) || info.pic_x + info.pic_width > info.frame_width ||
            info.pic_y + info.pic_height > info.frame_height || info.frame_width > kMaxFrameDimension ||
            info.frame_height > kMaxFrameDimension || info.fps_numerator == 0 || info.fps_denominator == 0 ||
            info.pixel_fmt == TH_PF_RSVD)
        {
            error = "its picture size or rate is not supported";
            return false;
        }
        state.decoder = state.theora.decode_alloc(&state.info, state.setup);
        if (state.decoder == nullptr)
        {
            error = "its picture headers are damaged";
            return false;
        }
        state.pending.assign(packet.packet, packet.packet + packet.bytes);
        state.hasPending = true;
        m_Width = int(info.pic_width);
        m_Height = int(info.pic_height);
        m_FramesPerSecond = double(info.fps_numerator) / double(info.fps_denominator);
        m_Format = format;
        MoviePlanes& planes = m_Planes;
        // A clear bit 0 means chroma halved across, a clear bit 1 halved down: 4:2:0 is 0 and
        // gives shifts 1 and 1, 4:2:2 is 2 and gives 1 and 0, 4:4:4 is 3 and gives 0 and 0.
        planes.shiftX = (info.pixel_fmt & 1) == 0 ? 1 : 0;
        planes.shiftY = (info.pixel_fmt & 2) == 0 ? 1 : 0;
        planes.leadX = int(info.pic_x) & planes.shiftX;
        planes.leadY = int(info.pic_y) & planes.shiftY;
        // Counts partly covered chroma samples too. With pic_x 3, width 5 and halved chroma, the
        // lead is 1 and (1 + 5 + 1) >> 1 = 3: luma columns 3 to 7 use chroma columns 1 to 3.
        planes.chromaWidth = (planes.leadX + m_Width + planes.shiftX) >> planes.shiftX;
        planes.chromaHeight = (planes.leadY + m_Height + planes.shiftY) >> planes.shiftY;
        m_FrameIndex = -1;
        m_Ended = false;
        m_Pixels.clear();
        // Started last: the thread reads the size, format and planes set above without a lock, and
        // they stay unchanged until StopDecoding has joined it.
        state.thread = std::thread([this] { DecodeAhead(); });
        return true;
    }

    // Decodes and converts without the lock, so the caller is held up just for a swap. A second
    // finished frame waits in pixels until the slot is free. The thread ends on stop or after
    // passing on the end of the picture.
    void MoviePicture::DecodeAhead()
    {
        State& state = *m_State;
        std::vector<uint8_t> pixels;
        for (;;)
        {
            const bool decoded = DecodeNextFrame();
            if (decoded && m_Format == MovieFrameFormat::kPlanes)
                CopyPlanes(pixels);
            else if (decoded)
                ConvertFrame(pixels);
            std::unique_lock<std::mutex> lock(state.mutex);
            state.changed.wait(lock, [&] { return !state.full || state.stop; });
            if (state.stop)
                return;
            // Swapping circulates three buffers among pixels, ahead and m_Pixels, so once all have
            // frame size nothing more is allocated. At the end of the picture the bytes are
            // leftovers that aheadEnds tells AdvanceTo to ignore.
            state.ahead.swap(pixels);
            state.aheadIndex = state.decodedIndex;
            state.aheadEnds = !decoded;
            state.full = true;
            state.changed.notify_all();
            if (!decoded)
                return;
        }
    }

    bool MoviePicture::DecodeNextFrame()
    {
        State& state = *m_State;
        ogg_packet packet;
        if (state.hasPending)
        {
            std::memset(&packet, 0, sizeof(packet));
            packet.packet = state.pending.data();
            packet.bytes = long(state.pending.size());
            state.hasPending = false;
        }
        else
        {
            int got;
            // Gaps are skipped; decoding goes on with the next whole packet.
            while ((got = state.reader.Next(packet)) < 0)
                ;
            if (got == 0)
                return false;
        }
        ogg_int64_t granule = 0;
        // A repeated frame gives a positive code and counts as a frame, which keeps the index in
        // step with time.
        if (state.theora.decode_packetin(state.decoder, &packet, &granule) < 0)
            return false;
        ++state.decodedIndex;
        return true;
    }

    // The decoder's planes are valid until the next packet is decoded, so this and ConvertFrame
    // must run before the next DecodeNextFrame. At 640 x 480 in 4:2:0, out takes 307200 + 2 *
    // 76800 = 460800 bytes, against 1228800 in RGBA.
    void MoviePicture::CopyPlanes(std::vector<uint8_t>& out)
    {
        th_ycbcr_buffer planes;
        m_State->theora.decode_ycbcr_out(m_State->decoder, planes);
        const th_info& info = m_State->info;
        const MoviePlanes& layout = m_Planes;
        const size_t lumaBytes = size_t(m_Width) * m_Height;
        const size_t chromaBytes = size_t(layout.chromaWidth) * layout.chromaHeight;
        out.resize(lumaBytes + 2 * chromaBytes);
        for (int row = 0; row < m_Height; ++row)
            std::memcpy(out.data() + size_t(row) * m_Width,
                        planes[0].data + ptrdiff_t(int(info.pic_y) + row) * planes[0].stride + info.pic_x,
                        size_t(m_Width));
        // Rounds down to the chroma sample covering the first picture pixel; leadX and leadY tell
        // the caller which half of it that pixel uses.
        const int x0 = int(info.pic_x) >> layout.shiftX, y0 = int(info.pic_y) >> layout.shiftY;
        for (int plane = 1; plane < 3; ++plane)
            for (int row = 0; row < layout.chromaHeight; ++row)
                std::memcpy(out.data() + lumaBytes + (plane - 1) * chromaBytes + size_t(row) * layout.chromaWidth,
                            planes[plane].data + ptrdiff_t(y0 + row) * planes[plane].stride + x0,
                            size_t(layout.chromaWidth));
    }

    void MoviePicture::ConvertFrame(std::vector<uint8_t>& pixels)
    {
        th_ycbcr_buffer planes;
        m_State->theora.decode_ycbcr_out(m_State->decoder, planes);
        const th_info& info = m_State->info;
        const int xShift = m_Planes.shiftX, yShift = m_Planes.shiftY;
        pixels.resize(size_t(m_Width) * m_Height * 4);
        // An odd picture offset starts between two chroma samples: the row then starts one pixel
        // early, into a row of its own, so the pairs line up.
        const int x0 = int(info.pic_x), lead = m_Planes.leadX;
        // With pic_x 3 and halved chroma the row begins at luma column 2 and chroma column 1, is
        // converted m_Width + 1 pixels wide, and loses its first pixel in the copy. Written
        // straight into pixels, the last row would run past the end.
        std::vector<uint8_t> shifted(lead != 0 ? size_t(m_Width + 1) * 4 : 0);
        for (int row = 0; row < m_Height; ++row)
        {
            const int y = int(info.pic_y) + row;
            const unsigned char* luma = planes[0].data + ptrdiff_t(y) * planes[0].stride + x0 - lead;
            const unsigned char* cb = planes[1].data + ptrdiff_t(y >> yShift) * planes[1].stride + (x0 >> xShift);
            const unsigned char* cr = planes[2].data + ptrdiff_t(y >> yShift) * planes[2].stride + (x0 >> xShift);
            uint8_t* out = pixels.data() + size_t(row) * m_Width * 4;
            if (lead == 0)
                YCbCrRowToRGBA(luma, cb, cr, xShift, m_Width, out);
            else
            {
                YCbCrRowToRGBA(luma, cb, cr, xShift, m_Width + 1, shifted.data());
                std::memcpy(out, shifted.data() + 4, size_t(m_Width) * 4);
            }
        }
    }

    // Takes frames from the slot until the wanted one is reached; those passed over are still
    // decoded, as later frames build on them. An earlier time leaves the current frame in place.
    // Blocks while the decoding thread is behind.
    bool MoviePicture::AdvanceTo(double seconds)
    {
        if (!m_State || m_State->decoder == nullptr)
            return false;
        // Negative times count as 0. The small addend keeps a time worked out as index / rate from
        // falling just under the index and giving the frame before. At 25 frames per second, 1.0
        // gives frame 25.
        const auto target = int64_t(std::floor(std::max(0.0, seconds) * m_FramesPerSecond + 1e-9));
        State& state = *m_State;
        while (!m_Ended && m_FrameIndex < target)
        {
            std::unique_lock<std::mutex> lock(state.mutex);
            state.changed.wait(lock, [&] { return state.full; });
            // The thread finishes after passing on the end, so m_Ended must keep later calls from
            // waiting for a frame that will not come.
            m_Ended = state.aheadEnds;
            if (!m_Ended)
            {
                m_Pixels.swap(state.ahead);
                m_FrameIndex = state.aheadIndex;
            }
            state.full = false;
            state.changed.notify_all();
        }
        // The last frame keeps its full duration: with index 49 at 25 per second the picture lasts
        // until 2.0, so 1.99 returns true and 2.0 false.
        return !(m_Ended && (double(m_FrameIndex) + 1) / m_FramesPerSecond <= seconds);
    }

    // dsp keeps a pointer to info, and block one to dsp, so a State must not move; m_State holds
    // it on the heap.
    struct MovieSound::State
    {
        OggReader reader;
        vorbis_info info;
        vorbis_comment comment;
        vorbis_dsp_state dsp;
        vorbis_block block;
        bool decoding = false;

        State()
        {
            vorbis_info_init(&info);
            vorbis_comment_init(&comment);
        }
        ~State()
        {
            // dsp and block are set up only after the headers and format are accepted. They go
            // before info, which dsp still points to.
            if (decoding)
            {
                vorbis_block_clear(&block);
                vorbis_dsp_clear(&dsp);
            }
            vorbis_comment_clear(&comment);
            vorbis_info_clear(&info);
        }
    };

    MovieSound::MovieSound() = default;
    MovieSound::~MovieSound() = default;

    bool MovieSound::Open(const std::string& path, std::string& error)
    {
        m_State = std::make_unique<State>();
        State& state = *m_State;
        if (!state.reader.OpenStream(path, StreamKind::kSound, "sound", error))
            return false;
        // A Vorbis stream starts with three header packets, all needed for decoding, so a gap or
        // an early end is fatal here.
        for (int header = 0; header < 3; ++header)
        {
            ogg_packet packet;
            if (state.reader.Next(packet) != 1 || vorbis_synthesis_headerin(&state.info, &state.comment, &packet) != 0)
            {
                error = "its sound headers are damaged";
                return false;
            }
        }
        if (state.info.channels < 1 || state.info.channels > kMaxChannels || state.info.rate < 1000 ||
            state.info.rate > 192000 || vorbis_synthesis_init(&state.dsp, &state.info) != 0)
        {
            error = "its sound format is not supported";
            return false;
        }
        vorbis_block_init(&state.dsp, &state.block);
        state.decoding = true;
        m_Channels = state.info.channels;
        m_Rate = int(state.info.rate);
        return true;
    }

    // interleaved must hold frames * m_Channels floats. Samples left over stay in dsp for the next
    // call: with 1024 ready and 1000 wanted, 24 remain.
    size_t MovieSound::Read(float* interleaved, size_t frames)
    {
        if (!m_State || !m_State->decoding)
            return 0;
        State& state = *m_State;
        size_t done = 0;
        while (done < frames)
        {
            float** pcm = nullptr;
            // Reports what is ready without using it up. The first packet yields nothing, since
            // Vorbis overlaps neighbouring blocks, and the loop then feeds another.
            const int ready = vorbis_synthesis_pcmout(&state.dsp, &pcm);
            if (ready > 0)
            {
                const size_t take = std::min(size_t(ready), frames - done);
                for (size_t i = 0; i < take; ++i)
                    for (int c = 0; c < m_Channels; ++c)
                        interleaved[(done + i) * m_Channels + c] = pcm[c][i];
                // Marks the copied samples as consumed; without it the next round would deliver
                // them again.
                vorbis_synthesis_read(&state.dsp, int(take));
                done += take;
                continue;
            }
            ogg_packet packet;
            const int got = state.reader.Next(packet);
            if (got == 0)
                break;
            // A packet that is lost or does not decode is skipped: the sound goes on after it.
            if (got == 1 && vorbis_synthesis(&state.block, &packet) == 0)
                vorbis_synthesis_blockin(&state.dsp, &state.block);
        }
        return done;
    }
}
