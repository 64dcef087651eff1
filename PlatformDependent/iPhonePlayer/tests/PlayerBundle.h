#pragma once
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/Host/DeviceFolders.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include "Runtime/TestSupport/WavFile.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

// A loaded player over a bundle in a temporary folder whose Data/Raw holds the game's files: the build
// settings and time manager that pausing the player needs, and an audio manager, once started, whose kit
// mixes one block per update into a WAV file. Opened in a test's SetUp, closed in its TearDown.
class PlayerBundle
{
public:
    void Open()
    {
        m_Settings = ProduceTyped<BuildSettings>();
        SetManagerInContext(ManagerContext::kBuildSettings, m_Settings);
        m_Time = ProduceTyped<TimeManager>();
        SetManagerInContext(ManagerContext::kTimeManager, m_Time);
        m_Bundle = host::GetBundlePath();
        host::SetBundlePath(m_Folder.Path());
        std::filesystem::create_directories(m_Folder / "Data/Raw");
    }

    // Blocks of that many frames at the mixer's rate.
    void StartAudio(int block)
    {
        FMOD::SetDefaultOutput(FMOD::FMOD_OUTPUTTYPE_WAVWRITER_NRT, (m_Folder / "out.wav").c_str());
        m_Audio = ProduceTyped<AudioManager>();
        m_Audio->SetDSPBufferSizeSetting(block);
        SetManagerInContext(ManagerContext::kAudioManager, m_Audio);
        m_Audio->AwakeAfterLoad(kAwakeDidLoadFromDisk);
        ASSERT_TRUE(m_Audio->IsAudioRunning());
    }

    // What the kit mixed until now; the audio is closed.
    wavfile::Audio Mixed()
    {
        m_Audio->CloseFMOD();
        return wavfile::Read(m_Folder / "out.wav");
    }

    void Close()
    {
        if (m_Audio != nullptr)
        {
            Object::DestroyAndUnregister(m_Audio);
            FMOD::SetDefaultOutput(FMOD::FMOD_OUTPUTTYPE_AUTODETECT, nullptr);
            m_Audio = nullptr;
        }
        Object::DestroyAndUnregister(m_Time);
        Object::DestroyAndUnregister(m_Settings);
        host::SetBundlePath(m_Bundle);
    }

    const TemporaryFolder& Folder() const { return m_Folder; }
    std::string Raw(const std::string& name) const { return m_Folder / ("Data/Raw/" + name); }
    AudioManager* Audio() const { return m_Audio; }

private:
    TemporaryFolder m_Folder;
    std::string m_Bundle;
    BuildSettings* m_Settings = nullptr;
    TimeManager* m_Time = nullptr;
    AudioManager* m_Audio = nullptr;
};
