/*
 * Lists the machine's cameras and runs one of them as a stream of 32-bit frames handed to a
 * callback. A scan of the video nodes and of an environment variable gives one list, and a
 * camera's position in it is the index Open takes; an empty path in the entry selects the drawn
 * camera, any other path a V4L2 node. Both kinds hand their frame loop to a CaptureThread. Pause
 * and the destructors stop that thread and join it, so no handler call is still under way once
 * they return.
 */
#include "Platform/Host/CameraCapture.h"
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <mutex>
#include <poll.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

namespace host
{
    namespace
    {
        const int kMaxVideoNodes = 64;
        const int kDefaultFramesPerSecond = 30;
        const int kSyntheticDefaultWidth = 640, kSyntheticDefaultHeight = 480;
        const int kSyntheticRowAlignment = 64;
        const int kPollMilliseconds = 100;

        // One row of the list behind both EnumerateCameras and Open. Callers see only the device
        // part; path and widestFrame are what Open needs to build the right capture.
        struct CameraEntry
        {
            CameraDevice device;
            std::string path; // empty for a synthetic camera
            int widestFrame; // a synthetic camera's largest width
        };

        // Empty parts are kept: "a,,b" gives three parts, "a;" split at ';' gives "a" and "", and
        // an empty text gives one empty part. The result therefore has at least one element, which
        // lets AddSyntheticCameras read fields[0] unchecked.
        std::vector<std::string> Split(const std::string& text, char separator)
        {
            std::vector<std::string> parts;
            size_t start = 0;
            while (start <= text.size())
            {
                size_t end = text.find(separator, start);
                if (end == std::string::npos)
                    end = text.size();
                parts.push_back(text.substr(start, end - start));
                start = end + 1;
            }
            return parts;
        }

        // With "Back;Face,front,upto=1280" this adds two cameras: "Back", facing away and up to
        // 16384 wide, and "Face", front-facing and up to 1280. A description without a name is
        // skipped and fields of other kinds are ignored.
        void AddSyntheticCameras(std::vector<CameraEntry>& entries)
        {
            const char* setting = std::getenv("ZIRUZ_SYNTHETIC_CAMERAS");
            if (setting == nullptr)
                return;
            for (const std::string& description : Split(setting, ';'))
            {
                std::vector<std::string> fields = Split(description, ',');
                if (fields[0].empty())
                    continue;
                // 1 << 14, or 16384, is the limit when no "upto=" field follows. A value atoi can
                // not read gives 0, and CanUseSize then refuses every size.
                CameraEntry entry { { fields[0], false }, std::string(), 1 << 14 };
                for (size_t i = 1; i < fields.size(); ++i)
                    if (fields[i] == "front")
                        entry.device.frontFacing = true;
                    else if (fields[i].rfind("upto=", 0) == 0)
                        entry.widestFrame = std::atoi(fields[i].c_str() + 5);
                entries.push_back(entry);
            }
        }

