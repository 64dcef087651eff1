#pragma once
#include "Classes/EAGLView.h"
#include "Classes/FrameProfile.h"
#include "Classes/PublisherServices.h"
#include "Classes/SplashView.h"
#include "Classes/ZiruzViewController.h"
#include "Platform/Host/ApplicationEvents.h"
#include "Platform/Host/DisplayLink.h"
#include "Platform/Host/Monkey.h"
#include "Platform/Host/PlayScript.h"
#include <memory>
#include <string>
#include <vector>

struct LaunchOptions
{
    host::SurfaceMode surfaceMode = host::kHeadlessSurface;
    // Frames of the last level loaded to run before ending, none counted while a level loads; 0
    // runs until a quit.
    int frameLimit = 0;
    // Where the last frame goes as a PNG when the run ends; empty for none.
    std::string screenshotPath;
    // OpenGL ES versions to try for the context, in order; the device follows the one made.
    std::vector<int> contextVersions = { 2, 1 };
    // A push notification's JSON payload that the application is launched with; empty for none.
    std::string launchNotificationPath;
    // The system version the shell's version checks compare with; empty for the system's own.
    std::string systemVersion;
    // The network role the launch takes: a server listening on networkPort (0: a port the system
    // picks), or a client of the server at serverAddress (dotted IPv4) and networkPort.
    enum NetworkRole
    {
        kNoNetworkRole,
        kNetworkServer,
        kNetworkClient
    };
    NetworkRole networkRole = kNoNetworkRole;
    std::string serverAddress;
    int networkPort = 0;
    // A play script's steps, played as input from the first frame on; the run ends with its last
    // step, or fails with status 1 when a step fails. Its shots go into shotsFolder.
    std::vector<host::PlayStep> playSteps;
    // The play script's file name without its extension: at its end, the script classes the play
    // put to work (a method of their own beyond their set-up ran) are listed in shotsFolder as
    // NAME.components, as at each shot.
    std::string playName;
    std::string shotsFolder = ".";
    // The monkey's random input from its seed after the play script's steps (if any), its moves
    // monkeyFrom to monkeyLast (0: no end), kept as a play script (monkey.play) in shotsFolder.
    bool monkey = false;
    uint64_t monkeySeed = 0;
    int monkeyFrom = 1;
    int monkeyLast = 0;
    // Prints the frame profile with every frame-rate report.
    bool profile = false;
};

// The application delegate: launch, the frame driver and the application's events. The shell's
// state lives here, one instance per process (SetAppController). Main thread only.
class AppController
{
public:
    explicit AppController(const LaunchOptions& options);

    // Starts the engine, then drives frames from the display link until the process ends.
    [[noreturn]] void Run(const std::string& bundlePath);

    // The status a second start on a user folder ends with.
    static constexpr int kSecondStartStatus = 3;

    // The start-up and the frame driver's steps, in the order Run takes them.
    // One player at a time plays from a user folder, as both would write one save (the network
    // roles' demos and the levels MORVASK_LEVEL names may share one): a second start says why, in a
    // dialog where a window would show, asks the first to come forward and ends with
    // kSecondStartStatus. The folder taken and what it holds are made owner-only.
    void TakeUserFolder();
    // The notification the application was launched with reaches the received list before the
    // engine starts; a payload that cannot be taken is reported and the launch goes on.
    void HandLaunchNotifications();
    // The device reports its orientation's changes from here on.
    void BeginDeviceOrientationNotifications();
    void StartZiruz(const std::string& bundlePath);
    // Takes the launch's network role once the global managers are in. A client holds its messages
    // until a level starts the queue again, so nothing the server sends lands in the boot scene.
    void StartNetworkRole();
    void PrepareRunLoop();
    // One turn of the run loop: at the display link's tick, or without one (systems before 3.1)
    // paced at the target frame rate.
    void RunFrame();
    void RepaintDisplayLink();
    void RepaintAtTargetFrameRate();
    void Repaint();

    // The shared accelerometer samples at the frequency setting, or stays off for 0 or less.
    void RegisterAccelerometer();
    bool HasAccelerometerData() const { return m_AccelerometerDataReceived; }

    void HandleEvent(host::ApplicationEvent event);
    void WillResignActive();
    void DidBecomeActive();
    [[noreturn]] void WillTerminate();

