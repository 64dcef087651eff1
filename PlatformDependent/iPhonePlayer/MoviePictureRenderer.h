#pragma once
#include "Platform/Host/MovieFile.h"
#include "PlatformDependent/iPhonePlayer/iPhoneMovie.h"
#include "External/zudizider/Library/PropertySheet.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include <memory>
#include <string>

// Where a movie's frames become RGB: on the device while it draws them, where it runs programs
// (2.0), or on the decoding thread, as the 1.1 device needs it.
enum class MovieConversion
{
    kOnDeviceWherePossible,
    kOnDecodingThread,
};

// A movie's picture drawn through the graphics device, each frame uploaded once. Converting on the
// device uploads the decoder's three planes as alpha textures, a third of the RGBA bytes, and a
// fragment program converts them as the host's conversion does, so a picture shown at its own size
// is the converted one within rounding. Main thread; the device outlives the renderer.
class MoviePictureRenderer
{
public:
    MoviePictureRenderer() = default;
    ~MoviePictureRenderer();
    MoviePictureRenderer(const MoviePictureRenderer&) = delete;
    MoviePictureRenderer& operator=(const MoviePictureRenderer&) = delete;

    // False with the reason when the file holds no readable picture; opened once.
    bool Open(const std::string& path, std::string& error,
              MovieConversion conversion = MovieConversion::kOnDeviceWherePossible);
    host::MoviePicture& GetPicture() { return m_Picture; }
    bool ConvertsOnDevice() const { return m_Picture.GetFormat() == host::MovieFrameFormat::kPlanes; }

    // Uploads the frame the picture reached unless it is up already (nothing before the first).
    void UploadFrame();
    // Uploads and draws the frame over the rectangle, with the device's matrices and states as they
    // are; leaves the fixed-function pipeline current.
    void Draw(GfxDevice& device, const MovieRect& rect);

private:
    host::MoviePicture m_Picture;
    // The RGBA texture, or the planes' three, which the sheet names for the program.
    TextureID m_Textures[3] = {};
    bool m_TexturesMade = false;
    int64_t m_UploadedFrame = -1;
    std::unique_ptr<GpuProgram> m_PlanesProgram;
    ZudiziDer::PropertySheet m_PlanesSheet;
};
