/*
 * Runs the audio kit for tests without a sound device: each update mixes one block of stereo
 * output into a WAV file in a temporary folder. A test makes sounds, plays them, mixes a number of
 * blocks and calls Finish, which closes the system and reads the file back. Finish leaves the
 * system pointer null, so playing and mixing must come before it.
 */
#pragma once
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include "Runtime/TestSupport/WavFile.h"
#include <gtest/gtest.h>
#include <vector>

// A kit that mixes one block per update into a WAV file, and what it wrote.
class KitHarness
{
public:
    static constexpr unsigned int kBlock = 256;
    static constexpr int kRate = 44100;

    explicit KitHarness(int channels = 32)
    {
        // The output type is chosen before System_Create so that the new system takes it; the
        // buffer size likewise has to be set before init.
        FMOD::SetDefaultOutput(FMOD::FMOD_OUTPUTTYPE_WAVWRITER_NRT, (m_Folder / "out.wav").c_str());
        EXPECT_EQ(FMOD::System_Create(&system), FMOD::FMOD_OK);
        EXPECT_EQ(system->setDSPBufferSize(kBlock, 4), FMOD::FMOD_OK);
        EXPECT_EQ(system->init(channels, 0, nullptr), FMOD::FMOD_OK);
    }
    ~KitHarness()
    {
        // Finish has already released the system when this is null. The body runs before m_Folder
        // is destroyed, so the WAV file is closed while its folder still exists.
        if (system != nullptr)
            system->release();
    }

    // A sample from float frames (written as a float WAV and read by the kit from memory).
    FMOD::Sound MakeSound(const std::vector<float>& samples, int channels = 1, int rate = kRate,
                          FMOD::MODE mode = FMOD::FMOD_2D | FMOD::FMOD_LOOP_OFF)
    {
        wavfile::Audio audio { channels, rate, samples };
        // This buffer is freed on return, so the sound must not depend on it later.
        std::vector<uint8_t> bytes = wavfile::Encode(audio, 32, true);
        FMOD::CREATESOUNDEXINFO info = {};
        info.cbsize = sizeof(info);
        info.length = unsigned(bytes.size());
        FMOD::Sound sound;
        EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(bytes.data()), mode | FMOD::FMOD_OPENMEMORY, &info,
                                      &sound),
                  FMOD::FMOD_OK);
        return sound;
    }

    FMOD::Channel Play(FMOD::Sound sound, bool paused = false)
    {
        FMOD::Channel channel;
        EXPECT_EQ(system->playSound(FMOD::FMOD_CHANNEL_FREE, sound, paused, &channel), FMOD::FMOD_OK);
        return channel;
    }

    void Mix(int blocks)
    {
        for (int i = 0; i < blocks; ++i)
            ASSERT_EQ(system->update(), FMOD::FMOD_OK);
    }

    // Closes the kit and returns the interleaved stereo output.
    std::vector<float> Finish()
    {
        system->release();
        system = nullptr;
        wavfile::Audio audio = wavfile::Read(m_Folder / "out.wav");
        EXPECT_EQ(audio.channels, 2);
        EXPECT_EQ(audio.rate, kRate);
        return audio.samples;
    }

    const TemporaryFolder& Folder() const { return m_Folder; }

    FMOD::System* system = nullptr;

private:
    TemporaryFolder m_Folder;
};
