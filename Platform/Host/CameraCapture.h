#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The machine's video cameras: V4L2 capture devices, then the synthetic cameras the environment
// variable ZIRUZ_SYNTHETIC_CAMERAS lists for machines without one ("name[,front][,upto=WIDTH]"
// entries separated by ';'). A synthetic camera draws frame n as B = x + 3n, G = y + 5n, R = n
// (each modulo 256), opaque, on its own thread. Frames reach the handler on the capture's thread
// as 32-bit pixels in the order blue, green, red, alpha.
namespace host
{
    struct CameraDevice
    {
        std::string name;
        bool frontFacing;
    };

    std::vector<CameraDevice> EnumerateCameras();

    // pixels: height rows of rowBytes, width pixels each.
    using CameraFrameHandler = std::function<void(const uint8_t* pixels, int rowBytes, int width, int height)>;

    class CameraCapture
    {
    public:
        // The camera at index of EnumerateCameras(); null when it is gone or can not be opened.
        static std::unique_ptr<CameraCapture> Open(int index, CameraFrameHandler handler);
        // Waits for the capture thread.
        virtual ~CameraCapture() = default;

        // Whether the camera delivers frames of exactly this size.
        virtual bool CanUseSize(int width, int height) = 0;
        // Takes effect at the next Start; without a call the camera keeps its own default size.
        virtual void SetSize(int width, int height) = 0;
        // Frames per second; 0 or less lets the camera choose.
        virtual void SetFrameRate(int framesPerSecond) = 0;
        virtual void Start() = 0;
        // Stops delivering and waits for the capture thread; Start resumes.
        virtual void Pause() = 0;
    };
}
