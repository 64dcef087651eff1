/*
 * Shows a camera's frames in a video texture. Play opens the chosen device and starts it; the
 * camera's thread hands each frame to Capture::Receive, and UpdateTexture on the main thread takes
 * the finished one and uploads it. A frame of a new size first passes on only its dimensions, the
 * image is allocated to fit, and a later frame brings the pixels. Pause keeps the capture and the
 * image, while Stop drops both.
 */
#include "PlatformDependent/iPhonePlayer/WebCamTexture.h"
#include "Platform/Host/CameraCapture.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImagePixels.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cstring>
#include <mutex>

namespace
{
    const char kWebCamTextureFile[] = "PlatformDependent/iPhonePlayer/WebCamTexture.cpp";

    bool Listed(const std::vector<WebCamDeviceInfo>& devices, const std::string& name)
    {
        return std::any_of(devices.begin(), devices.end(),
                           [&](const WebCamDeviceInfo& device) { return device.name == name; });
    }
}

const CapturePreset kCapturePresets[4] = { { 192, 144 }, { 480, 360 }, { 640, 480 }, { 1280, 720 } };

// Picks the accepted preset whose width is nearest the request; height plays no part. A tie keeps
// the earlier, smaller one: 560 is 80 away from both 480 and 640, so 480 wins if accepted. Returns
// -1 when every preset is refused.
int ChooseCapturePreset(int requestedWidth, const std::function<bool(const CapturePreset&)>& accepts)
{
    int chosen = -1;
    for (int i = 0; i < 4; ++i)
    {
        const bool closer = chosen == -1 || std::abs(requestedWidth - kCapturePresets[i].width) <
                                                std::abs(requestedWidth - kCapturePresets[chosen].width);
        if (closer && accepts(kCapturePresets[i]))
            chosen = i;
    }
    return chosen;
}

std::vector<WebCamDeviceInfo> EnumerateWebCamDevices()
{
    std::vector<WebCamDeviceInfo> devices;
    for (const host::CameraDevice& camera : host::EnumerateCameras())
    {
        // Devices are looked up by name, so names must differ. Suffixes add up: three cameras
        // called Cam become "Cam", "Cam 1" and "Cam 1 2".
        std::string name = camera.name;
        for (int suffix = 1; Listed(devices, name); ++suffix)
            name += " " + std::to_string(suffix);
        // Entries keep the host's order, one for each camera, because CreateCapture opens a camera
        // by its index in this list.
        devices.push_back({ name, camera.frontFacing ? int(WebCamDeviceInfo::kFrontFacing) : 0 });
    }
    return devices;
}

// The camera's latest frame, copied on its thread into a buffer of its own laid out as the texture's
// image and then, under the lock, exchanged with the finished one, which the main thread swaps with the
// image's own: the lock is never held over a frame's bytes, so neither thread waits for the other's
// copy. The camera is the last member, so it stops, waiting for its thread, before the buffers go.
struct WebCamTexture::Capture
{
    std::mutex lock;
    int width = 0, height = 0; // of the last frame
    // Set by the camera's thread for news of either kind, a size or pixels, and cleared by
    // UpdateTexture.
    bool updated = false;
    // The image's layout once the first frame sized it; a frame of another size is not copied.
    int imageWidth = 0, imageHeight = 0, stride = 0;
    std::vector<uint32_t> frame;
    // True while frame holds a complete picture that the main thread has not taken yet.
    bool filled = false;
    // The camera thread's own.
    std::vector<uint32_t> writing;
    std::unique_ptr<host::CameraCapture> camera;

