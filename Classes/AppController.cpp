#include "Classes/AppController.h"
#include "Classes/MonkeyScreen.h"
#include "Classes/WalkDirection.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Classes/ZiruzEntryPoints.h"
#include "Platform/Host/MainScreen.h"
#include "Platform/Host/MotionSensors.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Host/AdServices.h"
#include "Platform/Host/DesktopAlert.h"
#include "Platform/Host/DeviceFolders.h"
#include "Platform/Host/UserFolderLock.h"
#include "PlatformDependent/iPhonePlayer/DeviceQueries.h"
#include "PlatformDependent/iPhonePlayer/iPhoneAdvertising.h"
#include "PlatformDependent/iPhonePlayer/iPhoneNotifications.h"
#include "PlatformDependent/iPhonePlayer/iPhoneInput.h"
#include "PlatformDependent/iPhonePlayer/iPhoneKeyboard.h"
#include "PlatformDependent/iPhonePlayer/iPhoneMovie.h"
#include "PlatformDependent/iPhonePlayer/NotificationSound.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/EngineServices.h"
#include "Runtime/Misc/HouseAdView.h"
#include "Runtime/Misc/MessageQueue.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Utilities/Console.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include <atomic>
#include <cassert>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace
{
    // The launch shows for this long before the first level loads.
    const double kLaunchDelay = 0.1;
    const double kFrameRateReportPeriod = 5.0;

    AppController* s_Controller = nullptr;

    // What the console printed, for the play script's waits; any thread may print.
    std::mutex s_PrintedMutex;
    std::string s_Printed;

    void KeepPrinted(const char* text)
    {
        // A wait looks back no further than this.
        const size_t kKept = 1 << 20;
        std::lock_guard<std::mutex> lock(s_PrintedMutex);
        s_Printed += text;
        if (s_Printed.size() > 2 * kKept)
            s_Printed.erase(0, s_Printed.size() - kKept);
    }

    // The monkey's move of the moment, for the errors it hears.
    std::atomic<int> s_MonkeyMove { 0 };

    // Every error and exception the game logs while the monkey plays is told with the move it came
    // in, so the runner can name the move and the seed.
    void HearLogEntry(const std::string& message, const std::string&, int type)
    {
        if (type != kLogTypeError && type != kLogTypeException && type != kLogTypeAssert)
            return;
        const std::string line = message.substr(0, message.find('\n'));
        PrintConsole("The monkey heard an %s at move %d: %s\n", type == kLogTypeException ? "exception" : "error",
                     s_MonkeyMove.load(), line.c_str());
    }

    // The portal and the banners are the game's: they answer its scripts' manager of the publisher's
    // services, and an app without it (a scene of a camera, a test level) would only check a login over
    // the network and load the transfers' libraries for nothing.
    bool ScriptsUseThePublisher()
    {
        const MonoManager* scripts = GetMonoManagerPtr();
        return scripts != nullptr && scripts->GetClass("QuellonManager", "") != nullptr;
    }

    void WriteLines(const std::string& path, const std::set<std::string>& lines)
    {
        std::ofstream file(path);
        for (const std::string& line : lines)
            file << line << '\n';
    }

    // Beside a shot, the names of the scene's active objects, one a line and each once: what shows
    // on it, for the check that every packed screen is reached by a script.
    void WriteShownObjects(const std::string& path)
    {
        std::vector<Object*> gameObjects;
        Object::FindAllDerivedObjectPointers(kGameObjectClassID, &gameObjects, true);
        std::set<std::string> names;
        for (Object* object : gameObjects)
            if (static_cast<GameObject*>(object)->IsActive())
                names.insert(object->GetName());
        WriteLines(path, names);
    }

    // The script classes of the behaviours a method of whose own beyond their set-up has run in the
    // play (an update, a message, a coroutine's step), which each shot lists beside it: for the check
    // that every behaviour of the game is put to work on some script's road, however short its life.
    std::set<std::string>* s_ClassesAtWork = nullptr;

    void NoteClassAtWork(MonoBehaviour& behaviour)
    {
        if (MonoScript* script = behaviour.GetScript())
            s_ClassesAtWork->insert(script->GetScriptClassName());
    }

    // The play script's world: the console's log and the player's screenshots.
    class PlayerPlayWorld : public host::PlayWorld
    {
    public:
        PlayerPlayWorld(const AppController& controller, const std::string& shotsFolder)
            : m_Controller(controller), m_ShotsFolder(shotsFolder)
        {
            SetConsoleObserver(&KeepPrinted);
            s_ClassesAtWork = &m_ClassesAtWork;
            MonoBehaviour::SetWorkObserver(&NoteClassAtWork);
        }
        ~PlayerPlayWorld() override
        {
            MonoBehaviour::SetWorkObserver(nullptr);
            s_ClassesAtWork = nullptr;
            SetConsoleObserver(nullptr);
        }

        bool TakeLogged(const std::string& text) override
        {
            std::lock_guard<std::mutex> lock(s_PrintedMutex);
            const size_t at = s_Printed.find(text);
            if (at == std::string::npos)
                return false;
            s_Printed.erase(0, at + text.size());
            return true;
        }

        void RequestShot(const std::string& name) override
        {
            // The game's language manager logs every text on the screen that shows a missing key.
            ZiruzSendMessage("LanguageManager", "CheckShownTexts", name.c_str());
            RequestScreenshotAtPath(AppendPathName(m_ShotsFolder, name + ".png"), 0);
            WriteShownObjects(AppendPathName(m_ShotsFolder, name + ".objects"));
            WriteClassesAtWork(name);
            m_TookShots = true;
        }

        void WriteClassesAtWork(const std::string& name) const
        {
            WriteLines(AppendPathName(m_ShotsFolder, name + ".components"), m_ClassesAtWork);
        }

        // At the script's end, beside the shots it took: a script without shots keeps nothing.
        void WriteClassesAtEnd(const std::string& scriptName) const
        {
            if (m_TookShots)
                WriteClassesAtWork(scriptName);
        }

        bool IsShotFinished(bool& written) override
        {
            if (IsScreenshotRequested())
                return false;
            WaitForScreenshotThread();
            written = WasLastScreenshotWritten();
            return true;
        }

        bool ChangeWindow(host::WindowChange change, std::string& error) override
        {
            return host::PostWindowChange(change, error);
        }

        bool IsApplicationPaused() const override { return m_Controller.IsPaused(); }

        bool FindWalkDirection(const std::string& object, float& dx, float& dy) override
        {
            return ::FindWalkDirection(object, dx, dy);
        }

    private:
        const AppController& m_Controller;
        std::string m_ShotsFolder;
        std::set<std::string> m_ClassesAtWork;
        bool m_TookShots = false;
    };
}