        // Nodes that are absent or can not be opened take no place in the list, so an index is not
        // a node number: with only /dev/video0 and /dev/video2 usable, index 1 is /dev/video2.
        void AddVideoNodes(std::vector<CameraEntry>& entries)
        {
            for (int node = 0; node < kMaxVideoNodes; ++node)
            {
                const std::string path = "/dev/video" + std::to_string(node);
                const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0)
                    continue;
                v4l2_capability capability {};
                if (ioctl(fd, VIDIOC_QUERYCAP, &capability) == 0)
                {
                    // capabilities describes the whole device, device_caps just this node, and the
                    // latter is filled in only when the flag says so. One camera may own several
                    // nodes, and those that do not capture video must not be listed.
                    const uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) != 0
                                              ? capability.device_caps
                                              : capability.capabilities;
                    if ((caps & V4L2_CAP_VIDEO_CAPTURE) != 0)
                        entries.push_back({ { reinterpret_cast<const char*>(capability.card), false }, path, 0 });
                }
                close(fd);
            }
        }

        // The order here fixes the indices, so EnumerateCameras and Open must both go through this
        // function. Each call scans afresh: an index holds only as long as the set of cameras
        // does.
        std::vector<CameraEntry> ListCameras()
        {
            std::vector<CameraEntry> entries;
            AddVideoNodes(entries);
            AddSyntheticCameras(entries);
            return entries;
        }

        // The thread both kinds run frames on, stopped and joined by Pause and the destructor.
        class CaptureThread
        {
        public:
            // Destroying a std::thread that is still joinable ends the program, so the join has to
            // come first.
            ~CaptureThread() { Stop(); }

            // Does nothing while an earlier thread has not been joined. That includes a body that
            // returned by itself, as after a read error: Stop must run before another Start has an
            // effect.
            template<class Body>
            void Start(Body body)
            {
                if (m_Thread.joinable())
                    return;
                // Set before the thread exists, because the body tests Running() first and would
                // otherwise return at once.
                m_Running = true;
                m_Thread = std::thread(body);
            }

            // May be called repeatedly or without a Start. It must not be called from the frame
            // handler, which runs on the very thread joined here.
            void Stop()
            {
                {
                    // The flag changes under the mutex so that the change can not fall between
                    // WaitUntil's test and its sleep; the notification would then be missed and
                    // the join would last until the deadline.
                    std::lock_guard<std::mutex> lock(m_Mutex);
                    m_Running = false;
                }
                m_Wake.notify_all();
                if (m_Thread.joinable())
                    m_Thread.join();
            }

            bool Running() const { return m_Running; }

            // False when stopped while waiting.
            bool WaitUntil(std::chrono::steady_clock::time_point deadline)
            {
                // The predicate is tested before sleeping and after each wake-up, so spurious
                // wake-ups do not end the wait early. wait_until returns the predicate's value:
                // true means stopped, hence the negation.
                std::unique_lock<std::mutex> lock(m_Mutex);
                return !m_Wake.wait_until(lock, deadline, [this] { return !m_Running.load(); });
            }

        private:
            std::atomic<bool> m_Running { false };
            std::mutex m_Mutex;
            std::condition_variable m_Wake;
            std::thread m_Thread;
        };

        // Draws its own frames at a steady pace, with no device behind it.
        class SyntheticCapture : public CameraCapture
        {
        public:
            SyntheticCapture(int widestFrame, CameraFrameHandler handler)
                : m_WidestFrame(widestFrame), m_Handler(std::move(handler))
            {
            }
            // Joined before the members are destroyed, since Run uses the handler and the sizes.
            ~SyntheticCapture() override { m_Thread.Stop(); }

            bool CanUseSize(int width, int height) override
            {
                return width >= 1 && height >= 1 && width <= m_WidestFrame && height <= m_WidestFrame;
            }
            void SetSize(int width, int height) override
            {
                m_Width = width;
                m_Height = height;
            }
            void SetFrameRate(int framesPerSecond) override { m_FramesPerSecond = framesPerSecond; }
            void Start() override
            {
                m_Thread.Start([this] { Run(); });
            }
            void Pause() override { m_Thread.Stop(); }

        private:
            void Run()
            {
                // Rounds the row up to a multiple of 64 bytes: 650 pixels take 2600 bytes and get
                // rows of 2624, while 640 pixels take exactly 2560. Handlers must therefore step
                // by rowBytes and not by width * 4.
                const int rowBytes =
                    (m_Width * 4 + kSyntheticRowAlignment - 1) / kSyntheticRowAlignment * kSyntheticRowAlignment;
                std::vector<uint8_t> frame(size_t(rowBytes) * size_t(m_Height));
                // A rate of 0 or less falls back to 30, which gives a period of about 33.3 ms and
                // keeps the division from meeting a zero.
                const auto period =
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(
                        1.0 / (m_FramesPerSecond > 0 ? m_FramesPerSecond : kDefaultFramesPerSecond)));
                auto next = std::chrono::steady_clock::now();
                while (m_Thread.Running())
                {
                    const uint32_t n = m_Frame++;
                    for (int y = 0; y < m_Height; ++y)
                    {
                        uint8_t* pixel = frame.data() + size_t(y) * size_t(rowBytes);
                        for (int x = 0; x < m_Width; ++x, pixel += 4)
                        {
                            // The cast keeps the low eight bits: at x = 10 and n = 100 blue is 310
                            // - 256 = 54. The sums are unsigned, so a frame counter that wraps is
                            // well defined.
                            pixel[0] = uint8_t(uint32_t(x) + 3 * n);
                            pixel[1] = uint8_t(uint32_t(y) + 5 * n);
                            pixel[2] = uint8_t(n);
                            pixel[3] = 0xFF;
                        }
                    }
                    // The same buffer is drawn over for the next frame, so a handler has to copy
                    // whatever it wants to keep after returning.
                    m_Handler(frame.data(), rowBytes, m_Width, m_Height);
                    // Counted from the previous deadline and not from now, so time spent drawing
                    // and in the handler does not slow the rate. After a late frame the following
                    // ones come without a wait until the schedule is caught up.
                    next += period;
                    if (!m_Thread.WaitUntil(next))
                        break;
                }
            }

            const int m_WidestFrame;
            const CameraFrameHandler m_Handler;
            int m_Width = kSyntheticDefaultWidth, m_Height = kSyntheticDefaultHeight;
            int m_FramesPerSecond = 0;
            uint32_t m_Frame = 0; // counts on across pauses, as a live picture moves on
            CaptureThread m_Thread;
        };

        // Through libv4l2, which converts whatever the camera sends to 24-bit blue, green, red.
        class VideoNodeCapture : public CameraCapture
        {
        public:
            VideoNodeCapture(int fd, CameraFrameHandler handler) : m_Fd(fd), m_Handler(std::move(handler)) {}
            ~VideoNodeCapture() override
            {
                // The order matters: Run polls and reads m_Fd, so the thread must be gone before
                // the descriptor is closed.
                m_Thread.Stop();
                v4l2_close(m_Fd);
            }

            bool CanUseSize(int width, int height) override
            {
                // VIDIOC_TRY_FMT leaves the device's format alone and adjusts an unsupported size
                // instead of failing, so success alone proves nothing; the size that comes back
                // has to equal the one asked for.
                v4l2_format format = Format(width, height);
                return v4l2_ioctl(m_Fd, VIDIOC_TRY_FMT, &format) == 0 && int(format.fmt.pix.width) == width &&
                       int(format.fmt.pix.height) == height;
            }
            void SetSize(int width, int height) override
            {
                m_Width = width;
                m_Height = height;
            }
            void SetFrameRate(int framesPerSecond) override { m_FramesPerSecond = framesPerSecond; }

            void Start() override
            {
                // Configure fills m_Format, which Run reads on the other thread, so it has to
                // finish first. When it fails no thread starts, and the caller is not told.
                if (!Configure())
                    return;
                m_Thread.Start([this] { Run(); });
            }
            void Pause() override { m_Thread.Stop(); }

        private:
            static v4l2_format Format(int width, int height)
            {
                v4l2_format format {};
                format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
                format.fmt.pix.width = uint32_t(width);
                format.fmt.pix.height = uint32_t(height);
                format.fmt.pix.pixelformat = V4L2_PIX_FMT_BGR24;
                format.fmt.pix.field = V4L2_FIELD_ANY;
                return format;
            }

            bool Configure()
            {
                v4l2_format format {};
                format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
                // A width of 0 means SetSize was not called: the device's current format is read,
                // so that its size is kept and only the pixel format is replaced.
                if (m_Width > 0)
                    format = Format(m_Width, m_Height);
                else if (v4l2_ioctl(m_Fd, VIDIOC_G_FMT, &format) != 0)
                    return false;
                format.fmt.pix.pixelformat = V4L2_PIX_FMT_BGR24;
                // The driver may change what it is given and still report success. Any pixel
                // format but BGR24 is refused, as Run reads three bytes a pixel.
                if (v4l2_ioctl(m_Fd, VIDIOC_S_FMT, &format) != 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_BGR24)
                    return false;
                // What the driver settled on, not what was asked: Run takes its width, height and
                // row length from here.
                m_Format = format.fmt.pix;
                if (m_FramesPerSecond > 0)
                {
                    v4l2_streamparm parameters {};
                    parameters.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
                    // The interval between frames as a fraction of a second: 30 frames per second
                    // become 1/30.
                    parameters.parm.capture.timeperframe = { 1, uint32_t(m_FramesPerSecond) };
                    // A camera with fixed rates keeps its own.
                    v4l2_ioctl(m_Fd, VIDIOC_S_PARM, &parameters);
                }
                return true;
            }

            void Run()
            {
                const int width = int(m_Format.width), height = int(m_Format.height);
                // Rows may be padded, so bytesperline sets the step between them. The packed width
                // is the lower bound, which covers a driver that reports 0.
                const size_t sourceRow = std::max<size_t>(m_Format.bytesperline, size_t(width) * 3);
                std::vector<uint8_t> source(std::max<size_t>(m_Format.sizeimage, sourceRow * size_t(height)));
                std::vector<uint8_t> frame(size_t(width) * size_t(height) * 4);
                pollfd watched { m_Fd, POLLIN, 0 };
                while (m_Thread.Running())
                {
                    // Stop can not interrupt this wait, so the timeout bounds how long it may take
                    // to be noticed. A timeout and an interrupted poll both lead back to the
                    // Running test.
                    if (poll(&watched, 1, kPollMilliseconds) <= 0)
                        continue;
                    const ssize_t read = v4l2_read(m_Fd, source.data(), source.size());
                    // Other errors, such as an unplugged camera, end the thread, and frames simply
                    // cease.
                    if (read < 0 && errno != EAGAIN && errno != EINTR)
                        break;
                    // The last row need not carry its padding: for 640 x 480 with rows of 2048
                    // bytes, 2048 * 479 + 1920 = 982912 bytes are enough. Shorter reads are
                    // dropped whole, and so is the -1 of a retry; the cast to a signed type keeps
                    // that comparison right.
                    if (read < ssize_t(sourceRow * size_t(height - 1) + size_t(width) * 3))
                        continue;
                    for (int y = 0; y < height; ++y)
                    {
                        const uint8_t* in = source.data() + size_t(y) * sourceRow;
                        uint8_t* out = frame.data() + size_t(y) * size_t(width) * 4;
                        for (int x = 0; x < width; ++x, in += 3, out += 4)
                        {
                            out[0] = in[0];
                            out[1] = in[1];
                            out[2] = in[2];
                            out[3] = 0xFF;
                        }
                    }
                    m_Handler(frame.data(), width * 4, width, height);
                }
            }

            // Owned by this object from construction on.
            const int m_Fd;
            const CameraFrameHandler m_Handler;
            int m_Width = 0, m_Height = 0;
            int m_FramesPerSecond = 0;
            v4l2_pix_format m_Format {};
            CaptureThread m_Thread;
        };
    }

    std::vector<CameraDevice> EnumerateCameras()
    {
        std::vector<CameraDevice> devices;
        for (const CameraEntry& entry : ListCameras())
            devices.push_back(entry.device);
        return devices;
    }

    // Null for an index outside the present list or a node that can not be opened. The nonblocking
    // descriptor lets a read without a frame return EAGAIN, which Run takes as a retry.
    std::unique_ptr<CameraCapture> CameraCapture::Open(int index, CameraFrameHandler handler)
    {
        const std::vector<CameraEntry> entries = ListCameras();
        if (index < 0 || size_t(index) >= entries.size())
            return nullptr;
        const CameraEntry& entry = entries[size_t(index)];
        if (entry.path.empty())
            return std::make_unique<SyntheticCapture>(entry.widestFrame, std::move(handler));
        const int fd = v4l2_open(entry.path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        return std::make_unique<VideoNodeCapture>(fd, std::move(handler));
    }
}
