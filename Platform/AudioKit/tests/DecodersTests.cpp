/*
 * Checks what the kit decodes from memory, files, file regions and user callbacks, down to the
 * sample values and the error codes. Most tests go through Create, which opens a sound and copies
 * out its PCM data, and then compare the result with bytes built by wavfile or with a reference
 * decoder's output stored as WAV. The streaming test instead plays a sound through the harness and
 * counts what was heard, because its data arrives while the sound is playing. The
 * compressed-format tests need the files under AUDIO_FIXTURES.
 */
#include "Platform/AudioKit/tests/KitHarness.h"
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

using namespace FMOD;

namespace
{
    // What Create learned about a sound. When creation fails, only the result is set and the rest
    // keeps these defaults, which is why the refused cases can expect 0 frames.
    struct Decoded
    {
        RESULT result = FMOD_OK;
        SOUND_FORMAT format = FMOD_SOUND_FORMAT_NONE;
        int channels = 0;
        unsigned int frames = 0;
        std::vector<uint8_t> bytes;
    };

    // Opens the sound and reads all its PCM data through one lock. The info may be null when a
    // plain file name is given.
    Decoded Create(KitHarness& kit, const char* nameOrData, MODE mode, CREATESOUNDEXINFO* info)
    {
        Decoded d;
        Sound sound;
        d.result = kit.system->createSound(nameOrData, mode, info, &sound);
        if (d.result != FMOD_OK)
            return d;
        sound.getFormat(nullptr, &d.format, &d.channels, nullptr);
        sound.getLength(&d.frames, FMOD_TIMEUNIT_PCM);
        unsigned int bytes = 0;
        sound.getLength(&bytes, FMOD_TIMEUNIT_PCMBYTES);
        void *p1, *p2;
        unsigned int l1, l2;
        if (bytes != 0 && sound.lock(0, bytes, &p1, &p2, &l1, &l2) == FMOD_OK)
        {
            // A lock from offset 0 over the full length does not wrap, so the first part holds
            // everything. The bytes are copied before unlock because the pointer is good only
            // until then.
            d.bytes.assign(static_cast<uint8_t*>(p1), static_cast<uint8_t*>(p1) + l1);
            sound.unlock(p1, p2, l1, l2);
        }
        return d;
    }

    // Takes the info by value and overwrites its size and length, so a caller can reuse one
    // structure for several calls and need not fill in either field.
    Decoded FromMemory(KitHarness& kit, const std::vector<uint8_t>& bytes, CREATESOUNDEXINFO info = {},
                       MODE mode = FMOD_2D)
    {
        info.cbsize = sizeof(info);
        info.length = unsigned(bytes.size());
        return Create(kit, reinterpret_cast<const char*>(bytes.data()), mode | FMOD_OPENMEMORY, &info);
    }

    // Copying avoids reading 16-bit values through a byte pointer. A trailing odd byte is dropped:
    // 7 bytes give 3 samples.
    std::vector<int16_t> AsInt16(const std::vector<uint8_t>& bytes)
    {
        std::vector<int16_t> out(bytes.size() / 2);
        std::memcpy(out.data(), bytes.data(), out.size() * 2);
        return out;
    }

    // The reference decoder's output, as 16-bit samples.
    std::vector<int16_t> ReferenceSamples(const char* path)
    {
        wavfile::Audio audio = wavfile::Read(path);
        std::vector<int16_t> out;
        // Scales back to 16-bit steps, so -0.5 becomes -16384. Samples must stay below 1.0, as
        // 32768 does not fit the type.
        for (float f : audio.samples)
            out.push_back(int16_t(std::lround(f * 32768.0F)));
        return out;
    }

    // Lengths must agree exactly, while each sample may differ by one 16-bit step, which leaves
    // room for different rounding in two decoders.
    void ExpectSameSamples(const std::vector<int16_t>& ours, const std::vector<int16_t>& reference)
    {
        // Two empty vectors would otherwise count as a match.
        ASSERT_FALSE(reference.empty());
        ASSERT_EQ(ours.size(), reference.size());
        int worst = 0;
        for (size_t i = 0; i < ours.size(); ++i)
            worst = std::max(worst, std::abs(int(ours[i]) - int(reference[i])));
        EXPECT_LE(worst, 1);
    }
}