int FrameIntervalAtStartup(int clampedRate)
{
    const int interval = static_cast<int>(host::DisplayLink::kRefreshRate / clampedRate);
    assert(interval >= 1 && "animationFrameInterval >= 1");
    return interval;
}

int FrameIntervalForRate(int rate)
{
    const int interval = static_cast<int>(host::DisplayLink::kRefreshRate / (rate < 1 ? 60 : rate));
    return interval < 1 ? 1 : interval;
}

double RenderingThreadWait(int rate, double elapsed)
{
    const double wait = 1.0 / rate - elapsed;
    return wait < -0.001 ? 0.001 : wait;
}

AppController::AppController(const LaunchOptions& options) : m_Options(options), m_ViewController(*this) {}

void AppController::Run(const std::string& bundlePath)
{
    host::CatchApplicationSignals();
    TakeUserFolder();
    // The play script waits for lines printed from the launch on.
    if (!m_Options.playSteps.empty() || m_Options.monkey)
        m_PlayWorld = std::make_unique<PlayerPlayWorld>(*this, m_Options.shotsFolder);
    if (m_Options.monkey)
    {
        m_Monkey = std::make_unique<host::Monkey>(m_Options.monkeySeed, m_Options.monkeyFrom);
        SetLogCallback(&HearLogEntry, true);
    }
    host::NotificationCenter& center = host::GetNotificationCenter();
    if (const char* servers = std::getenv("MORVASK_PUBLISHER_SERVERS"); servers != nullptr && *servers != 0)
    {
        std::string error;
        if (!StorePublisherServerAddresses(servers, error))
            PrintConsole("MORVASK_PUBLISHER_SERVERS is not taken: %s\n", error.c_str());
    }
    LaunchPublisherServices(*m_Publisher);
    SetRemoteRegistrationListener(&HandRemoteRegistrationToPublisher);
    ObservePublisherNotification(center, "QNZiruz3d_GoExit");
    HandLaunchNotifications();
    BeginDeviceOrientationNotifications();
    for (const char* name : { "QNTERMS_TERMS_SHOW", "QNTERMS_TERMS_PASS", "QNTERMS_ACCEPT_CLICK" })
        ObservePublisherNotification(center, name);
    StartZiruz(bundlePath);
    // The first level is due this long after the engine started; the rest of the launch runs meanwhile.
    const auto runLoopDue = std::chrono::steady_clock::now() + std::chrono::duration<double>(kLaunchDelay);
    StartNetworkRole();
    if (ScriptsUseThePublisher())
        StartPublisherPortalAndBanners(*m_Publisher, GetDeviceUniqueIdentifier(), GetSystemVersion(), GetDeviceModel(),
                                       !m_Options.launchNotificationPath.empty());
    ObservePublisherNotification(center, "CLOSE_ADDRESSID:2150");
    std::this_thread::sleep_until(runLoopDue);
    PrepareRunLoop();
    for (;;)
        RunFrame();
}

