#include "PlatformDependent/iPhonePlayer/NotificationSound.h"
#include "PlatformDependent/iPhonePlayer/tests/PlayerBundle.h"
#include "Platform/Host/DeviceFolders.h"
#include "Platform/Host/LocalNotifications.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/TestSupport/WavFile.h"
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>

namespace
{
    const int kRate = 44100;
    const int kBlock = 256;

    // Seconds of a tone at the mixer's rate, mono.
    wavfile::Audio Tone(double seconds, double frequency, float amplitude)
    {
        wavfile::Audio audio;
        audio.channels = 1;
        audio.rate = kRate;
        for (int n = 0; n < int(seconds * kRate); ++n)
            audio.samples.push_back(amplitude * float(std::sin(2 * std::numbers::pi * frequency * n / kRate)));
        return audio;
    }

    // The tone's amplitude on the left channel of an interleaved stereo mix, over [from, to).
    double AmplitudeOf(const wavfile::Audio& mix, double frequency, size_t from, size_t to)
    {
        double s = 0, c = 0;
        for (size_t n = from; n < to; ++n)
        {
            const double angle = 2 * std::numbers::pi * frequency * double(n) / kRate;
            s += mix.samples[2 * n] * std::sin(angle);
            c += mix.samples[2 * n] * std::cos(angle);
        }
        return 2.0 / double(to - from) * std::hypot(s, c);
    }

    // A paused player (the application is not active) whose audio kit mixes one block per update
    // into a WAV file, over a bundle whose Data/Raw holds the game's sounds.
    class NotificationSoundTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Player.Open();
            ASSERT_NO_FATAL_FAILURE(m_Player.StartAudio(kBlock));
            SetPlayerPause(kPlayerPaused);
        }

        void TearDown() override
        {
            StopNotificationSound();
            SetPlayerPause(kPlayerRunning);
            m_Player.Close();
        }

        std::string Raw(const std::string& name) const { return m_Player.Raw(name); }

        // Updates until the alert ends; the blocks mixed.
        int PlayOut()
        {
            int blocks = 0;
            while (IsNotificationSoundPlaying() && blocks < 2000)
            {
                UpdateNotificationSound();
                ++blocks;
            }
            UpdateNotificationSound();
            return blocks;
        }

        wavfile::Audio Mixed() { return m_Player.Mixed(); }

        PlayerBundle m_Player;
    };
}

TEST_F(NotificationSoundTest, TheGamesSoundPlaysThroughTheKitWhileThePlayerIsPaused)
{
    wavfile::Write(Raw("bell.wav"), Tone(0.25, 882, 0.5F), 16);
    ASSERT_TRUE(PlayNotificationSound("bell.wav"));
    EXPECT_TRUE(IsNotificationSoundPlaying());
    // A quarter second is 43 blocks of 256 frames; the kit may hold one more in flight.
    const int blocks = PlayOut();
    EXPECT_GE(blocks, 43);
    EXPECT_LE(blocks, 46);
    EXPECT_FALSE(IsNotificationSoundPlaying());
    const wavfile::Audio mix = Mixed();
    ASSERT_EQ(mix.channels, 2);
    ASSERT_GE(mix.samples.size(), 2U * 11000U);
    // A mono sound panned to the centre: half its amplitude by cos(pi/4) on each side.
    EXPECT_NEAR(AmplitudeOf(mix, 882, 500, 10500), 0.5 * std::cos(std::numbers::pi / 4), 0.02);
}

TEST_F(NotificationSoundTest, ANewAlertStopsTheOneThatPlays)
{
    wavfile::Write(Raw("long.wav"), Tone(2.0, 441, 0.5F), 16);
    wavfile::Write(Raw("short.wav"), Tone(0.25, 882, 0.5F), 16);
    ASSERT_TRUE(PlayNotificationSound("long.wav"));
    for (int i = 0; i < 40; ++i)
        UpdateNotificationSound();
    ASSERT_TRUE(PlayNotificationSound("short.wav"));
    const int blocks = PlayOut();
    EXPECT_LE(blocks, 46) << "the long alert does not keep playing";
    const wavfile::Audio mix = Mixed();
    ASSERT_GE(mix.samples.size(), 2U * 80U * kBlock);
    const size_t switchAt = 41 * kBlock, end = switchAt + 40 * kBlock;
    EXPECT_NEAR(AmplitudeOf(mix, 441, 500, switchAt - 2 * kBlock), 0.35, 0.02) << "the first alert";
    EXPECT_NEAR(AmplitudeOf(mix, 882, switchAt + 2 * kBlock, end), 0.35, 0.02) << "the second alert";
    EXPECT_LT(AmplitudeOf(mix, 441, switchAt + 2 * kBlock, end), 0.01) << "the first alert stopped";
}

TEST_F(NotificationSoundTest, WhatAsksForTheDefaultSoundPlaysNothing)
{
    wavfile::Write(Raw("bell.wav"), Tone(0.25, 882, 0.5F), 16);
    std::filesystem::create_directories(Raw("sounds"));
    wavfile::Write(Raw("sounds/bell.wav"), Tone(0.25, 882, 0.5F), 16);
    wavfile::Write(m_Player.Folder() / "Data/outside.wav", Tone(0.25, 882, 0.5F), 16);
    std::ofstream(Raw("notes.wav")) << "not a sound";
    // A 31-second sound, at a low rate so the file stays small.
    wavfile::Audio tooLong = Tone(31.0, 441, 0.5F);
    tooLong.rate = 2000;
    tooLong.samples.resize(31 * 2000);
    wavfile::Write(Raw("too long.wav"), tooLong, 8);
    const char* names[] = {
        host::kDefaultNotificationSoundName,
        "",
        ".",
        "..",
        "sounds/bell.wav",
        "../outside.wav",
        "/etc/passwd",
        "missing.wav",
        "notes.wav",
        "too long.wav",
    };
    for (const char* name : names)
    {
        EXPECT_FALSE(PlayNotificationSound(name)) << name;
        EXPECT_FALSE(IsNotificationSoundPlaying()) << name;
    }
    // And a named sound still plays after them.
    EXPECT_TRUE(PlayNotificationSound("bell.wav"));
}

TEST_F(NotificationSoundTest, WithoutAudioNothingPlays)
{
    wavfile::Write(Raw("bell.wav"), Tone(0.25, 882, 0.5F), 16);
    m_Player.Audio()->CloseFMOD();
    EXPECT_FALSE(PlayNotificationSound("bell.wav"));
    EXPECT_FALSE(IsNotificationSoundPlaying());
}
