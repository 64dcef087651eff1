#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The movies the full-screen player shows: Ogg files with a Theora picture and Vorbis sound. The
// picture and the sound are read through separate handles on the file, so the sound can be pulled
// on the mixer's thread while the main thread decodes the picture. Every failure names the file and
// the reason; a damaged file never reads past what it holds.
namespace host
{
    // How a picture's frames reach the caller: converted to RGBA, or as the decoder's planes for a
    // caller that converts them itself while drawing (a fragment shader), which saves the conversion
    // and two thirds of the bytes to upload.
    enum class MovieFrameFormat
    {
        kRGBA,
        kPlanes,
    };

    // Where the planes of a frame lie in its bytes: the picture's luma, width x height, then its Cb
    // and then its Cr, chromaWidth x chromaHeight each, every row tightly packed. Luma sample (x, y)
    // goes with chroma sample ((x + leadX) >> shiftX, (y + leadY) >> shiftY): a shift is 1 where the
    // chroma is halved, a lead 1 where the picture starts on the second luma sample of a chroma one.
    struct MoviePlanes
    {
        int chromaWidth = 0, chromaHeight = 0;
        int shiftX = 0, shiftY = 0;
        int leadX = 0, leadY = 0;
    };

    // The first Theora stream of a movie, decoded frame by frame (top row first). A thread of its own
    // decodes and converts the next frame while the caller shows the current one; the calls
    // themselves belong to one thread.
    class MoviePicture
    {
    public:
        MoviePicture();
        ~MoviePicture();
        MoviePicture(const MoviePicture&) = delete;
        MoviePicture& operator=(const MoviePicture&) = delete;

        // False with the reason when the file holds no readable picture.
        bool Open(const std::string& path, std::string& error, MovieFrameFormat format = MovieFrameFormat::kRGBA);
        int GetWidth() const { return m_Width; }
        int GetHeight() const { return m_Height; }
        double GetFramesPerSecond() const { return m_FramesPerSecond; }
        MovieFrameFormat GetFormat() const { return m_Format; }
        // The layout of kPlanes frames, once opened.
        const MoviePlanes& GetPlanes() const { return m_Planes; }

        // Decodes up to the frame shown at that many seconds from the start; false once the picture
        // has ended before then (the last frame stays readable). A damaged packet ends the picture.
        bool AdvanceTo(double seconds);
        // The frame AdvanceTo reached in the opened format, width x height RGBA bytes or the planes;
        // empty before the first frame.
        const std::vector<uint8_t>& GetPixels() const { return m_Pixels; }
        int64_t GetFrameIndex() const { return m_FrameIndex; }

    private:
        struct State;
        // On the decoding thread.
        bool DecodeNextFrame();
        void ConvertFrame(std::vector<uint8_t>& pixels);
        void CopyPlanes(std::vector<uint8_t>& planes);
        void DecodeAhead();
        void StopDecoding();

        std::unique_ptr<State> m_State;
        int m_Width = 0, m_Height = 0;
        double m_FramesPerSecond = 0;
        MovieFrameFormat m_Format = MovieFrameFormat::kRGBA;
        MoviePlanes m_Planes;
        int64_t m_FrameIndex = -1;
        bool m_Ended = false;
        std::vector<uint8_t> m_Pixels;
    };

    // The first Vorbis stream of a movie, decoded into interleaved float samples.
    class MovieSound
    {
    public:
        MovieSound();
        ~MovieSound();
        MovieSound(const MovieSound&) = delete;
        MovieSound& operator=(const MovieSound&) = delete;

        // False with the reason when the file holds no readable sound.
        bool Open(const std::string& path, std::string& error);
        int GetChannels() const { return m_Channels; }
        int GetRate() const { return m_Rate; }

        // Fills up to frames frames; fewer only at the end of the sound (or of what is readable).
        size_t Read(float* interleaved, size_t frames);

    private:
        struct State;
        std::unique_ptr<State> m_State;
        int m_Channels = 0, m_Rate = 0;
    };

    // Whether the file holds a stream of each kind, checked from its first pages alone.
    struct MovieStreams
    {
        bool picture = false;
        bool sound = false;
    };
    // False with the reason when the file cannot be read or is no Ogg file.
    bool ProbeMovie(const std::string& path, MovieStreams& streams, std::string& error);

    // Limited-range BT.601 (Theora's colour spaces) to RGB, rounded and clamped.
    void YCbCrToRGB(int y, int cb, int cr, uint8_t rgb[3]);
    // A row of width pixels to opaque RGBA with the same results, the chroma rows read at x >>
    // xShift (1 for horizontally halved chroma, 0 for full).
    void YCbCrRowToRGBA(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, int xShift, int width, uint8_t* out);
}
