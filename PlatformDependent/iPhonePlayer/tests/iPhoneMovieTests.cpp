/*
 * Plays small generated movies through the full-screen movie player and checks layout, pixels,
 * sound, touches, failures and downloads. Time comes from a variable the tests set: TickAt moves
 * it and runs one update, after which the tests read pixels back. The fixture hooks up the device
 * and the clock, opens a player bundle and writes picture.ogv into it, and TearDown undoes this in
 * reverse order. The MovieLayout tests need no fixture because they call plain functions on
 * numbers. Movie state and clock are global, so loops over cases set the clock back and stop the
 * movie between cases.
 */
#include "PlatformDependent/iPhonePlayer/iPhoneMovie.h"
#include "PlatformDependent/iPhonePlayer/tests/PlayerBundle.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/TestSupport/GLES20Device/GLES11DeviceFixture.h"
#include "Runtime/TestSupport/GLES20Device/GLES20DeviceFixture.h"
#include "Runtime/TestSupport/LocalHttpServer.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "tools/ogg-movie/OggMovieWriter.h"
#include "Runtime/TestSupport/WavFile.h"
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <numbers>
#include <thread>

namespace
{
    // In seconds. The base is 100 and not zero, so finish times carry it: a movie ending at
    // TickAt(2.0) reports 102.0.
    double s_MovieNow = 100;
    double TestClock() { return s_MovieNow; }

    // Two of these colours differ by far more than PixelNear's usual tolerance of 12 in at least
    // one channel, so a pixel can match only one of them.
    const oggmovie::Rgb kTop = { 220, 40, 40 }, kBottom = { 40, 200, 60 }, kLater = { 240, 240, 240 };
    // Frame n starts at n / 4 seconds: frame 0 lasts until 0.25 and frame 4, the first white one,
    // starts at 1.0. The tick times in the tests are picked from these spans.
    const int kFps = 4;

    // A 16 x 16 picture, red above green for its first second and white for its second, in the
    // bundle's Data/Raw.
    oggmovie::Description Picture()
    {
        oggmovie::Description d;
        d.width = 16;
        d.height = 16;
        d.framesPerSecond = kFps;
        // Eight frames at four a second last two seconds, the length the test of the movie's end
        // counts on.
        d.frames = 2 * kFps;
        // Here y counts from the top of the picture, while the tests read screen pixels counted
        // from the bottom. Red rows 0 to 7 are therefore found at high screen y, such as 20.
        d.pixel = [](int frame, int, int y) { return frame >= kFps ? kLater : y < 8 ? kTop : kBottom; };
        return d;
    }

    // Half a second of a 441 Hz tone at half amplitude, at the mixer's rate.
    oggmovie::Description Tone()
    {
        // One period is 44100 / 441 = 100 samples, a whole number, which lets the sound test
        // measure over complete periods. Half a second is 22050 samples.
        oggmovie::Description d;
        d.channels = 1;
        d.rate = 44100;
        d.soundSeconds = 0.5;
        d.sample = [](int, int64_t n) {
            return 0.5F * float(std::sin(2 * std::numbers::pi * 441 * double(n) / 44100));
        };
        return d;
    }

    // Movies played on a headless device of either version.
    template<typename DeviceFixture>
    class MovieFixture : public DeviceFixture
    {
    protected:
        using DeviceFixture::kHeight;
        using DeviceFixture::kWidth;
        using DeviceFixture::m_Device;

        // The base runs first because the next lines use m_Device. The bundle has to be open
        // before Raw can name the path the picture is written to.
        void SetUp() override
        {
            DeviceFixture::SetUp();
            SetGfxDevice(m_Device.get());
            // The pixel positions in the tests are worked out for this screen size, so the frame
            // statistics must hold it before a movie starts.
            m_Device->GetFrameStats().screenWidth = kWidth;
            m_Device->GetFrameStats().screenHeight = kHeight;
            // The variable outlives a test, which leaves it at its last tick.
            s_MovieNow = 100;
            SetMovieClock(&TestClock);
            // The pause needs the build settings of a loaded player and its time manager.
            m_Player.Open();
            // When this fails, googletest skips the test's body but still calls TearDown.
            ASSERT_TRUE(oggmovie::Write(m_Player.Raw("picture.ogv"), Picture()));
        }

