#include "PlatformDependent/iPhonePlayer/iPhoneMovie.h"
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/Host/CurlLibrary.h"
#include "Platform/Host/DeviceFolders.h"
#include "Platform/Host/DeviceInfo.h"
#include "Platform/Host/MovieFile.h"
#include "PlatformDependent/iPhonePlayer/MoviePictureRenderer.h"
#include "PlatformDependent/iPhonePlayer/iPhoneKeyboard.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ScreenPixelDrawing.h"
#include "Runtime/Misc/EngineServices.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <climits>
#include <cstdio>
#include <unistd.h>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
    const char* const kIPhoneMovieFile = "PlatformDependent/iPhonePlayer/iPhoneMovie.cpp";
    // A touch this soon after the start is the one that started the movie, not a cancel.
    const double kCancelGuardSeconds = 0.5;

    // The control style of the movie view controller for each script control mode, and whether a
    // touch cancels.
    const int kControlStyles[4] = { 2, 1, 0, 0 };
    const bool kCancelsOnTouch[4] = { false, false, true, false };

    double DeviceClock() { return host::GetTimeSinceStartup(); }
    MovieClock s_Clock = &DeviceClock;

    // The sound the mixer pulls through the kit's user-stream callback; the mixer's thread reads it
    // while the main thread starts and ends movies.
    std::mutex s_SoundMutex;
    std::unique_ptr<host::MovieSound> s_Sound;
    bool s_SoundEnded = false;
    uint64_t s_SoundFramesRead = 0;

    FMOD::RESULT ReadMovieSound(FMOD::Sound, void* data, unsigned int length)
    {
        auto* samples = static_cast<float*>(data);
        const size_t count = length / sizeof(float);
        std::lock_guard<std::mutex> lock(s_SoundMutex);
        size_t filled = 0;
        if (s_Sound)
        {
            const size_t channels = size_t(s_Sound->GetChannels());
            const size_t frames = s_Sound->Read(samples, count / channels);
            s_SoundFramesRead += frames;
            filled = frames * channels;
            s_SoundEnded = s_SoundEnded || filled < count;
        }
        std::fill(samples + filled, samples + count, 0.0F);
        return FMOD::FMOD_OK;
    }

    // A movie at a network address is fetched whole before it plays, as the desktop has no streaming
    // player. Only this machine's own addresses are asked, without redirects, within limits of time
    // and size, so a script's address reaches no other machine and cannot hold the player.
    const long kFetchSeconds = 30;
    const curl_off_t kFetchBytes = curl_off_t(512) << 20;

    bool IsLoopbackAddress(const host::CurlLibrary& curl, const std::string& url)
    {
        CURLU* parsed = curl.url();
        char* scheme = nullptr;
        char* host = nullptr;
        bool loopback = false;
        if (curl.url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
            curl.url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl.url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK)
        {
            const std::string s(scheme), h(host);
            loopback = (s == "http" || s == "https") && (h == "127.0.0.1" || h == "localhost" || h == "[::1]");
        }
        curl.free(scheme);
        curl.free(host);
        curl.url_cleanup(parsed);
        return loopback;
    }

    size_t WriteFetched(char* data, size_t size, size_t count, void* file)
    {
        return std::fwrite(data, size, count, static_cast<FILE*>(file));
    }

    // A download on a thread of its own into a temporary file, so a slow server never holds the
    // frames; Cancel ends a transfer at once, even a stalled one.
    class MovieFetch
    {
    public:
        // Starts fetching; the temporary file exists from here on, at GetPath.
        MovieFetch(const std::string& url)
        {
            std::string unavailable;
            m_Library = host::OpenCurlLibrary(unavailable);
            if (m_Library == nullptr)
            {
                Fail("the network library could not be loaded");
                return;
            }
            if (!IsLoopbackAddress(*m_Library, url))
            {
                Fail("only files and this machine's own http addresses can be played");
                return;
            }
            char name[] = "/tmp/morvask-movie-XXXXXX";
            const int descriptor = mkstemp(name);
            m_File = descriptor >= 0 ? fdopen(descriptor, "wb") : nullptr;
            if (m_File == nullptr)
            {
                if (descriptor >= 0)
                    close(descriptor);
                Fail("no temporary file could be made for it");
                return;
            }
            m_Path = name;
            m_Curl = m_Library->easy_init();
            m_Library->easy_setopt(m_Curl, CURLOPT_URL, url.c_str());
            m_Library->easy_setopt(m_Curl, CURLOPT_PROTOCOLS_STR, "http,https");
            m_Library->easy_setopt(m_Curl, CURLOPT_FOLLOWLOCATION, 0L);
            m_Library->easy_setopt(m_Curl, CURLOPT_FAILONERROR, 1L);
            m_Library->easy_setopt(m_Curl, CURLOPT_TIMEOUT, kFetchSeconds);
            m_Library->easy_setopt(m_Curl, CURLOPT_MAXFILESIZE_LARGE, kFetchBytes);
            m_Library->easy_setopt(m_Curl, CURLOPT_NOSIGNAL, 1L);
            m_Library->easy_setopt(m_Curl, CURLOPT_WRITEFUNCTION, &WriteFetched);
            m_Library->easy_setopt(m_Curl, CURLOPT_WRITEDATA, m_File);
            m_Multi = m_Library->multi_init();
            m_Library->multi_add_handle(m_Multi, m_Curl);
            m_Thread = std::thread([this] { Transfer(); });
        }

        ~MovieFetch()
        {
            Cancel();
            if (m_Curl != nullptr)
            {
                m_Library->multi_remove_handle(m_Multi, m_Curl);
                m_Library->easy_cleanup(m_Curl);
                m_Library->multi_cleanup(m_Multi);
            }
            if (m_File != nullptr)
                std::fclose(m_File);
            if (!m_Path.empty())
                std::remove(m_Path.c_str());
        }

        MovieFetch(const MovieFetch&) = delete;
        MovieFetch& operator=(const MovieFetch&) = delete;

        bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
        // Once done: the reason it failed, or "" with the whole movie at GetPath.
        const std::string& GetError() const { return m_Error; }
        const std::string& GetPath() const { return m_Path; }

        void Cancel()
        {
            if (!m_Thread.joinable())
                return;
            m_Cancelled.store(true, std::memory_order_release);
            m_Library->multi_wakeup(m_Multi);
            m_Thread.join();
        }

    private:
        void Fail(const char* reason)
        {
            m_Error = reason;
            m_Done.store(true, std::memory_order_release);
        }

        void Transfer()
        {
            int running = 1;
            CURLcode result = CURLE_OK;
            while (running > 0 && !m_Cancelled.load(std::memory_order_acquire))
            {
                if (m_Library->multi_perform(m_Multi, &running) != CURLM_OK)
                    break;
                if (running > 0)
                    m_Library->multi_poll(m_Multi, nullptr, 0, 1000, nullptr);
            }
            int left = 0;
            while (CURLMsg* message = m_Library->multi_info_read(m_Multi, &left))
                if (message->msg == CURLMSG_DONE)
                    result = message->data.result;
            const bool written = std::fclose(m_File) == 0;
            m_File = nullptr;
            m_Error = m_Cancelled.load(std::memory_order_acquire) ? "it was stopped"
                      : running > 0                               ? "its transfer failed"
                      : result != CURLE_OK                        ? m_Library->easy_strerror(result)
                      : written                                   ? ""
                                                                  : "it could not be stored";
            m_Done.store(true, std::memory_order_release);
        }

        std::string m_Path;
        std::string m_Error;
        FILE* m_File = nullptr;
        const host::CurlLibrary* m_Library = nullptr;
        CURL* m_Curl = nullptr;
        CURLM* m_Multi = nullptr;
        std::atomic<bool> m_Cancelled { false };
        std::atomic<bool> m_Done { false };
        std::thread m_Thread;
    };

    struct Movie
    {
        // As the script named it, and the file that plays.
        std::string path, location;
        // The download of a movie at an address; its temporary copy goes with it.
        std::unique_ptr<MovieFetch> fetch;
        bool opened = false;
        ColorRGBAf background;
        int controlStyle = 0;
        int scalingMode = kMovieScalingAspectFit;
        bool cancelOnTouch = false;
        // When the script asked for it, and when its picture's first frame showed.
        double requestTime = 0, startTime = 0;
        bool hasPicture = false, hasSound = false;
        MoviePictureRenderer picture;
        FMOD::Sound sound;
        FMOD::Channel channel;
        bool soundPlaying = false;
        // What the screen shows since the last drawing: the picture's frame on a screen of that size.
        bool drawn = false;
        int64_t drawnFrame = -1;
        int drawnWidth = 0, drawnHeight = 0;
    };

    bool s_Playing = false;
    double s_LastFinishTime = 0;
    std::unique_ptr<Movie> s_Movie;

    FMOD::System* AudioSystem()
    {
        AudioManager* audio = GetAudioManagerPtr();
        return audio != nullptr && audio->IsAudioRunning() ? audio->GetFMODSystem() : nullptr;
    }

    void ReleaseSound(Movie& movie)
    {
        if (movie.soundPlaying)
        {
            movie.channel.stop();
            movie.sound.release();
            movie.soundPlaying = false;
        }
        std::lock_guard<std::mutex> lock(s_SoundMutex);
        s_Sound.reset();
        s_SoundEnded = false;
        s_SoundFramesRead = 0;
    }

    // The sound as a user stream, so the kit pulls it as it mixes.
    void StartSound(Movie& movie, std::unique_ptr<host::MovieSound> sound)
    {
        FMOD::System* system = AudioSystem();
        if (system == nullptr)
            return;
        FMOD::CREATESOUNDEXINFO info = {};
        info.cbsize = sizeof(info);
        info.numchannels = sound->GetChannels();
        info.defaultfrequency = sound->GetRate();
        info.format = FMOD::FMOD_SOUND_FORMAT_PCMFLOAT;
        const unsigned int frameBytes = unsigned(sound->GetChannels()) * sizeof(float);
        // The length is unknown until the sound ends; past the end the stream is silent.
        info.length = UINT_MAX / frameBytes * frameBytes;
        info.pcmreadcallback = &ReadMovieSound;
        {
            std::lock_guard<std::mutex> lock(s_SoundMutex);
            s_Sound = std::move(sound);
            s_SoundEnded = false;
            s_SoundFramesRead = 0;
        }
        if (system->createSound(nullptr, FMOD::FMOD_2D | FMOD::FMOD_OPENUSER | FMOD::FMOD_CREATESTREAM, &info,
                                &movie.sound) != FMOD::FMOD_OK)
            return;
        if (system->playSound(FMOD::FMOD_CHANNEL_FREE, movie.sound, false, &movie.channel) != FMOD::FMOD_OK)
        {
            movie.sound.release();
            return;
        }
        movie.soundPlaying = true;
    }

    void Draw(Movie& movie);

    void Finish()
    {
        if (!s_Playing)
            return;
        if (s_Movie)
        {
            // The player's next frame presents first what was drawn last: the movie's picture again,
            // as the display showed it, since its buffer after a present holds nothing defined.
            if (s_Movie->drawn)
            {
                EngineServices& services = GetEngineServices();
                services.BeginFrame();
                Draw(*s_Movie);
                services.EndFrame();
            }
            ReleaseSound(*s_Movie);
            s_Movie.reset();
        }
        SetPlayerPause(kPlayerRunning);
        s_LastFinishTime = s_Clock();
        s_Playing = false;
    }

    // The reason the file cannot be played, or "" with its picture and sound opened.
    std::string Open(Movie& movie)
    {
        host::MovieStreams streams;
        std::string error;
        if (!host::ProbeMovie(movie.location, streams, error))
            return error;
        if (!streams.picture && !streams.sound)
            return "it holds neither a picture nor a sound";
        if (streams.picture && !movie.picture.Open(movie.location, error))
            return error;
        movie.hasPicture = streams.picture;
        if (streams.sound)
        {
            auto sound = std::make_unique<host::MovieSound>();
            if (!sound->Open(movie.location, error))
                return error;
            movie.hasSound = true;
            StartSound(movie, std::move(sound));
        }
        return std::string();
    }

    // Opens the movie once its file is whole, and ends it, logged, when it cannot play.
    void OpenWhenReady(Movie& movie)
    {
        if (movie.opened || (movie.fetch && !movie.fetch->IsDone()))
            return;
        movie.opened = true;
        std::string error = movie.fetch ? movie.fetch->GetError() : std::string();
        if (error.empty())
        {
            if (movie.fetch)
                movie.location = movie.fetch->GetPath();
            error = Open(movie);
        }
        movie.startTime = s_Clock();
        if (!error.empty())
        {
            ErrorStringAt("The movie " + movie.path + " could not be played: " + error, kIPhoneMovieFile, __LINE__);
            Finish();
        }
    }

    const float kBarColor[4] = { 0.12F, 0.12F, 0.14F, 1 };
    const float kDoneColor[4] = { 0.16F, 0.42F, 0.86F, 1 };

    void DrawControls(GfxDevice& device, int controlStyle, float screenWidth, float screenHeight)
    {
        const MovieControls controls = MovieControlsFor(controlStyle, screenWidth, screenHeight);
        TextureCombinersHandle untextured = device.CreateTextureCombiners(0, nullptr, nullptr);
        device.SetTextureCombiners(untextured, nullptr);
        const std::pair<MovieRect, const float*> parts[] = { { controls.topBar, kBarColor },
                                                             { controls.doneButton, kDoneColor },
                                                             { controls.bottomBar, kBarColor } };
        for (const auto& [rect, color] : parts)
        {
            if (rect.width <= 0 || rect.height <= 0)
                continue;
            device.SetColor(color);
            device.ImmediateBegin(kPrimitiveQuads);
            device.ImmediateVertex(rect.x, rect.y, 0);
            device.ImmediateVertex(rect.x + rect.width, rect.y, 0);
            device.ImmediateVertex(rect.x + rect.width, rect.y + rect.height, 0);
            device.ImmediateVertex(rect.x, rect.y + rect.height, 0);
            device.ImmediateEnd();
        }
        device.DeleteTextureCombiners(untextured);
    }

    void Draw(Movie& movie)
    {
        GfxDevice& device = GetGfxDevice();
        const GfxDeviceStats& stats = device.GetFrameStats();
        const float screenWidth = float(stats.screenWidth), screenHeight = float(stats.screenHeight);
        device.SetViewport(0, 0, stats.screenWidth, stats.screenHeight);
        const float background[4] = { movie.background.r, movie.background.g, movie.background.b, movie.background.a };
        device.Clear(kGfxClearAll, background, 1.0F, 0);
        // Screen pixels with y down, as the picture's rows are stored top row first.
        SetupScreenPixelDrawing(device, screenWidth, screenHeight, GfxBlendState());
        if (movie.hasPicture && screenWidth > 0 && screenHeight > 0)
        {
            host::MoviePicture& picture = movie.picture.GetPicture();
            movie.picture.Draw(device, MovieScreenRect(movie.scalingMode, float(picture.GetWidth()),
                                                       float(picture.GetHeight()), screenWidth, screenHeight));
        }
        DrawControls(device, movie.controlStyle, screenWidth, screenHeight);
    }
}

