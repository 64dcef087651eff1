#pragma once
#include "Platform/Host/InputEvents.h"
#include "Platform/Host/WindowChange.h"
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// A play script: a person's touches and typing as the window system would report them, with waits
// for what the game prints and the screenshots to keep along the way. One step a line ("#" starts a
// comment; points are the window's, y down; seconds may have a fraction):
//   wait SECONDS                    nothing for a while
//   tap X Y                         a finger down and up again on the next frame
//   hold X Y SECONDS                a finger kept down in place
//   hold X Y SECONDS until "TEXT"   a finger kept down until the log prints TEXT (at most SECONDS)
//   drag X1 Y1 X2 Y2 SECONDS        a finger moved in a straight line, then lifted
//   drag X1 Y1 X2 Y2 SECONDS until "TEXT"
//                                   a finger moved to X2 Y2 in a quarter second, kept there until the log
//                                   prints TEXT (at most SECONDS), then lifted
//   walk X Y "OBJECT" SECONDS until "TEXT"
//                                   a finger down at X Y, kept each frame a reach from there towards where
//                                   the nearest OBJECT shows from the walking figure, until the log prints
//                                   TEXT (at most SECONDS), then lifted: a walk on the touch pad to a thing
//   point X Y                       the desktop pointer moved there with no button held
//   wheel NOTCHES                   the pointer's wheel turned (away from the user positive)
//   leave                           the pointer out of the window
//   type "TEXT"                     typed text
//   key NAME                        a key of the keyboard pressed and let go: return, escape or backspace
//   until "TEXT" [SECONDS]          waits until the log prints TEXT (at most 60 s by default)
//   shot NAME                       keeps a screenshot NAME.png
//   unfocus, focus                  the window loses the input focus, or gets it back
//   minimise, restore               the window minimised (and its focus lost), or restored (and focused)
//   pause SECONDS                   the window loses the focus, the application stays paused for SECONDS,
//                                   then the focus comes back
// The desktop's steps reach the application as the window system's events, through its queue.
namespace host
{
    struct PlayStep
    {
        enum Kind
        {
            kWait,
            kTap,
            kHold,
            kDrag,
            kWalk,
            kPoint,
            kWheel,
            kLeave,
            kType,
            kKey,
            kUntil,
            kShot,
            kUnfocus,
            kFocus,
            kMinimise,
            kRestore,
            kPause,
        };
        Kind kind = kWait;
        int line = 0;
        float x = 0, y = 0, toX = 0, toY = 0;
        double seconds = 0;
        float notches = 0;
        int keyCode = 0;
        std::string text; // typed, awaited (also by a hold, a drag or a walk), or the shot's name
        std::string object; // what a walk goes to
    };

    // The steps of a script's text; false with "line N: ..." in error for a step it cannot take.
    bool ParsePlayScript(const std::string& text, std::vector<PlayStep>& steps, std::string& error);
    // The step as a line of a script, which ParsePlayScript reads back as the same step.
    std::string FormatPlayStep(const PlayStep& step);

    // What a script waits on and keeps, given by the program that plays it.
    class PlayWorld
    {
    public:
        virtual ~PlayWorld() = default;
        // Whether the log printed the text since the last text taken (which this one then becomes).
        virtual bool TakeLogged(const std::string& text) = 0;
        virtual void RequestShot(const std::string& name) = 0;
        // Whether the shot asked for last is no longer pending; written tells whether it was kept.
        virtual bool IsShotFinished(bool& written) = 0;
        // Hands a change of the window to the window system as the desktop would; false with the
        // reason in error when it could not.
        virtual bool ChangeWindow(WindowChange change, std::string& error) = 0;
        virtual bool IsApplicationPaused() const = 0;
        // The window's direction (any length, y down) from the figure the player walks to the nearest
        // active object of the name, as the camera that draws them shows them; false while either is
        // not to be seen.
        virtual bool FindWalkDirection(const std::string& object, float& dx, float& dy) = 0;
    };

    // Plays the steps in order, frame by frame.
    class PlayScript
    {
    public:
        enum Progress
        {
            kPlaying,
            kFinished,
            kFailed,
        };

        explicit PlayScript(std::vector<PlayStep> steps);

        // Steps played after the others, also once those have finished.
        void Append(const std::vector<PlayStep>& steps);

        // Once a frame, at the time in seconds: appends the input this frame gets and says how far
        // the script is (finished with the last step's input, if it had any). A failure is kept in
        // GetFailure.
        Progress Advance(double now, PlayWorld& world, std::vector<InputEvent>& input);
        const std::string& GetFailure() const { return m_Failure; }

        // A shot taking longer than this has failed.
        static constexpr double kShotSeconds = 20;
        // A pause whose application has not paused this long after the focus left has failed.
        static constexpr double kPauseStartSeconds = 5;
        // How far from where it went down a walk's finger pushes the pad, in the window's points.
        static constexpr float kWalkReach = 30;

    private:
        // Whether the current step is done; it may have added input, after which the frame ends.
        bool Play(const PlayStep& step, double now, PlayWorld& world, std::vector<InputEvent>& input, bool& yield);
        void Touch(int phase, float x, float y, double now, std::vector<InputEvent>& input);
        // Hands the window its changes in order; false once one failed.
        bool ChangeWindow(const PlayStep& step, PlayWorld& world, std::initializer_list<WindowChange> changes);
        bool Pause(const PlayStep& step, double now, PlayWorld& world);
        bool Walk(const PlayStep& step, double now, PlayWorld& world, std::vector<InputEvent>& input);
        bool Fail(const PlayStep& step, const std::string& what);
        static std::string NotPrinted(const PlayStep& step);

        std::vector<PlayStep> m_Steps;
        size_t m_Next = 0;
        bool m_Started = false; // the current step has begun
        double m_StepStart = 0; // when it began
        bool m_FingerDown = false;
        bool m_KeyDown = false;
        bool m_ShotRequested = false;
        bool m_FocusLeft = false; // a pause has taken the focus away
        double m_PausedSince = -1; // when the application was seen paused, below 0 before
        uint64_t m_Identity;
        float m_LastX = 0, m_LastY = 0;
        std::string m_Failure;
    };
}