        // A failed ASSERT can leave a test with its movie still playing. It is stopped first,
        // while the bundle, clock and device it was started with are still in place, so it cannot
        // run on into the next test.
        void TearDown() override
        {
            StopFullScreenMovie();
            m_Player.Close();
            SetMovieClock(nullptr);
            SetGfxDevice(nullptr);
            DeviceFixture::TearDown();
        }

        // Ticks of the shell at the given time.
        void TickAt(double seconds)
        {
            // Times count from 100 and not from the previous tick. One call is one update however
            // far the time jumps: TickAt(1.5) after TickAt(0.1) skips the frames between.
            s_MovieNow = 100 + seconds;
            UpdateFullScreenMovie();
        }

        // The default tolerance leaves room for the loss of video coding and colour conversion.
        // Tests pass 2 for the background, which is not decoded, and 4 for the control bars. Alpha
        // has to be near 255 too.
        testing::AssertionResult PixelNear(int x, int y, const oggmovie::Rgb& c, int tolerance = 12)
        {
            return DeviceFixture::Near(this->Pixel(x, y), { c.r, c.g, c.b, 255 }, tolerance)
                   << " at (" << x << ", " << y << ")";
        }

        // Raw gives paths inside the bundle's Data/Raw, where a relative movie path is looked up.
        PlayerBundle m_Player;
    };

    // What the 2.0 device alone is asked.
    class MovieTest : public MovieFixture<GLES20DeviceFixture>
    {
    };

    // The picture on both devices: the 2.0 one converts the planes as it draws, the 1.1 one shows
    // frames converted on the decoding thread.
    template<typename DeviceFixture>
    class MoviePictureTest : public MovieFixture<DeviceFixture>
    {
    };
    // A TYPED_TEST runs once for each type listed here. Its body reaches fixture members through
    // this->, because plain names are not looked up in a base class that depends on the type
    // parameter.
    typedef testing::Types<GLES20DeviceFixture, GLES11DeviceFixture> MovieDevices;
    TYPED_TEST_SUITE(MoviePictureTest, MovieDevices);

    // The same blue in two forms, one for the player's background and one for PixelNear. They must
    // be changed together.
    const ColorRGBA32 kBlue(0, 0, 255, 255);
    const oggmovie::Rgb kBlueRgb = { 0, 0, 255 };
}

// Aspect fit takes the smaller of the two scales and aspect fill the larger. For 640 x 360 on 320
// x 480 the scales are 0.5 and 1.3333: fit gives 320 x 180 at y (480 - 180) / 2 = 150, fill gives
// 853.3333 x 480 at x -266.6667. A negative origin means the picture runs past the screen's edge.
// The unknown mode 7 is laid out like aspect fit.
TEST(MovieLayout, ScalingModesPlaceThePictureCentred)
{
    const struct
    {
        int mode;
        float width, height, screenWidth, screenHeight;
        MovieRect expected;
    } cases[] = {
        { kMovieScalingNone, 640, 360, 320, 480, { -160, 60, 640, 360 } },
        { kMovieScalingAspectFit, 640, 360, 320, 480, { 0, 150, 320, 180 } },
        { kMovieScalingAspectFill, 640, 360, 320, 480, { -266.6667F, 0, 853.3333F, 480 } },
        { kMovieScalingFill, 640, 360, 320, 480, { 0, 0, 320, 480 } },
        { kMovieScalingAspectFit, 640, 480, 480, 320, { 26.6667F, 0, 426.6667F, 320 } },
        { kMovieScalingAspectFill, 640, 480, 480, 320, { 0, -20, 480, 360 } },
        { kMovieScalingNone, 100, 50, 480, 320, { 190, 135, 100, 50 } },
        { 7, 640, 360, 320, 480, { 0, 150, 320, 180 } },
    };
    for (const auto& c : cases)
    {
        const MovieRect r = MovieScreenRect(c.mode, c.width, c.height, c.screenWidth, c.screenHeight);
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.width << " x " << c.height << " on "
                                        << c.screenWidth << " x " << c.screenHeight);
        // The expected thirds are written to four decimals, so an exact comparison would fail.
        EXPECT_NEAR(r.x, c.expected.x, 1e-3);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3);
    }
}