TEST(DecodersTests, WavSamplesOfEveryFormatKeepTheirValues)
{
    struct Case
    {
        int bits;
        bool isFloat;
        SOUND_FORMAT format;
        int channels;
    };
    const Case cases[] = {
        { 8, false, FMOD_SOUND_FORMAT_PCM8, 1 },     { 16, false, FMOD_SOUND_FORMAT_PCM16, 2 },
        { 24, false, FMOD_SOUND_FORMAT_PCM24, 1 },   { 32, false, FMOD_SOUND_FORMAT_PCM32, 2 },
        { 32, true, FMOD_SOUND_FORMAT_PCMFLOAT, 6 },
    };
    for (const Case& c : cases)
    {
        KitHarness kit;
        std::vector<float> samples;
        // Gives 60 frames whatever the channel count, with values from -0.8 to 0.8, so no format
        // clips. The period of 17 shares no factor with the channel counts, so swapped channels
        // would show.
        for (int i = 0; i < 60 * c.channels; ++i)
            samples.push_back(float(i % 17 - 8) / 10.0F);
        std::vector<uint8_t> file = wavfile::Encode({ c.channels, 32000, samples }, c.bits, c.isFloat);
        Decoded d = FromMemory(kit, file);
        SCOPED_TRACE(c.bits);
        ASSERT_EQ(d.result, FMOD_OK);
        EXPECT_EQ(d.format, c.format);
        EXPECT_EQ(d.channels, c.channels);
        EXPECT_EQ(d.frames, 60U);
        // The data chunk as written; 8-bit data signed, as the kit keeps it.
        std::vector<uint8_t> data(file.begin() + 44, file.end());
        // WAV stores 8-bit samples unsigned with silence at 128. Flipping the top bit subtracts
        // 128: 0x80 becomes 0 and 0xFF becomes 0x7F, or 127.
        if (c.bits == 8)
            for (uint8_t& b : data)
                b ^= 0x80;
        EXPECT_EQ(d.bytes, data);
    }
}

// Patches one header field at a time in a valid file of 100 mono 16-bit frames. Broken structure
// has to give FILE_BAD and an unusable layout FORMAT, while a wrong data size is tolerated.
TEST(DecodersTests, DamagedWavHeadersAreRefused)
{
    std::vector<uint8_t> good = wavfile::Encode({ 1, 22050, std::vector<float>(100, 0.25F) }, 16);
    struct Case
    {
        const char* what;
        size_t offset;
        std::vector<uint8_t> bytes; // written at offset; an empty one cuts the file there
        RESULT result;
        unsigned int frames;
    };
    // The offsets assume the plain 44-byte header: format tag at 16 + 4 = 20, channels at 22,
    // block size at 32, bits at 34 and data size at 40. An oversized data chunk is cut to the 200
    // bytes present, giving 100 frames, and 199 bytes hold only 99 whole frames.
    const Case cases[] = {
        { "cut inside the header", 30, {}, FMOD_ERR_FILE_BAD, 0 },
        { "no channels", 22, { 0, 0 }, FMOD_ERR_FORMAT, 0 },
        { "nine channels", 22, { 9, 0 }, FMOD_ERR_FORMAT, 0 },
        { "block size that does not match", 32, { 3, 0 }, FMOD_ERR_FORMAT, 0 },
        { "12-bit samples", 34, { 12, 0 }, FMOD_ERR_FORMAT, 0 },
        { "compressed format tag", 20, { 2, 0 }, FMOD_ERR_FORMAT, 0 },
        { "fmt chunk shorter than its fields", 16, { 8, 0, 0, 0 }, FMOD_ERR_FILE_BAD, 0 },
        { "data size past the end", 40, { 0xFF, 0xFF, 0xFF, 0x7F }, FMOD_OK, 100 },
        { "odd data size", 40, { 199, 0, 0, 0 }, FMOD_OK, 99 },
        { "not a RIFF file", 0, { 'R', 'I', 'F', 'X' }, FMOD_ERR_FORMAT, 0 },
    };
    for (const Case& c : cases)
    {
        KitHarness kit;
        // Each case damages a fresh copy, so the faults do not add up.
        std::vector<uint8_t> file = good;
        if (c.bytes.empty())
            file.resize(c.offset);
        else
            std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + ptrdiff_t(c.offset));
        Decoded d = FromMemory(kit, file);
        EXPECT_EQ(d.result, c.result) << c.what;
        EXPECT_EQ(d.frames, c.frames) << c.what;
    }
}

TEST(DecodersTests, RawDataTakesItsLayoutFromTheCreateInfo)
{
    KitHarness kit;
    // Three little-endian samples and one spare byte: 00 40 is 0x4000, or 16384, and 00 C0 is
    // 0xC000, or -16384. The seventh byte fills no frame and must not be counted.
    std::vector<uint8_t> raw = { 0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F, 0x01 };
    CREATESOUNDEXINFO info = {};
    info.format = FMOD_SOUND_FORMAT_PCM16;
    info.numchannels = 1;
    info.defaultfrequency = 8000;
    info.suggestedsoundtype = FMOD_SOUND_TYPE_RAW;
    Decoded d = FromMemory(kit, raw, info, FMOD_2D | FMOD_OPENRAW);
    ASSERT_EQ(d.result, FMOD_OK);
    EXPECT_EQ(d.frames, 3U);
    EXPECT_EQ(AsInt16(d.bytes), (std::vector<int16_t> { 16384, -16384, 32767 }));
    // Raw data has no header to supply the channel count, so zero must be refused rather than
    // replaced by a guess.
    info.numchannels = 0;
    EXPECT_EQ(FromMemory(kit, raw, info, FMOD_2D | FMOD_OPENRAW).result, FMOD_ERR_FORMAT);
}

