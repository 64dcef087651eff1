#pragma once
#include "math/Color.h"
#include <string>

// Full-screen movies over the game. While one plays the player is paused and the shell calls
// UpdateFullScreenMovie once a display tick instead of the player loop: the movie's picture is
// drawn over its background colour through the graphics device and its sound plays through the
// audio manager's kit. It ends at the end of the picture (of the sound when it has none), on a
// touch in the cancel-on-input mode, or at once when the file cannot be played, whose reason is
// logged; the player then resumes. Only one movie plays at a time. Main thread.

// The script's control modes, in the order scripts number them.
enum FullScreenMovieControlMode
{
    kMovieControlFull = 0,
    kMovieControlMinimal = 1,
    kMovieControlCancelOnInput = 2,
    kMovieControlHidden = 3,
};

enum FullScreenMovieScalingMode
{
    kMovieScalingNone = 0,
    kMovieScalingAspectFit = 1,
    kMovieScalingAspectFill = 2,
    kMovieScalingFill = 3,
};

struct MovieRect
{
    float x, y, width, height;
};

// Where a width x height picture shows on a screen of that size in a scaling mode: centred, at its
// own size, fitted or filled keeping its aspect, or stretched. Unknown modes fit.
MovieRect MovieScreenRect(int scalingMode, float width, float height, float screenWidth, float screenHeight);

// The file the player opens: a path that begins with "/" inside the bundle, any other under the
// bundle's "Data/Raw/", a "file://" URL as its path; "" for other URLs, which are fetched first when
// they name this machine over http or https, and refused otherwise.
std::string MovieLocation(const std::string& bundlePath, const std::string& path);

// The control style the movie's controller gets for a control mode (full screen 2, embedded 1,
// none 0), and whether a touch ends the movie.
int MovieControlStyle(int controlMode);
bool MovieCancelsOnTouch(int controlMode);

// The controls drawn over the picture for a control style, in screen pixels from the top left: the
// full-screen style's bar along the top with its Done button, which ends the movie, and the
// embedded style's bar along the bottom; empty rectangles for what a style lacks.
struct MovieControls
{
    MovieRect topBar, doneButton, bottomBar;
};
MovieControls MovieControlsFor(int controlStyle, float screenWidth, float screenHeight);

// Returns true; does nothing while a movie plays or for an empty path.
bool PlayFullScreenMovie(const std::string& path, const ColorRGBA32& background, int controlMode, int scalingMode);
bool IsMoviePlaying();
// Seconds since start-up when the last movie finished, 0 before the first.
double GetLastMovieFinishTime();
void UpdateFullScreenMovie();
// A touch that ended at that screen position (pixels from the top left): in the cancel-on-input
// mode one at least half a second after the movie started stops it, and in the full-screen style
// one on the Done button.
void MovieTouchEnded(float x, float y);
void StopFullScreenMovie();

// The clock movies run on, seconds since start-up (the device's by default; tests move their own).
using MovieClock = double (*)();
void SetMovieClock(MovieClock clock);