TEST(MovieLayout, PathsLeadIntoTheBundleAndControlModesMapToStyles)
{
    // A relative path is put under Data/Raw, a path with a leading slash starts at the bundle's
    // root, and a file address drops its scheme and ignores the bundle.
    EXPECT_EQ(MovieLocation("/app", "intro.ogv"), "/app/Data/Raw/intro.ogv");
    EXPECT_EQ(MovieLocation("/app", "/movies/intro.ogv"), "/app/movies/intro.ogv");
    EXPECT_EQ(MovieLocation("/app", "file:///tmp/intro.ogv"), "/tmp/intro.ogv");
    EXPECT_EQ(MovieLocation("/app", "http://example.com/intro.ogv"), "");
    // Modes 2 and 3 share style 0 and differ only in whether a touch cancels. Numbers outside the
    // range, 9 and -1, get the answers of mode 0.
    const struct
    {
        int mode, style;
        bool cancels;
    } modes[] = {
        { 0, 2, false }, { 1, 1, false }, { 2, 0, true }, { 3, 0, false }, { 9, 2, false }, { -1, 2, false }
    };
    for (const auto& m : modes)
    {
        EXPECT_EQ(MovieControlStyle(m.mode), m.style) << m.mode;
        EXPECT_EQ(MovieCancelsOnTouch(m.mode), m.cancels) << m.mode;
    }
}

TYPED_TEST(MoviePictureTest, ThePictureIsDrawnInItsRectangleOverTheBackgroundWhileThePlayerIsPaused)
{
    // The 40 x 24 screen fits the square picture 24 wide, from x 8 to 32.
    ASSERT_TRUE(PlayFullScreenMovie("picture.ogv", kBlue, kMovieControlHidden, kMovieScalingAspectFit));
    // Starting the movie pauses the player at once, before the first tick.
    EXPECT_TRUE(IsMoviePlaying());
    EXPECT_EQ(GetPlayerRunState(), kPlayerPaused);
    this->TickAt(0.1);
    // x 3 and 36 lie left and right of the picture. Scaled by 1.5, its red half covers the upper
    // twelve screen rows, so y 20 is red and y 3 green, and x 10 is just inside the left edge.
    EXPECT_TRUE(this->PixelNear(3, 12, kBlueRgb, 2));
    EXPECT_TRUE(this->PixelNear(36, 12, kBlueRgb, 2));
    EXPECT_TRUE(this->PixelNear(20, 20, kTop)) << "the picture's top row is the screen's top";
    EXPECT_TRUE(this->PixelNear(20, 3, kBottom));
    EXPECT_TRUE(this->PixelNear(10, 20, kTop));

    // A second movie while one plays is ignored.
    LogCapture log;
    PlayFullScreenMovie("missing.ogv", ColorRGBA32(255, 0, 0, 255), kMovieControlHidden, kMovieScalingFill);
    // A missing file is logged when it is tried, so an empty log shows that the second call gave
    // up before looking for it.
    EXPECT_EQ(log.Count(), 0U);

    this->TickAt(1.5);
    EXPECT_TRUE(this->PixelNear(20, 12, kLater));
    // Still blue: the red background of the ignored call did not take over.
    EXPECT_TRUE(this->PixelNear(3, 12, kBlueRgb, 2));
    EXPECT_TRUE(IsMoviePlaying());
    this->TickAt(2.0);
    EXPECT_FALSE(IsMoviePlaying()) << "two seconds of picture end at two seconds";
    EXPECT_EQ(GetPlayerRunState(), kPlayerRunning);
    EXPECT_DOUBLE_EQ(GetLastMovieFinishTime(), 102.0);
}