    void Receive(const uint8_t* pixels, int rowBytes, int frameWidth, int frameHeight)
    {
        size_t size = 0;
        int rowStride = 0;
        {
            std::lock_guard<std::mutex> guard(lock);
            if (frameWidth != imageWidth || frameHeight != imageHeight || frame.empty())
            {
                width = frameWidth;
                height = frameHeight;
                updated = true;
                // A finished frame of the earlier size must not be taken once a new size is
                // announced.
                filled = false;
                return;
            }
            size = frame.size();
            rowStride = stride;
        }
        // The fill gives a value to what the row copy does not write: the spare row and the row
        // ends. With a frame 480 wide and a stride of 512, row 0 starts at pixel 512 and the last
        // 32 pixels of each row keep the fill.
        if (writing.size() != size)
            writing.assign(size, 0xFFFFFFFFU);
        // Row 0 follows the spare row in front.
        for (int y = 0; y < frameHeight; ++y)
            std::memcpy(writing.data() + size_t(y + 1) * size_t(rowStride), pixels + size_t(y) * size_t(rowBytes),
                        size_t(frameWidth) * 4);
        std::lock_guard<std::mutex> guard(lock);
        // The image may have been sized anew meanwhile: this frame is then dropped.
        if (frame.size() != size || stride != rowStride)
            return;
        frame.swap(writing);
        width = frameWidth;
        height = frameHeight;
        updated = true;
        filled = true;
    }
};

IMPLEMENT_CLASS(WebCamTexture)