void AppController::TakeUserFolder()
{
    const char* level = std::getenv("MORVASK_LEVEL");
    if (m_Options.networkRole != LaunchOptions::kNoNetworkRole || (level != nullptr && *level != 0))
        return;
    const std::string folder = host::GetUserDirectory(host::kDocumentDirectory);
    if (folder.empty())
        return;
    int holder = 0;
    std::string error;
    switch (host::TakeUserFolderLock(folder, holder, error))
    {
    case host::kUserFolderTaken:
        if (!host::TightenUserFolder(folder, error))
            PrintConsole("The user folder is not kept owner-only: %s\n", error.c_str());
        return;
    // The save reports its own failure to write there.
    case host::kUserFolderUnlockable: PrintConsole("The user folder takes no lock file: %s\n", error.c_str()); return;
    case host::kUserFolderHeld: break;
    }
    // The player is told in a plain sentence; which folder is held is the log's.
    PrintConsole("Another Morvask is playing from the user folder %s\n", folder.c_str());
    const std::string text = "Morvask is already running. Close it first, then start it again.";
    fprintf(stderr, "morvask: %s\n", text.c_str());
    host::AskToComeForward(holder);
    if (m_Options.surfaceMode == host::kWindowSurface && !host::ShowDesktopAlert("Morvask", text, error))
        fprintf(stderr, "morvask: the desktop's dialog could not be shown: %s\n", error.c_str());
    exit(kSecondStartStatus);
}

void AppController::HandLaunchNotifications()
{
    if (m_Options.launchNotificationPath.empty())
        return;
    std::string error;
    if (!ReceiveLaunchRemoteNotification(m_Options.launchNotificationPath, error))
        PrintConsole("The launch notification was not taken: %s\n", error.c_str());
}

void AppController::BeginDeviceOrientationNotifications()
{
    host::DeviceOrientationNotifications& notifications = host::GetDeviceOrientationNotifications();
    if (!notifications.IsGenerating())
        notifications.Begin();
}

void AppController::StartZiruz(const std::string& bundlePath)
{
    m_VersionFlags =
        SystemVersionFlagsFor(m_Options.systemVersion.empty() ? GetSystemVersion() : m_Options.systemVersion);
    m_DataFolder = AppendPathName(bundlePath, "Data");
    ZiruzInitApplication(bundlePath.c_str());
    m_SplashView.StartAnimating();
    ShowSplash();
}

void AppController::ShowSplash()
{
    if (!m_SplashView.Exists() || GetGfxDevicePtr() == nullptr)
        return;
    EngineServices& services = GetEngineServices();
    services.BeginFrame();
    const float black[4] = { 0, 0, 0, 1 };
    GetGfxDevice().Clear(kGfxClearAll, black, 1.0F, 0);
    m_SplashView.Draw(GetGfxDevice(), float(m_GLView.GetWidth()), float(m_GLView.GetHeight()),
                      m_GLView.GetContentScale());
    services.EndFrame();
    services.PresentFrame();
}