TYPED_TEST(MoviePictureTest, EachScalingModeCoversItsPartOfTheScreen)
{
    // The 16 x 16 picture unscaled covers x 12 to 28 and y 4 to 20, so (13, 12) is inside while
    // (10, 12) and (20, 21) are outside. Aspect fit covers x 8 to 32, which leaves x 6 as
    // background.
    const struct
    {
        int mode;
        int x, y;
        bool picture;
    } cases[] = {
        { kMovieScalingNone, 13, 12, true },      { kMovieScalingNone, 10, 12, false },
        { kMovieScalingNone, 20, 21, false },     { kMovieScalingFill, 1, 22, true },
        { kMovieScalingFill, 38, 1, true },       { kMovieScalingAspectFill, 1, 12, true },
        { kMovieScalingAspectFit, 6, 12, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at (" << c.x << ", " << c.y << ")");
        s_MovieNow = 100;
        PlayFullScreenMovie("picture.ogv", kBlue, kMovieControlHidden, c.mode);
        // At 1.2 seconds the whole picture is one colour, so a probe tells only whether it lies
        // inside or outside the rectangle.
        this->TickAt(1.2);
        if (c.picture)
            EXPECT_TRUE(this->PixelNear(c.x, c.y, kLater));
        else
            EXPECT_TRUE(this->PixelNear(c.x, c.y, kBlueRgb, 2));
        // The movie still has 0.8 seconds to run, and the next case's call would be ignored while
        // it plays.
        StopFullScreenMovie();
    }
}

// The display keeps the picture between the movie's frames: a tick draws only once the picture moved
// on, and the movie's end draws it once more for the player's first present.
TEST_F(MovieTest, TicksBetweenTheMoviesFramesDrawNothingAndItsEndLeavesThePictureDrawn)
{
    const float black[4] = { 0, 0, 0, 1 };
    const oggmovie::Rgb blackRgb = { 0, 0, 0 };
    ASSERT_TRUE(PlayFullScreenMovie("picture.ogv", kBlue, kMovieControlCancelOnInput, kMovieScalingAspectFit));
    TickAt(0.1);
    EXPECT_TRUE(PixelNear(20, 20, kTop));
    // Clearing behind the player's back reveals whether the next tick draws. Times 0.1 and 0.2
    // both fall in frame 0, so the screen must stay black.
    m_Device->Clear(kGfxClearAll, black, 1.0F, 0);
    TickAt(0.2);
    EXPECT_TRUE(PixelNear(20, 20, blackRgb, 2)) << "the picture's first frame is not drawn twice";
    TickAt(1.1);
    EXPECT_TRUE(PixelNear(20, 12, kLater)) << "its fifth frame is drawn";
    m_Device->Clear(kGfxClearAll, black, 1.0F, 0);
    // At 1.1 seconds the touch is past the first half second, so this mode ends the movie. The
    // screen was cleared just before, so white here can only come from the draw at the end.
    MovieTouchEnded(20, 12);
    EXPECT_FALSE(IsMoviePlaying());
    EXPECT_TRUE(PixelNear(20, 12, kLater)) << "the end draws the picture once more";
}

// The touch lands in the middle of the screen, away from the Done button, so the full controls
// have no reason to react to it. The player's run state has to follow the movie in each case.
TEST_F(MovieTest, ATouchCancelsOnlyInItsModeAndNotInTheFirstHalfSecond)
{
    const struct
    {
        int mode;
        double touch;
        bool stops;
    } cases[] = { { kMovieControlCancelOnInput, 0.3, false },
                  { kMovieControlCancelOnInput, 0.6, true },
                  { kMovieControlFull, 0.6, false },
                  { kMovieControlMinimal, 0.6, false },
                  { kMovieControlHidden, 1.0, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", touch at " << c.touch);
        s_MovieNow = 100;
        PlayFullScreenMovie("picture.ogv", kBlue, c.mode, kMovieScalingAspectFit);
        TickAt(c.touch);
        MovieTouchEnded(20, 12);
        EXPECT_EQ(IsMoviePlaying(), !c.stops);
        EXPECT_EQ(GetPlayerRunState(), c.stops ? kPlayerRunning : kPlayerPaused);
        StopFullScreenMovie();
    }
}

TEST_F(MovieTest, FilesThatCannotPlayAreLoggedAndThePlayerResumes)
{
    const std::string cut = m_Player.Raw("cut.ogv");
    std::filesystem::copy_file(m_Player.Raw("picture.ogv"), cut);
    // A hundred bytes are too few for the picture's headers, so the file opens but cannot be
    // decoded.
    std::filesystem::resize_file(cut, 100);
    const struct
    {
        std::string path, message;
    } cases[] = {
        { "missing.ogv", "The movie missing.ogv could not be played: there is no such file" },
        { "/Data", "The movie /Data could not be played: it is not a file" },
        { "cut.ogv", "The movie cut.ogv could not be played: its picture ends inside its headers" },
        { "http://example.com/intro.ogv",
          "The movie http://example.com/intro.ogv could not be played: only files and this machine's own http "
          "addresses can be played" },
        { "ftp://127.0.0.1/intro.ogv",
          "The movie ftp://127.0.0.1/intro.ogv could not be played: only files and this machine's own http "
          "addresses can be played" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        LogCapture log;
        // The index of the case moves the clock, giving 100, 101, 102 and so on, so a finish time
        // left by the case before cannot pass for this one.
        s_MovieNow = 100 + (&c - cases);
        // The call returns true even for a file that cannot play. The failure shows in the log,
        // and the player is already running again when the call returns.
        ASSERT_TRUE(PlayFullScreenMovie(c.path, kBlue, kMovieControlFull, kMovieScalingAspectFit));
        EXPECT_TRUE(log.Contains(c.message));
        EXPECT_FALSE(IsMoviePlaying());
        EXPECT_EQ(GetPlayerRunState(), kPlayerRunning);
        EXPECT_DOUBLE_EQ(GetLastMovieFinishTime(), s_MovieNow);
    }
    LogCapture log;
    PlayFullScreenMovie("", kBlue, kMovieControlFull, kMovieScalingAspectFit);
    EXPECT_FALSE(IsMoviePlaying()) << "an empty path does nothing";
    EXPECT_EQ(log.Count(), 0U);
}

TEST_F(MovieTest, TheSoundPlaysThroughTheKitUntilItEnds)
{
    // A fatal failure inside a helper returns only from that helper, so the wrapper is needed to
    // stop the test as well.
    ASSERT_NO_FATAL_FAILURE(m_Player.StartAudio(256));
    ASSERT_TRUE(oggmovie::Write(m_Player.Raw("tone.ogg"), Tone()));
    ASSERT_TRUE(PlayFullScreenMovie("tone.ogg", kBlue, kMovieControlHidden, kMovieScalingAspectFit));
    ASSERT_TRUE(IsMoviePlaying());
    int ticks = 0;
    // Each tick moves the clock by one block of 256 frames, about 5.8 milliseconds. The limit of
    // 400 ticks keeps a sound that never ends from hanging the test.
    while (IsMoviePlaying() && ticks < 400)
        TickAt(++ticks * 256.0 / 44100);
    EXPECT_FALSE(IsMoviePlaying());
    // Half a second is 86 blocks of 256 frames; the kit may hold one more block in flight.
    EXPECT_GE(ticks, 86);
    EXPECT_LE(ticks, 92);
    EXPECT_EQ(GetPlayerRunState(), kPlayerRunning);
    const wavfile::Audio out = m_Player.Mixed();
    ASSERT_EQ(out.channels, 2);
    // The loop below reads the left sample of frames up to 19999 from interleaved stereo, so 20000
    // frames of two samples must be there.
    ASSERT_GE(out.samples.size(), 2U * 20000U);
    // The tone's amplitude and the little beside it on the left channel, away from the ends.
    const size_t from = 2000, to = 20000;
    // Correlating with both sine and cosine makes the result independent of the delay with which
    // the tone enters the mix. Each sum is the amplitude of its part times half the frame count,
    // hence the factor 2 / 18000.
    double s = 0, c = 0;
    for (size_t n = from; n < to; ++n)
    {
        const double angle = 2 * std::numbers::pi * 441 * double(n) / 44100;
        s += out.samples[2 * n] * std::sin(angle);
        c += out.samples[2 * n] * std::cos(angle);
    }
    const double amplitude = 2.0 / double(to - from) * std::hypot(s, c);
    // The mono tone reaches each of the two channels at equal power: 0.5 times the cosine of 45
    // degrees is about 0.354.
    EXPECT_NEAR(amplitude, 0.5 * std::cos(std::numbers::pi / 4), 0.02);
}

TEST(MovieLayout, TheFullScreenStyleHasADoneBarAndTheEmbeddedOneABottomBar)
{
    // The first argument is a style as MovieControlStyle returns it, not a control mode.
    const MovieControls full = MovieControlsFor(2, 480, 320), embedded = MovieControlsFor(1, 480, 320),
                        none = MovieControlsFor(0, 480, 320);
    // Exact comparison works because the expected values are multiples of a quarter, which a float
    // holds without rounding.
    const auto same = [](const MovieRect& a, const MovieRect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    // These rectangles count y from the top. The button sits midway in its bar, 6.75 + 13.5 + 6.75
    // = 27, and the bottom bar starts at 320 - 27 = 293. A part the style lacks has width 0.
    EXPECT_TRUE(same(full.topBar, { 0, 0, 480, 27 }));
    EXPECT_TRUE(same(full.doneButton, { 6.75F, 6.75F, 54, 13.5F }));
    EXPECT_EQ(full.bottomBar.width, 0);
    EXPECT_TRUE(same(embedded.bottomBar, { 0, 293, 480, 27 }));
    EXPECT_EQ(embedded.topBar.width, 0);
    EXPECT_EQ(embedded.doneButton.width, 0);
    EXPECT_EQ(none.topBar.width + none.doneButton.width + none.bottomBar.width, 0);
}

TYPED_TEST(MoviePictureTest, ControlsAreDrawnOverThePictureAndDoneEndsTheMovie)
{
    // Bars two pixels high on the 24-pixel screen, the picture square in the middle.
    const oggmovie::Rgb kBar = { 31, 31, 36 };
    const struct
    {
        int mode;
        bool top, bottom;
    } cases[] = { { kMovieControlFull, true, false },
                  { kMovieControlMinimal, false, true },
                  { kMovieControlHidden, false, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        s_MovieNow = 100;
        PlayFullScreenMovie("picture.ogv", kBlue, c.mode, kMovieScalingAspectFit);
        this->TickAt(1.2);
        // x 36 is beside the picture and x 20 on it, so a bar is checked against both the
        // background and the picture. Without a bar the same pixels show what lies beneath.
        EXPECT_TRUE(this->PixelNear(36, 23, c.top ? kBar : kBlueRgb, c.top ? 4 : 2)) << "the top row";
        EXPECT_TRUE(this->PixelNear(20, 23, c.top ? kBar : kLater, c.top ? 4 : 12)) << "over the picture";
        EXPECT_TRUE(this->PixelNear(36, 0, c.bottom ? kBar : kBlueRgb, c.bottom ? 4 : 2)) << "the bottom row";
        EXPECT_TRUE(this->PixelNear(20, 12, kLater)) << "the picture between the bars";
        // A tap on the full-screen style's Done button ends the movie at once.
        MovieTouchEnded(2, 1);
        // Touches count y from the top, so the tap at (2, 1) falls in the bar that the pixel
        // checks find at y 23.
        EXPECT_EQ(IsMoviePlaying(), c.mode != kMovieControlFull);
        StopFullScreenMovie();
    }
}

TEST_F(MovieTest, AMovieOnThisMachinesServerIsFetchedBesideTheFramesPlayedAndItsCopyRemoved)
{
    // The folder served is the one SetUp wrote the picture to, which the server offers under
    // files/.
    LocalHttpServer server(m_Player.Folder() / "Data/Raw");
    const std::string base = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
    // Counts the temporary files downloads are kept in. Leftovers of other runs may be there as
    // well, so the test compares with the count taken at its start instead of with zero.
    const auto copies = [] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/tmp"))
            count += entry.path().filename().string().rfind("morvask-movie-", 0) == 0 ? 1 : 0;
        return count;
    };
    // Ticks five seconds after the request until the download ends, at most ten seconds of the
    // machine's time.
    const auto tickUntilFetched = [&] {
        // Each pass sleeps in real time for the transfer but ticks the same movie time, 5 seconds.
        // The loop ends when the picture appears, the movie stops or the passes run out.
        for (int i = 0; i < 1000 && IsMoviePlaying() && !PixelNear(20, 20, kTop); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            TickAt(5);
        }
    };
    const int before = copies();
    s_MovieNow = 100;
    ASSERT_TRUE(PlayFullScreenMovie(base + "files/picture.ogv", kBlue, kMovieControlHidden, kMovieScalingAspectFit));
    ASSERT_TRUE(IsMoviePlaying());
    EXPECT_EQ(copies(), before + 1);
    tickUntilFetched();
    TickAt(5.1);
    EXPECT_TRUE(PixelNear(20, 20, kTop)) << "the first frame once the file is whole";
    EXPECT_TRUE(PixelNear(3, 12, kBlueRgb, 2));
    // The picture first showed at 5, so 6.1 is 1.1 seconds into it, in the white frames, and 7.1
    // is past its two seconds.
    TickAt(6.1);
    EXPECT_TRUE(PixelNear(20, 20, kLater)) << "the picture's clock starts when it first shows";
    TickAt(7.1);
    EXPECT_FALSE(IsMoviePlaying());
    EXPECT_EQ(copies(), before) << "the fetched copy is removed";

    {
        LogCapture log;
        s_MovieNow = 100;
        PlayFullScreenMovie(base + "files/missing.ogv", kBlue, kMovieControlHidden, kMovieScalingAspectFit);
        // The error answer arrives only after the call has returned. The movie then stops during a
        // tick, which ends this loop early.
        tickUntilFetched();
        EXPECT_TRUE(log.Contains("could not be played: HTTP response code said error"));
        EXPECT_FALSE(IsMoviePlaying());
        EXPECT_EQ(copies(), before);
    }

    // A server that stalls holds neither the call nor the frames, which show the background and the
    // controls; a stop, from the script or the Done button, ends the transfer and removes its copy.
    const oggmovie::Rgb kBar = { 31, 31, 36 };
    for (bool done : { false, true })
    {
        SCOPED_TRACE(done ? "Done" : "stop");
        LogCapture log;
        ASSERT_TRUE(PlayFullScreenMovie(base + "slow/100000", kBlue, kMovieControlFull, kMovieScalingAspectFit));
        // Real time for the transfer to get under way, so the tick and the stop below meet it in
        // progress.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        TickAt(0.2);
        EXPECT_TRUE(IsMoviePlaying());
        EXPECT_TRUE(PixelNear(20, 12, kBlueRgb, 2));
        EXPECT_TRUE(PixelNear(36, 23, kBar, 4)) << "the full-screen style's bar";
        EXPECT_EQ(copies(), before + 1);
        // The Done button works at once: the movie clock has not moved since this second movie
        // started, so the half second that holds back other touches does not apply to it.
        if (done)
            MovieTouchEnded(2, 1);
        else
            StopFullScreenMovie();
        EXPECT_FALSE(IsMoviePlaying());
        EXPECT_EQ(GetPlayerRunState(), kPlayerRunning);
        // No tick comes between the stop and this check, so the copy has to be gone when the
        // stopping call returns.
        EXPECT_EQ(copies(), before);
        EXPECT_EQ(log.Count(), 0U) << "a stop is no failure";
    }
}
