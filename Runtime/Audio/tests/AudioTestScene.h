#pragma once
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include "Runtime/TestSupport/WavFile.h"
#include <gtest/gtest.h>
#include <numbers>

// An audio manager in its slot whose kit mixes one 256-frame block per frame into a WAV file, a
// time manager for the derived velocities, and helpers to make clips and game objects.
class AudioTestScene : public ::testing::Test
{
public:
    static constexpr int kBlock = 256;
    static constexpr int kRate = 44100;

    static float CenterGain() { return float(std::cos(std::numbers::pi / 4)); }

protected:
    void SetUp() override
    {
        FMOD::SetDefaultOutput(FMOD::FMOD_OUTPUTTYPE_WAVWRITER_NRT, (m_Folder / "out.wav").c_str());
        if (GetManagerPtrFromContext(ManagerContext::kTimeManager) == nullptr)
        {
            m_Time = ProduceTyped<TimeManager>();
            SetManagerInContext(ManagerContext::kTimeManager, m_Time);
        }
        m_Manager = ProduceTyped<AudioManager>();
        m_Manager->SetDSPBufferSizeSetting(kBlock);
        SetManagerInContext(ManagerContext::kAudioManager, m_Manager);
        m_Manager->AwakeAfterLoad(kAwakeDidLoadFromDisk);
        ASSERT_TRUE(m_Manager->IsAudioRunning());
    }

    void TearDown() override
    {
        for (GameObject* gameObject : m_GameObjects)
            DestroyObjectImmediately(gameObject);
        for (Object* object : m_Objects)
            Object::DestroyAndUnregister(object);
        m_GameObjects.clear();
        m_Objects.clear();
        Object::DestroyAndUnregister(m_Manager);
        Object::DestroyAndUnregister(m_Time);
        m_Manager = nullptr;
        m_Time = nullptr;
        FMOD::SetDefaultOutput(FMOD::FMOD_OUTPUTTYPE_AUTODETECT, nullptr);
    }

    // Frames of the player loop's audio pass: the hook the loop calls through the manager slot.
    void RunFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            static_cast<GameManager*>(GetManagerPtrFromContext(ManagerContext::kAudioManager))->FrameUpdate();
    }

    // Closes the kit and returns the interleaved stereo output.
    std::vector<float> Output()
    {
        m_Manager->CloseFMOD();
        wavfile::Audio audio = wavfile::Read(m_Folder / "out.wav");
        EXPECT_EQ(audio.channels, 2);
        return audio.samples;
    }

    AudioClip& MakeClip(const std::vector<float>& samples, int channels = 1, bool is3D = true)
    {
        std::vector<uint8_t> file = wavfile::Encode({ channels, kRate, samples }, 32, true);
        auto* clip = ProduceTyped<AudioClip>();
        clip->InitFromMemory(file.data(), file.size(), is3D, false, AudioClip::kDecompressOnLoad,
                             FMOD::FMOD_SOUND_TYPE_WAV, 0);
        m_Objects.push_back(clip);
        return *clip;
    }

    GameObject& MakeGameObject(const char* name, std::initializer_list<const char*> components)
    {
        GameObject& gameObject = CreateGameObject(name, components);
        m_GameObjects.push_back(&gameObject);
        return gameObject;
    }

    AudioManager* m_Manager = nullptr;
    TimeManager* m_Time = nullptr;
    std::vector<Object*> m_Objects;
    std::vector<GameObject*> m_GameObjects;
    TemporaryFolder m_Folder;
};