TEST(DecodersTests, TypesTheKitDoesNotDecodeAreUnsupportedFormats)
{
    KitHarness kit;
    std::vector<uint8_t> file = wavfile::Encode({ 1, 22050, std::vector<float>(10, 0.1F) }, 16);
    // The bytes are a valid WAV file, so a refusal shows that the suggested type is obeyed and not
    // overruled by the content.
    for (int type : { 10, 12, 17, 21 })
    {
        CREATESOUNDEXINFO info = {};
        info.suggestedsoundtype = SOUND_TYPE(type);
        EXPECT_EQ(FromMemory(kit, file, info).result, FMOD_ERR_FORMAT) << type;
    }
    // With no type suggested the content decides, and this repeated byte forms neither a RIFF or
    // Ogg signature nor an MPEG frame sync.
    std::vector<uint8_t> noise(300, 0x33);
    EXPECT_EQ(FromMemory(kit, noise).result, FMOD_ERR_FORMAT);
    EXPECT_EQ(Create(kit, "/nonexistent/file.wav", FMOD_2D, nullptr).result, FMOD_ERR_FILE_NOTFOUND);
}

TEST(DecodersTests, MpegDecodesAsTheReferenceDecoderDoes)
{
    KitHarness kit;
    Decoded d = Create(kit, AUDIO_FIXTURES "/tone.mp3", FMOD_2D | FMOD_MPEGSEARCH, nullptr);
    ASSERT_EQ(d.result, FMOD_OK);
    EXPECT_EQ(d.format, FMOD_SOUND_FORMAT_PCM16);
    EXPECT_EQ(d.channels, 2);
    // The sample counts must match too, so the decoder has to treat the start and end of the file
    // as the reference does.
    ExpectSameSamples(AsInt16(d.bytes), ReferenceSamples(AUDIO_FIXTURES "/tone-mp3.wav"));
}

TEST(DecodersTests, VorbisDecodesAsTheReferenceDecoderDoes)
{
    KitHarness kit;
    Decoded d = Create(kit, AUDIO_FIXTURES "/tone.ogg", FMOD_2D, nullptr);
    ASSERT_EQ(d.result, FMOD_OK);
    EXPECT_EQ(d.channels, 2);
    ExpectSameSamples(AsInt16(d.bytes), ReferenceSamples(AUDIO_FIXTURES "/tone-ogg.wav"));
}

namespace
{
    // A download's file callbacks over a file's bytes, of which the first `arrived` are there: a
    // short read ends in "end of file" and a read past them is "not ready", while the size is that
    // of the whole file, and seeks reach only what has arrived.
    struct Download
    {
        // The field order matters: the tests build a Download from a braced list of bytes, then
        // arrived.
        std::vector<uint8_t> bytes;
        size_t arrived = 0;
        size_t at = 0;

        // Stores this object's address in the info, so the Download must stay in place and outlive
        // every sound opened with it. The callbacks capture nothing, which lets them convert to
        // plain function pointers; they find their state through the user data and the handle.
        void Bind(CREATESOUNDEXINFO& info)
        {
            info.cbsize = sizeof(info);
            info.userdata = this;
            info.useropen = [](const char*, int, unsigned int* size, void** handle, void** userdata) {
                auto* d = static_cast<Download*>(*userdata);
                *size = unsigned(d->bytes.size());
                *handle = d;
                return FMOD_OK;
            };
            // The handle is the Download itself, which its creator owns, so there is nothing to
            // free.
            info.userclose = [](void*, void*) { return FMOD_OK; };
            info.userread = [](void* handle, void* buffer, unsigned int size, unsigned int* read, void*) {
                auto* d = static_cast<Download*>(handle);
                *read = 0;
                if (d->at > d->arrived)
                    return FMOD_ERR_NOTREADY;
                *read = unsigned(std::min<size_t>(size, d->arrived - d->at));
                // With 5,000 bytes arrived and the position at 4,000, a request for 2,048 copies
                // 1,000 and reports end of file. Once more bytes have arrived, the next read
                // carries on from 5,000.
                std::memcpy(buffer, d->bytes.data() + d->at, *read);
                d->at += *read;
                return *read < size ? FMOD_ERR_FILE_EOF : FMOD_OK;
            };
            info.userseek = [](void* handle, unsigned int position, void*) {
                auto* d = static_cast<Download*>(handle);
                // A refused seek leaves the position alone. Seeking exactly to the end of the
                // arrived bytes is allowed.
                if (position > d->arrived)
                    return FMOD_ERR_FILE_COULDNOTSEEK;
                d->at = position;
                return FMOD_OK;
            };
        }
    };