void AppController::StartNetworkRole()
{
    // The number of clients a server from the command line takes.
    const int kServerConnections = 8;
    NetworkManager* network = GetNetworkManagerPtr();
    if (m_Options.networkRole == LaunchOptions::kNoNetworkRole || network == nullptr)
        return;
    if (m_Options.networkRole == LaunchOptions::kNetworkServer)
    {
        if (network->InitializeServer(kServerConnections, m_Options.networkPort) == NetworkManager::kNoError)
            PrintConsole("Network server listening on port %d\n", network->GetLocalPort());
        return;
    }
    if (network->ConnectToSingleIP(m_Options.serverAddress, m_Options.networkPort, 0, "") != NetworkManager::kNoError)
        return;
    network->SetMessageQueueRunning(false);
    PrintConsole("Connecting to the network server at %s:%d\n", m_Options.serverAddress.c_str(), m_Options.networkPort);
}

bool AppController::CreateWindowAndContext()
{
    const int requested = ZiruzRequestedScreenOrientation();
    const int orientation = requested >= kPortrait && requested <= kLandscapeRight ? requested : kPortrait;
    host::SurfaceRequest request;
    request.mode = m_Options.surfaceMode;
    request.apis = m_Options.contextVersions;
    request.title = "Morvask";
    request.colourFormat = ZiruzUse32BitDisplayBuffer() ? host::kColourRGBA8 : host::kColourRGB565;
    const SurfaceSize size = SurfaceSizeFor(host::GetMainScreen(), ZiruzGetTargetResolution(), orientation);
    request.width = size.width;
    request.height = size.height;
    std::string error;
    if (!m_GLView.CreateWindowAndContext(request, size.contentScale, error))
    {
        PrintConsole("Could not create the OpenGL ES surface: %s\n", error.c_str());
        return false;
    }
    // The controller lays its view out under the status bar, of which the desktop shows none.
    m_ViewController.SetWantsFullScreenLayout(m_VersionFlags.atLeast3_0);
    ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    int listed = 1 << (orientation - 1);
    for (int bit : { kAllowPortrait, kAllowPortraitUpsideDown, kAllowLandscapeLeft, kAllowLandscapeRight })
        if (screen.IsOrientationEnabled(bit))
            listed |= bit;
    m_SplashView.Create(host::GetMainScreen(), orientation, listed, m_DataFolder, ZiruzGetActivityIndicatorStyle());
    screen.SetScreenSize(m_GLView.GetWidth(), m_GLView.GetHeight());
    ZiruzSetScreenOrientation(orientation);
    m_ViewController.SetOrientation(orientation);
    // The system turns the interface when the device turns, as the controller's rules allow; the
    // shell of the moment hears it, once however many start in the process.
    host::NotificationCenter& center = host::GetNotificationCenter();
    if (!center.IsObserved(host::kDeviceOrientationDidChange))
        center.AddObserver(host::kDeviceOrientationDidChange, [] {
            if (s_Controller != nullptr && s_Controller->IsGLReady())
                s_Controller->GetViewController().AttemptRotationToDeviceOrientation();
        });
    m_GLReady = true;
    return true;
}

void AppController::PrepareRunLoop()
{
    ZiruzPrepareFirstFrame();
    ZiruzQueryGLExtensions();
    m_RunLoopReady = true;
    m_SplashView.StopAnimating();
    m_SplashView.Remove();
    m_LevelLoadsSeen = GetLevelLoadCount();
    PrintLoadedLevel();
    // Orientation follow-up runs at once rather than at the device's next turn.
    host::GetNotificationCenter().Post(host::kDeviceOrientationDidChange);
    m_HasDisplayLink = m_VersionFlags.atLeast3_1;
    if (m_HasDisplayLink)
        m_DisplayLink.SetFrameInterval(FrameIntervalAtStartup(ZiruzGetTargetFrameRate()));
    m_FollowedTargetFrameRate = GetTargetFrameRate();
    RegisterAccelerometer();
    CreateKeyboardDelegate();
    m_StartTime = m_LastReportTime = GetTimeSinceStartup();
    if (m_Options.profile)
        m_Profile = std::make_unique<FrameProfile>();
    if (m_PlayWorld != nullptr)
        m_PlayScript = std::make_unique<host::PlayScript>(m_Options.playSteps);
    Repaint();
    Repaint();
}