    // The window callback of the graphics start-up: the view's surface for the initial
    // orientation; false when no context could be made.
    bool CreateWindowAndContext();

    EAGLView& GetGLView() { return m_GLView; }
    SplashView& GetSplashView() { return m_SplashView; }
    // Draws the launch image over a cleared surface and shows it, while there is one.
    void ShowSplash();
    ZiruzViewController& GetViewController() { return m_ViewController; }
    host::DisplayLink& GetDisplayLink() { return m_DisplayLink; }
    bool HasDisplayLink() const { return m_HasDisplayLink; }
    bool IsGLReady() const { return m_GLReady; }
    bool IsRunLoopReady() const { return m_RunLoopReady; }
    bool IsPaused() const { return m_Paused; }
    int GetFramesRun() const { return m_FramesRun; }
    const SystemVersionFlags& GetSystemVersionFlags() const { return m_VersionFlags; }
    PublisherServices& GetPublisherServices() { return *m_Publisher; }
    // The publisher's services the launch calls; a recorder until they are given.
    void SetPublisherServices(std::unique_ptr<PublisherServices> services) { m_Publisher = std::move(services); }

private:
    void PrintLoadedLevel();
    // Hands the engine what came in since the last frame: input, samples, application events,
    // notifications and the scripts' frame rate.
    void DrainRunLoop();
    // Registers again every 90 frames until samples flow, and whenever the delegate was lost.
    void KeepAccelerometerRegistered();
    // The display link follows a frame rate that scripts changed since the last tick.
    void FollowTargetFrameRate();
    void ReportFrameRate(bool final);
    // The play script's input of this frame; a script that ended or failed ends the run after it.
    void AdvancePlayScript(std::vector<host::InputEvent>& input);
    // The monkey's next move, appended to the script; false when the monkey is done or failed.
    bool AppendMonkeyMove();
    // Shows the last frame (and writes its screenshot), shuts the player down and ends the process:
    // 0, or 1 when the screenshot asked for was not written or the play script failed.
    [[noreturn]] void Finish();

    LaunchOptions m_Options;
    std::unique_ptr<PublisherServices> m_Publisher = std::make_unique<PublisherCallRecorder>();
    SystemVersionFlags m_VersionFlags;
    std::string m_DataFolder;
    EAGLView m_GLView;
    SplashView m_SplashView;
    ZiruzViewController m_ViewController;
    host::DisplayLink m_DisplayLink;
    bool m_HasDisplayLink = false;
    bool m_GLReady = false;
    bool m_RunLoopReady = false;
    bool m_Paused = false;
    int m_FollowedTargetFrameRate = 0;
    int m_AccelerometerCountdown = 0;
    bool m_AccelerometerDataReceived = false;
    int m_FramesRun = 0;
    // The frame limit counts the frames shown since the last level load.
    int m_LevelLoadsSeen = 0;
    int m_FramesOfLevel = 0;
    int m_FramesAtLastReport = 0;
    double m_StartTime = 0.0;
    double m_LastReportTime = 0.0;
    std::unique_ptr<FrameProfile> m_Profile;
    std::unique_ptr<host::PlayScript> m_PlayScript;
    std::unique_ptr<host::PlayWorld> m_PlayWorld;
    std::unique_ptr<host::Monkey> m_Monkey;
    bool m_PlayEnded = false;
    int m_ExitStatus = 0;
};

void SetAppController(AppController* controller);
// The engine's hook for a change of the scripts' allowed orientations; nothing without a shell.
void ZiruzNoteAllowedOrientationsChanged();
AppController& GetAppController();
// The application delegate's answer to the push registration, handed to the publisher services.
void HandRemoteRegistrationToPublisher(const std::string* deviceToken, const std::string& error);

// Display refreshes per frame at start-up, for a rate already within 1..60 (60 gives 1, 25 gives 2).
int FrameIntervalAtStartup(int clampedRate);
// The same when a script changes the rate while running: below 1 means 60, above 60 gives 1.
int FrameIntervalForRate(int rate);
// Seconds to sleep after a frame that took the elapsed seconds, without a display link, at a rate
// within 1..60; nothing is slept unless it is above 0, and a frame late by more than a millisecond
// still leaves one.
double RenderingThreadWait(int rate, double elapsed);