MovieRect MovieScreenRect(int scalingMode, float width, float height, float screenWidth, float screenHeight)
{
    float w = screenWidth, h = screenHeight;
    if (scalingMode == kMovieScalingNone)
    {
        w = width;
        h = height;
    }
    else if (scalingMode != kMovieScalingFill && width > 0 && height > 0)
    {
        const float fit = std::min(screenWidth / width, screenHeight / height);
        const float fill = std::max(screenWidth / width, screenHeight / height);
        const float scale = scalingMode == kMovieScalingAspectFill ? fill : fit;
        w = width * scale;
        h = height * scale;
    }
    return { (screenWidth - w) / 2, (screenHeight - h) / 2, w, h };
}

std::string MovieLocation(const std::string& bundlePath, const std::string& path)
{
    const std::string kFileScheme = "file://";
    if (path.find("://") != std::string::npos)
        return path.compare(0, kFileScheme.size(), kFileScheme) == 0 ? path.substr(kFileScheme.size()) : "";
    if (!path.empty() && path[0] == '/')
        return bundlePath + path;
    return bundlePath + "/Data/Raw/" + path;
}

int MovieControlStyle(int controlMode)
{
    return controlMode >= 0 && controlMode < 4 ? kControlStyles[controlMode] : kControlStyles[0];
}