WebCamTexture::WebCamTexture(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : BaseVideoTexture(memoryLabel, mode), m_RequestedWidth(0), m_RequestedHeight(0), m_RequestedFPS(0)
{
}

WebCamTexture::~WebCamTexture() = default;

std::string WebCamTexture::GetDevice() const
{
    // Without a chosen name this reports the first camera listed, the same one CreateCapture would
    // open.
    if (!m_DeviceName.empty())
        return m_DeviceName;
    const std::vector<WebCamDeviceInfo> devices = EnumerateWebCamDevices();
    return devices.empty() ? "no camera available." : devices.front().name;
}

void WebCamTexture::CreateCapture()
{
    const std::vector<WebCamDeviceInfo> devices = EnumerateWebCamDevices();
    int index = -1;
    if (m_DeviceName.empty())
    {
        if (devices.empty())
            ErrorStringAt("No available webcams are found. Either there is no webcam connected, or they are all in use "
                          "by other applications (like Skype).",
                          kWebCamTextureFile, __LINE__, GetInstanceID());
        else
            index = 0;
    }
    else
    {
        const auto found = std::find_if(devices.begin(), devices.end(),
                                        [&](const WebCamDeviceInfo& device) { return device.name == m_DeviceName; });
        if (found == devices.end())
            ErrorStringAt("Cannot find webcam device " + m_DeviceName + ".", kWebCamTextureFile, __LINE__,
                          GetInstanceID());
        else
            index = int(found - devices.begin());
    }
    if (index == -1)
        return;

    auto capture = std::make_unique<Capture>();
    // The callback keeps a raw pointer to the heap object, which stays valid when the unique_ptr
    // moves into m_Capture. The capture owns the camera and so outlives its callbacks.
    Capture* receiver = capture.get();
    capture->camera =
        host::CameraCapture::Open(index, [receiver](const uint8_t* pixels, int rowBytes, int width, int height) {
            receiver->Receive(pixels, rowBytes, width, height);
        });
    // The camera went between the listing and the opening, or is held by another program.
    if (capture->camera == nullptr)
    {
        ErrorStringAt("Cannot open webcam device " + devices[size_t(index)].name + ".", kWebCamTextureFile, __LINE__,
                      GetInstanceID());
        return;
    }
    host::CameraCapture& camera = *capture->camera;
    const int preset = ChooseCapturePreset(m_RequestedWidth, [&](const CapturePreset& size) {
        return camera.CanUseSize(size.width, size.height);
    });
    // When no preset is accepted, no size is set on the camera.
    if (preset != -1)
        camera.SetSize(kCapturePresets[preset].width, kCapturePresets[preset].height);
    camera.SetFrameRate(int(m_RequestedFPS));
    // Assigned last, so a failure on the way leaves m_Capture empty and the next Play tries again.
    m_Capture = std::move(capture);
}

void WebCamTexture::Play()
{
    if (m_Capture == nullptr)
        CreateCapture();
    if (m_Capture != nullptr)
        m_Capture->camera->Start();
    m_IsPlaying = true;
}

void WebCamTexture::Pause()
{
    if (m_Capture != nullptr)
        m_Capture->camera->Pause();
    m_IsPlaying = false;
}

void WebCamTexture::Stop()
{
    if (m_Capture != nullptr)
    {
        // The next Play lists the cameras afresh, so it can end up with another device or frame
        // size.
        m_Capture.reset();
        ReleaseImageBuffer();
    }
    m_IsPlaying = false;
}

void WebCamTexture::UpdateTexture()
{
    if (m_Capture == nullptr)
        return;
    {
        // This block ends before UploadFrame, so the camera's thread is not held up by the upload.
        std::lock_guard<std::mutex> guard(m_Capture->lock);
        Capture& capture = *m_Capture;
        if (!capture.updated)
            return;
        capture.updated = false;
        // A frame of a size the image does not have only sizes it: the camera's next frame fills it.
        if (m_ImageBuffer == nullptr || uint32_t(capture.width) != m_VideoWidth ||
            uint32_t(capture.height) != m_VideoHeight)
        {
            // On failure the capture's layout stays as it was, so the next frame of this size
            // announces itself again and the sizing is retried.
            if (!InitVideoMemory(capture.width, capture.height))
                return;
            // Layout and buffer change together under the lock, and from then on Receive copies
            // frames of this size. The stride is the texture's width in pixels, which may exceed
            // the frame's.
            capture.imageWidth = capture.width;
            capture.imageHeight = capture.height;
            capture.stride = m_TextureWidth;
            capture.frame.assign(GetFrameBufferSize(), 0xFFFFFFFFU);
            return;
        }
        if (!capture.filled || !SwapFrameBuffer(capture.frame))
            return;
        // After the swap the buffer holds the image's former pixels, which must not pass for a new
        // frame.
        capture.filled = false;
    }
    UploadFrame();
}

// Logs only when there is no capture. One still waiting for its first frame gives false, so
// callers check the image buffer as well.
bool WebCamTexture::ReportPixelsUnavailable() const
{
    if (m_Capture != nullptr)
        return false;
    ErrorStringAt("Cannot get pixels when webcam is not running", kWebCamTextureFile, __LINE__, GetInstanceID());
    return true;
}

ColorRGBAf WebCamTexture::GetPixel(int x, int y) const
{
    if (ReportPixelsUnavailable() || m_ImageBuffer == nullptr)
        return ColorRGBAf(0, 0, 0, 0);
    const int wrapMode = GetSettings().m_WrapMode;
    // Coordinates wrap over the video's size, while the row offset below uses the wider texture's,
    // so padding is never read.
    const int column = TextureWrap(x, int(m_VideoWidth), wrapMode), row = TextureWrap(y, int(m_VideoHeight), wrapMode);
    const uint8_t* pixel =
        reinterpret_cast<const uint8_t*>(m_ImageBuffer + size_t(row) * size_t(m_TextureWidth) + size_t(column));
    // Pixels are stored blue first: the bytes 10, 20, 30, 255 become red 30, green 20, blue 10.
    return ColorRGBA32(pixel[2], pixel[1], pixel[0], pixel[3]).ToColorRGBAf();
}

void WebCamTexture::GetPixels(int x, int y, int width, int height, ColorRGBAf* colors) const
{
    // Without an image the caller's array is left untouched. Otherwise it must hold width times
    // height colours, filled row by row, and areas past the edge wrap as in GetPixel.
    if (ReportPixelsUnavailable() || m_ImageBuffer == nullptr)
        return;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            *colors++ = GetPixel(x + column, y + row);
}

bool WebCamTexture::GetImageData(ColorRGBA32* colors, size_t bytes) const
{
    if (m_ImageBuffer == nullptr)
        return false;
    // The size is in bytes, four for each visible pixel: 640x480 needs 1228800.
    if (bytes < size_t(m_VideoWidth) * size_t(m_VideoHeight) * 4)
    {
        ErrorStringAt("Buffer is too small to get image data", kWebCamTextureFile, __LINE__, GetInstanceID());
        return false;
    }
    // Destination rows are packed at the video's width, without the texture's padding.
    ImageReference destination { int(m_VideoWidth), int(m_VideoHeight), int(m_VideoWidth) * 4, kTexFormatRGBA32,
                                 colors };
    return ExtractImage(destination, 0);
}