    // The samples a stream of the file played, not counting silence: half of the file has arrived
    // when it starts, the rest after 200 blocks, unless the whole file is there at once.
    size_t HeardSamples(const std::string& path, bool whole)
    {
        std::ifstream in(path, std::ios::binary);
        Download download { { std::istreambuf_iterator<char>(in), {} } };
        // Catches a missing fixture, which would otherwise read as an empty download.
        EXPECT_GT(download.bytes.size(), 4096U) << path;
        download.arrived = whole ? download.bytes.size() : download.bytes.size() / 2;
        // Declared after the download so that it is destroyed first, while the callbacks' data
        // still exists.
        KitHarness kit;
        CREATESOUNDEXINFO info = {};
        download.Bind(info);
        Sound sound;
        // A stream reads while it plays, so the later bytes matter. Looping is off because repeats
        // would inflate the count.
        EXPECT_EQ(kit.system->createSound("download", FMOD_2D | FMOD_CREATESTREAM | FMOD_LOOP_OFF, &info, &sound),
                  FMOD_OK)
            << path;
        if (!sound)
            return 0;
        kit.Play(sound);
        kit.Mix(200);
        download.arrived = download.bytes.size();
        // Both variants mix 500 blocks in all, which keeps their counts comparable.
        kit.Mix(300);
        const std::vector<float> output = kit.Finish();
        // Counts values, not frames, so a stereo frame can add two. Zeros within the sound are
        // left out in both variants alike.
        return size_t(std::count_if(output.begin(), output.end(), [](float s) { return s != 0.0F; }));
    }
}

TEST(DecodersTests, FileRegionsAndUserFileCallbacksReadTheSameData)
{
    KitHarness kit;
    std::vector<uint8_t> wav = wavfile::Encode({ 1, 22050, std::vector<float>(50, -0.5F) }, 16);
    std::vector<uint8_t> file(100, 0xAB);
    file.insert(file.end(), wav.begin(), wav.end());
    std::string path = kit.Folder() / "packed.bin";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // kit opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));

    CREATESOUNDEXINFO region = {};
    region.cbsize = sizeof(region);
    region.fileoffset = 100;
    region.length = unsigned(wav.size());
    Decoded fromRegion = Create(kit, path.c_str(), FMOD_2D, &region);
    ASSERT_EQ(fromRegion.result, FMOD_OK);
    EXPECT_EQ(fromRegion.frames, 50U);
    // The region now ends one byte past the file and must be refused, unlike an oversized data
    // chunk inside a WAV, which is shortened.
    region.length = unsigned(wav.size()) + 1;
    EXPECT_EQ(Create(kit, path.c_str(), FMOD_2D, &region).result, FMOD_ERR_FILE_BAD);

    // Everything has arrived, so the callbacks act like an ordinary file. The size comes from the
    // open callback, and no length is set.
    Download download { wav, wav.size() };
    CREATESOUNDEXINFO user = {};
    download.Bind(user);
    Decoded fromUser = Create(kit, "download", FMOD_2D, &user);
    ASSERT_EQ(fromUser.result, FMOD_OK);
    EXPECT_EQ(fromUser.bytes, fromRegion.bytes);
}

TEST(DecodersTests, CompressedStreamsPlayOnAsTheRestOfADownloadArrives)
{
    struct Case
    {
        const char* name;
        // Counted over both channels, as HeardSamples does: four MPEG frames are 2 * 4 * 1152 =
        // 9,216 values.
        size_t lostSamples;
    };
    // Where the bytes stopped, the MPEG decoder drops the frame cut short and those that reach back
    // into it through the bit reservoir (1,152 samples a channel each): a few in all. The Vorbis
    // decoder keeps a partial page until the rest of it arrives.
    const Case cases[] = { { "tone.mp3", 2 * 4 * 1152 }, { "tone.ogg", 0 } };
    for (const Case& c : cases)
    {
        const std::string path = std::string(AUDIO_FIXTURES "/") + c.name;
        const size_t whole = HeardSamples(path, true);
        // At least one second of stereo at 44.1 kHz must be heard, or two silent runs would pass
        // the comparison below.
        EXPECT_GT(whole, size_t(2 * 44100)) << c.name;
        // The allowance is added on the left because subtracting it from an unsigned count could
        // wrap.
        EXPECT_GE(HeardSamples(path, false) + c.lostSamples, whole) << c.name;
    }
}