void AppController::PrintLoadedLevel()
{
    std::vector<Object*> gameObjects;
    Object::FindAllDerivedObjectPointers(kGameObjectClassID, &gameObjects, true);
    // The objects by name in a verbose log only: a level's list runs to thousands of characters.
    if (!IsVerboseConsole())
    {
        PrintConsole("Loaded level %d: %zu game objects\n", GetLoadedLevel(), gameObjects.size());
        return;
    }
    std::string names;
    for (Object* gameObject : gameObjects)
        names += (names.empty() ? "" : ", ") + gameObject->GetName();
    PrintConsole("Loaded level %d: %zu game objects (%s)\n", GetLoadedLevel(), gameObjects.size(), names.c_str());
}

void AppController::RunFrame()
{
    if (m_HasDisplayLink)
        RepaintDisplayLink();
    else
        RepaintAtTargetFrameRate();
}

void AppController::RepaintDisplayLink()
{
    m_DisplayLink.WaitForNextTick();
    DrainRunLoop();
    Repaint();
}

// Stands in for the rendering thread of a system without a display link: that thread only hands
// each frame to the main thread and waits for it, so the main thread paces itself.
void AppController::RepaintAtTargetFrameRate()
{
    const int rate = ZiruzGetTargetFrameRate();
    const auto start = std::chrono::steady_clock::now();
    DrainRunLoop();
    Repaint();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double wait = RenderingThreadWait(rate, elapsed);
    if (wait > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void AppController::DrainRunLoop()
{
    m_Publisher->RunOnce();
    std::vector<host::ApplicationEvent> events;
    std::vector<host::InputEvent> input;
    host::PollApplicationEvents(events, input);
    if (m_PlayScript != nullptr)
        AdvancePlayScript(input);
    const float contentScale = m_GLView.GetContentScale();
    for (const host::InputEvent& event : input)
    {
        // A playing movie covers the screen: its touches are the movie's, never the game's.
        if (IsMoviePlaying())
        {
            if (event.kind == host::InputEvent::kTouch && event.touch.phase == host::kTouchEventEnded)
                MovieTouchEnded(event.touch.x * contentScale, event.touch.y * contentScale);
            continue;
        }
        // The publisher services' views lie over the frame: what they take, the game never sees.
        if (event.kind == host::InputEvent::kTouch &&
            m_Publisher->TakeTouch(event.touch.x, event.touch.y, event.touch.phase == host::kTouchEventEnded))
            continue;
        if ((event.kind == host::InputEvent::kText && m_Publisher->TakeText(event.text)) ||
            (event.kind == host::InputEvent::kKey && m_Publisher->TakeKey(event.keyCode, event.down)))
            continue;
        ZiruzHandleInputEvent(event, float(GetScreenManagerIPhone().GetHeight()), contentScale);
    }
    std::vector<host::AccelerometerSample> samples;
    host::GetSharedAccelerometer().TakeSamples(GetTimeSinceStartup(), samples);
    for (const host::AccelerometerSample& sample : samples)
    {
        const host::SensorVector& a = sample.acceleration;
        ZiruzDidAccelerate(float(a.x), float(a.y), float(a.z), sample.timestamp);
        m_AccelerometerDataReceived = true;
    }
    for (host::ApplicationEvent event : events)
        HandleEvent(event);
    host::GetDeviceOrientationNotifications().Poll(host::GetNotificationCenter());
    for (const std::string& sound : DeliverSystemNotifications(!m_Paused))
        PlayNotificationSound(sound);
    UpdateNotificationSound();
    UpdateAdvertising();
    FollowTargetFrameRate();
}

void AppController::Repaint()
{
    if (m_Paused)
    {
        // A play script may end while the window is away.
        if (m_PlayEnded)
            Finish();
        return;
    }
    // A movie's frames stand in for the paused player's and count as its frames.
    if (IsMoviePlaying())
    {
        UpdateFullScreenMovie();
        if (m_Profile != nullptr)
            m_Profile->Report();
    }
    // An ad over the whole window pauses the player, and shows alone until it is closed.
    else if (host::GetAdServices().CoversWindow() && GetPlayerRunState() == kPlayerPaused)
        DrawHouseAdFrame();
    else
    {
        ZiruzPlayerLoopEntry();
        if (m_Profile != nullptr)
            m_Profile->AddFrame(*GetFrameStats());
    }
    ++m_FramesRun;
    // A frame limit counts the frames of the level loaded last, none while a level loads: a boot
    // scene's wait for its title scene does not use them up, and the last frame shows the same
    // moment of that level however long its load took.
    if (GetLevelLoadCount() != m_LevelLoadsSeen)
    {
        // A profile covers one level's frames.
        if (m_Profile != nullptr)
            m_Profile->Report();
        m_LevelLoadsSeen = GetLevelLoadCount();
        m_FramesOfLevel = 0;
        PrintLoadedLevel();
    }
    ++m_FramesOfLevel;
    if ((m_Options.frameLimit > 0 && m_FramesOfLevel >= m_Options.frameLimit && !IsLoadingLevel()) || m_PlayEnded)
        Finish();
    m_ViewController.CheckOrientationRequest();
    KeepAccelerometerRegistered();
    ReportFrameRate(false);
}

void AppController::RegisterAccelerometer()
{
    host::Accelerometer& accelerometer = host::GetSharedAccelerometer();
    accelerometer.Stop();
    const int frequency = ZiruzGetAccelerometerFrequency();
    if (frequency > 0)
        accelerometer.Start(1.0 / frequency, GetTimeSinceStartup());
}

void AppController::KeepAccelerometerRegistered()
{
    const int kRegistrationRetryFrames = 90;
    if (ZiruzGetAccelerometerFrequency() < 1)
        return;
    if (m_AccelerometerDataReceived && host::GetSharedAccelerometer().HasDelegate())
        return;
    if (m_AccelerometerCountdown <= 0)
    {
        RegisterAccelerometer();
        m_AccelerometerCountdown = kRegistrationRetryFrames;
    }
    --m_AccelerometerCountdown;
}

void AppController::HandleEvent(host::ApplicationEvent event)
{
    switch (event)
    {
    case host::kWillResignActive: WillResignActive(); break;
    case host::kDidBecomeActive: DidBecomeActive(); break;
    case host::kComeForward:
        PrintConsole("Another start on the user folder was refused: this player comes forward\n");
        if (m_GLView.HasSurface())
            m_GLView.GetSurface().ComeForward();
        break;
    case host::kWillTerminate: WillTerminate();
    }
}

void AppController::WillResignActive()
{
    ZiruzPause(true);
    m_Paused = true;
    m_GLView.SetPaused(true);
}

void AppController::DidBecomeActive()
{
    if (m_Paused)
        ZiruzPause(false);
    m_Paused = false;
    m_GLView.SetPaused(false);
    m_Publisher->ResetNotification();
}

void AppController::WillTerminate() { Finish(); }

void AppController::FollowTargetFrameRate()
{
    const int rate = GetTargetFrameRate();
    if (!m_HasDisplayLink || rate == m_FollowedTargetFrameRate)
        return;
    m_FollowedTargetFrameRate = rate;
    m_DisplayLink.SetFrameInterval(FrameIntervalForRate(rate));
}

void AppController::ReportFrameRate(bool final)
{
    const double now = GetTimeSinceStartup();
    if (final)
    {
        const double seconds = now - m_StartTime;
        PrintConsole("Ran %d frames in %.2f s: %.1f frames per second\n", m_FramesRun, seconds,
                     seconds > 0.0 ? m_FramesRun / seconds : 0.0);
        if (m_Profile != nullptr)
            m_Profile->Report();
    }
    else if (now - m_LastReportTime >= kFrameRateReportPeriod)
    {
        PrintConsole("%.1f frames per second\n", (m_FramesRun - m_FramesAtLastReport) / (now - m_LastReportTime));
        if (m_Profile != nullptr)
            m_Profile->Report();
        m_LastReportTime = now;
        m_FramesAtLastReport = m_FramesRun;
    }
}

void AppController::AdvancePlayScript(std::vector<host::InputEvent>& input)
{
    if (m_PlayEnded)
        return;
    // The only play world the player makes.
    auto& world = static_cast<PlayerPlayWorld&>(*m_PlayWorld);
    host::PlayScript::Progress progress = m_PlayScript->Advance(GetTimeSinceStartup(), *m_PlayWorld, input);
    // The monkey moves once the steps before have been played, with the next frame's input.
    if (progress == host::PlayScript::kFinished && m_Monkey != nullptr && AppendMonkeyMove())
        return;
    if (progress == host::PlayScript::kFinished && m_Monkey != nullptr && !m_Monkey->GetFailure().empty())
    {
        PrintConsole("The monkey failed at move %d of seed %llu: %s\n", m_Monkey->GetMove(),
                     static_cast<unsigned long long>(m_Monkey->GetSeed()), m_Monkey->GetFailure().c_str());
        progress = host::PlayScript::kFailed;
    }
    switch (progress)
    {
    case host::PlayScript::kPlaying: return;
    case host::PlayScript::kFinished: PrintConsole("The play script ended\n"); break;
    case host::PlayScript::kFailed:
        if (!m_PlayScript->GetFailure().empty())
            PrintConsole("The play script failed at %s\n", m_PlayScript->GetFailure().c_str());
        // The frame it failed on shows what it waited for in vain.
        if (m_Options.screenshotPath.empty())
            m_Options.screenshotPath = AppendPathName(m_Options.shotsFolder, "failed.png");
        m_ExitStatus = 1;
        break;
    }
    world.WriteClassesAtEnd(m_Options.playName);
    m_PlayEnded = true;
}

bool AppController::AppendMonkeyMove()
{
    if (m_Options.monkeyLast > 0 && m_Monkey->GetMove() >= m_Options.monkeyLast)
    {
        PrintConsole("The monkey ended after move %d of seed %llu\n", m_Monkey->GetMove(),
                     static_cast<unsigned long long>(m_Monkey->GetSeed()));
        return false;
    }
    const host::MonkeyMove move = m_Monkey->Next(
        ReadMonkeyScreen(float(m_GLView.GetWidth()), float(m_GLView.GetHeight()), m_GLView.GetContentScale()));
    if (move.steps.empty())
        return false;
    s_MonkeyMove = m_Monkey->GetMove();
    const unsigned long long seed = m_Monkey->GetSeed();
    PrintConsole("Monkey move %d of seed %llu: %s\n", m_Monkey->GetMove(), seed, move.what.c_str());
    static const char* const kAsks[] = { nullptr, "the game server to restart", "a guest to join a room",
                                         "the guest to leave" };
    if (move.request != host::MonkeyMove::kNoRequest)
        PrintConsole("The monkey asks for %s\n", kAsks[move.request]);
    // The moves as a script that plays the same input again.
    std::ofstream kept(AppendPathName(m_Options.shotsFolder, "monkey.play"), std::ios::app);
    kept << "# move " << m_Monkey->GetMove() << " of seed " << seed << ": " << move.what << '\n';
    for (const host::PlayStep& step : move.steps)
        kept << host::FormatPlayStep(step) << '\n';
    m_PlayScript->Append(move.steps);
    return true;
}

void AppController::Finish()
{
    // The last frame has not been shown yet: the player shows a frame at the start of the next.
    const std::string& screenshot = m_Options.screenshotPath;
    if (!screenshot.empty())
        RequestScreenshotAtPath(screenshot, 0);
    if (!m_Paused)
        GetGfxDevice().PresentFrame();
    ReportFrameRate(true);
    ZiruzCleanup();
    if (!screenshot.empty() && !WasLastScreenshotWritten())
    {
        PrintConsole("The screenshot %s was not written\n", screenshot.c_str());
        exit(1);
    }
    exit(m_ExitStatus);
}

void SetAppController(AppController* controller) { s_Controller = controller; }

void HandRemoteRegistrationToPublisher(const std::string* deviceToken, const std::string& error)
{
    if (s_Controller == nullptr)
        return;
    PublisherServices& services = s_Controller->GetPublisherServices();
    if (deviceToken != nullptr)
        services.SendDeviceToken(*deviceToken, PublisherLaunchSettings::kPushGameIdentifier,
                                 PublisherLaunchSettings::kPushSaleCode);
    else
        services.DidFailToRegisterForRemoteNotifications(error);
}

void ZiruzNoteAllowedOrientationsChanged()
{
    if (s_Controller != nullptr)
        s_Controller->GetViewController().NoteAllowedOrientationsChanged();
}

AppController& GetAppController() { return *s_Controller; }