bool MovieCancelsOnTouch(int controlMode)
{
    return controlMode >= 0 && controlMode < 4 && kCancelsOnTouch[controlMode];
}

bool PlayFullScreenMovie(const std::string& path, const ColorRGBA32& background, int controlMode, int scalingMode)
{
    if (s_Playing || path.empty())
        return true;
    HideKeyboard();
    s_Playing = true;
    SetPlayerPause(kPlayerPaused);
    s_Movie = std::make_unique<Movie>();
    Movie& movie = *s_Movie;
    movie.path = path;
    movie.location = MovieLocation(host::GetBundlePath(), path);
    if (movie.location.empty())
        movie.fetch = std::make_unique<MovieFetch>(path);
    movie.background = background.ToColorRGBAf();
    movie.controlStyle = MovieControlStyle(controlMode);
    movie.scalingMode = scalingMode;
    movie.cancelOnTouch = MovieCancelsOnTouch(controlMode);
    movie.requestTime = movie.startTime = s_Clock();
    OpenWhenReady(movie);
    return true;
}

bool IsMoviePlaying() { return s_Playing; }

double GetLastMovieFinishTime() { return s_LastFinishTime; }

void UpdateFullScreenMovie()
{
    if (!s_Playing || !s_Movie)
        return;
    Movie& movie = *s_Movie;
    OpenWhenReady(movie);
    if (!s_Playing)
        return;
    const double elapsed = s_Clock() - movie.startTime;
    // While its file downloads the movie shows its background and controls.
    bool going = true;
    if (movie.hasPicture)
        going = movie.picture.GetPicture().AdvanceTo(elapsed);
    else if (movie.soundPlaying)
    {
        // The kit reads ahead of what it has played: the sound ends once it played what was read.
        unsigned int played = 0;
        movie.channel.getPosition(&played, FMOD::FMOD_TIMEUNIT_PCM);
        std::lock_guard<std::mutex> lock(s_SoundMutex);
        going = !s_SoundEnded || played < s_SoundFramesRead;
    }
    else
        going = !movie.opened;
    // The kit goes on mixing while the player loop, which updates it otherwise, is paused.
    if (FMOD::System* system = movie.soundPlaying ? AudioSystem() : nullptr)
        system->update();
    EngineServices& services = GetEngineServices();
    // The picture moves on at the movie's own rate, a few times slower than the display's: a tick
    // draws only when it or the screen changed, and shows the drawing at once; the display keeps it
    // meanwhile. The first shows what the player drew last, as its own next frame would have.
    const GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
    const int64_t frame = movie.hasPicture ? movie.picture.GetPicture().GetFrameIndex() : -1;
    if (!movie.drawn)
        services.PresentFrame();
    if (!movie.drawn || frame != movie.drawnFrame || stats.screenWidth != movie.drawnWidth ||
        stats.screenHeight != movie.drawnHeight)
    {
        services.BeginFrame();
        Draw(movie);
        services.EndFrame();
        services.PresentFrame();
        movie.drawn = true;
        movie.drawnFrame = frame;
        movie.drawnWidth = stats.screenWidth;
        movie.drawnHeight = stats.screenHeight;
    }
    if (!going)
        Finish();
}

