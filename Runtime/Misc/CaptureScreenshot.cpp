/*
 * Takes a screenshot in two stages: the main thread reads the frame's pixels into an image, and a
 * writer thread turns that image into a PNG file. A request only fills the pending statics, and
 * UpdateCaptureScreenshot later consumes them and hands the path and pixels over in a WriterJob.
 * The writer reports back through s_LastWritten alone. Joining the writer before that flag is
 * reset or read, and before the thread is run again, keeps captures from overlapping.
 */
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Platform/Host/DeviceFolders.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageEncoding.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/EngineServices.h"
#include "Runtime/Misc/GUIEventManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace
{
    const char* const kCaptureScreenshotFile = "Runtime/Misc/CaptureScreenshot";
    const int kMaximumSuperSize = 16;
    // The largest image the capture makes, in pixels: far beyond any screen times the factor.
    const long long kMaximumPixels = 1LL << 28;

    struct WriterJob
    {
        std::string path;
        std::unique_ptr<Image> image;
    };

    std::string s_PendingPath;
    bool s_Pending = false;
    // Factors 0 and 1 both end in a single plain read of the screen.
    int s_SuperSize = 0;
    Thread s_WriterThread;
    // Set by the writer thread, read after it was joined.
    std::atomic<bool> s_LastWritten { false };

    // The rename would put the picture in place of a device, a folder or a link.
    bool IsRegularFileOrNone(const std::string& path)
    {
        struct stat status;
        // lstat does not follow links, so a link to a regular file is refused too. A path that
        // does not exist is accepted, while any other lstat error counts as a refusal.
        return lstat(path.c_str(), &status) == 0 ? S_ISREG(status.st_mode) : errno == ENOENT;
    }

    void* WriteScreenshot(void* userData)
    {
        // Ownership arrives through the raw pointer, so the job and its image are freed on every
        // return.
        std::unique_ptr<WriterJob> job(static_cast<WriterJob*>(userData));
        Image& image = *job->image;
        image.ReformatInPlace(image.GetWidth(), image.GetHeight(), kTexFormatRGB24);
        const std::string temporary = job->path + ".tmp";
        // The order matters: the folder must exist before the temporary file can be made in it,
        // and the rename comes last, so a failed encode leaves an earlier picture at the target as
        // it was.
        if (!host::CreateParentFolders(job->path) || !IsRegularFileOrNone(job->path) ||
            !EncodeImageToPNGFile(image, temporary) || rename(temporary.c_str(), job->path.c_str()) != 0)
        {
            remove(temporary.c_str());
            ErrorStringAt("Failed to store screen shot", kCaptureScreenshotFile, __LINE__);
            return nullptr;
        }
        s_LastWritten = true;
        return nullptr;
    }

    // Drops the request, so a failed capture is not tried again in the next frame; s_LastWritten
    // stays false from the request.
    void FailCapture()
    {
        ErrorStringAt("Failed to capture screen shot", kCaptureScreenshotFile, __LINE__);
        s_Pending = false;
    }

    bool ReadScreen(Image& image, int width, int height)
    {
        return GetGfxDevice().CaptureScreenshot(0, 0, width, height, image.GetImageData());
    }

    // Renders the frame once per sub-pixel cell and interleaves the cells: tile (i, j) gives the
    // result's pixels (x * s + j, y * s + i).
    bool CaptureSuperSized(Image& result, int width, int height, int superSize)
    {
        Image tile(width, height, kTexFormatRGBA32);
        if (tile.GetImageData() == nullptr)
            return false;
        for (int i = 0; i < superSize; ++i)
            for (int j = 0; j < superSize; ++j)
            {
                GetEngineServices().RenderCameras();
                if (GUIEventManager* gui = GetGUIEventManager())
                    gui->SendRepaintEvent();
                if (!ReadScreen(tile, width, height))
                    return false;
                for (int y = 0; y < height; ++y)
                {
                    const uint32_t* source = reinterpret_cast<const uint32_t*>(tile.GetRowPtr(y));
                    // With a factor of 2, pixel (3, 5) of tile (1, 0) lands in column 3 * 2 + 0 =
                    // 6 of row 5 * 2 + 1 = 11. Each copy moves one whole four-byte RGBA pixel.
                    uint32_t* destination = reinterpret_cast<uint32_t*>(result.GetRowPtr(y * superSize + i));
                    for (int x = 0; x < width; ++x)
                        destination[x * superSize + j] = source[x];
                }
            }
        return true;
    }
}

void RequestScreenshot(const std::string& fileName, int superSize)
{
    RequestScreenshotAtPath(AppendPathName(host::GetUserDirectory(host::kDocumentDirectory), fileName), superSize);
}

void RequestScreenshotAtPath(const std::string& path, int superSize)
{
    // An earlier writer must be finished first, or it could set s_LastWritten after the reset
    // below and pass its own success off as this request's.
    WaitForScreenshotThread();
    s_LastWritten = false;
    s_PendingPath = path;
    s_Pending = true;
    s_SuperSize = std::clamp(superSize, 0, kMaximumSuperSize);
}

bool IsScreenshotRequested() { return s_Pending; }

bool WasLastScreenshotWritten()
{
    WaitForScreenshotThread();
    return s_LastWritten;
}

void UpdateCaptureScreenshot(int width, int height)
{
    if (!s_Pending)
        return;
    const int superSize = std::max(s_SuperSize, 1);
    // Sizes are checked before anything is allocated.
    if (width < 1 || height < 1 || GetGfxDevicePtr() == nullptr ||
        static_cast<long long>(width) * height * superSize * superSize > kMaximumPixels)
    {
        // A 1920 x 1080 screen at factor 8 makes 132,710,400 pixels and passes, while factor 16
        // makes 530,841,600 and ends here.
        FailCapture();
        return;
    }
    auto image = std::make_unique<Image>(width * superSize, height * superSize, kTexFormatRGBA32);
    const bool captured =
        image->GetImageData() != nullptr &&
        (superSize == 1 ? ReadScreen(*image, width, height) : CaptureSuperSized(*image, width, height, superSize));
    if (!captured)
    {
        FailCapture();
        return;
    }
    WaitForScreenshotThread();
    // The job has its own copy of the path, so a later request can change s_PendingPath without
    // affecting this one.
    WriterJob* job = new WriterJob { s_PendingPath, std::move(image) };
    s_Pending = false;
    // Once the thread runs, the job belongs to it; when it could not be started, the job is still
    // ours to free.
    if (!s_WriterThread.Run(&WriteScreenshot, job))
        delete job;
}

// Also joins a writer that has finished, so the next one starts on a clean thread.
void WaitForScreenshotThread() { s_WriterThread.WaitForExit(false); }
