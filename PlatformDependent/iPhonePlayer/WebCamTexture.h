#pragma once
#include "Runtime/Graphics/BaseVideoTexture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "math/Color.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct WebCamDeviceInfo
{
    enum
    {
        kFrontFacing = 1,
    };
    std::string name;
    int flags;
};

// The machine's cameras in its order, a repeated name numbered " 1", " 2" ... until it is unique.
std::vector<WebCamDeviceInfo> EnumerateWebCamDevices();

// The capture sizes a camera is asked for, by requested width: an entry replaces the choice when
// its width is strictly closer (or nothing is chosen yet) and the camera accepts it. The index, or
// -1 when the camera accepts none.
struct CapturePreset
{
    int width, height;
};
extern const CapturePreset kCapturePresets[4];
int ChooseCapturePreset(int requestedWidth, const std::function<bool(const CapturePreset&)>& accepts);

// A texture showing a camera's live picture. The capture thread writes the camera's latest frame into
// a buffer of its own, laid out as the image; once a frame the main thread swaps it with the image's
// and uploads it, so neither waits for the other's work on the pixels.
class WebCamTexture : public BaseVideoTexture
{
    REGISTER_DERIVED_CLASS(WebCamTexture, Texture, kWebCamTextureClassID)
public:
    WebCamTexture(MemoryLabel memoryLabel, ObjectCreationMode mode);

    // A camera's first frame sizes the image; copying starts with the next one.
    void UpdateTexture() override;
    void Play() override;
    void Pause() override;
    // Ends the capture and frees the image; a later Play opens the camera again.
    void Stop() override;
    int GetBufferTextureFormat() const override { return kTexFormatBGRA32; }

    int GetRequestedWidth() const { return m_RequestedWidth; }
    void SetRequestedWidth(int width) { m_RequestedWidth = width; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    void SetRequestedHeight(int height) { m_RequestedHeight = height; }
    float GetRequestedFPS() const { return m_RequestedFPS; }
    void SetRequestedFPS(float framesPerSecond) { m_RequestedFPS = framesPerSecond; }
    void SetRequestedDevice(const std::string& name) { m_DeviceName = name; }
    // The requested name, else the first camera's, else "no camera available.".
    std::string GetDevice() const;
    bool HasCapture() const { return m_Capture != nullptr; }

    // Pixel reads of the current image; without a capture they log and give zeros.
    ColorRGBAf GetPixel(int x, int y) const;
    void GetPixels(int x, int y, int width, int height, ColorRGBAf* colors) const;
    // The image as 32-bit RGBA into bytes of the given length; false, copying nothing, without an
    // image or when it does not fit.
    bool GetImageData(ColorRGBA32* colors, size_t bytes) const;

protected:
    ~WebCamTexture() override;

private:
    struct Capture;

    bool ReportPixelsUnavailable() const;
    void CreateCapture();

    int m_RequestedWidth;
    int m_RequestedHeight;
    float m_RequestedFPS;
    std::string m_DeviceName;
    std::unique_ptr<Capture> m_Capture;
};