MovieControls MovieControlsFor(int controlStyle, float screenWidth, float screenHeight)
{
    // Bars a twelfth of the screen's height; the Done button half as high, twice as wide, inset.
    const float bar = std::max(1.0F, float(int(screenHeight / 12 + 0.5F)));
    MovieControls controls = {};
    if (controlStyle == 2)
    {
        controls.topBar = { 0, 0, screenWidth, bar };
        controls.doneButton = { bar / 4, bar / 4, 2 * bar, bar / 2 };
    }
    else if (controlStyle == 1)
        controls.bottomBar = { 0, screenHeight - bar, screenWidth, bar };
    return controls;
}

void MovieTouchEnded(float x, float y)
{
    if (!s_Playing || !s_Movie)
        return;
    const Movie& movie = *s_Movie;
    const GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
    const MovieRect done =
        MovieControlsFor(movie.controlStyle, float(stats.screenWidth), float(stats.screenHeight)).doneButton;
    const bool onDone = x >= done.x && x < done.x + done.width && y >= done.y && y < done.y + done.height;
    if (onDone || (movie.cancelOnTouch && s_Clock() - movie.requestTime >= kCancelGuardSeconds))
        Finish();
}

void StopFullScreenMovie() { Finish(); }

void SetMovieClock(MovieClock clock) { s_Clock = clock != nullptr ? clock : &DeviceClock; }
