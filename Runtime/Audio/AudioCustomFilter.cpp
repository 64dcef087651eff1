/*
 * Runs a script's audio filter as a unit in the kit's mixer. The unit is made in the constructor
 * or, if the kit was not up by then, on a later GetDSP. It carries its filter object as user data,
 * which is how the static read callback finds the script. Each block is copied into a shared
 * sample array, handed to the bridge, and copied out only if the script succeeds.
 */
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/GameCode/Behaviour.h"
#include <algorithm>
#include <cstring>

namespace
{
    const char* const kAudioCustomFilterFile = "Runtime/Audio/AudioCustomFilter";
    AudioScriptBridge* s_Bridge = nullptr;
}

void SetAudioScriptBridge(AudioScriptBridge* bridge) { s_Bridge = bridge; }

AudioScriptBridge* GetAudioScriptBridge() { return s_Bridge; }

ScriptSampleBuffers::ScriptSampleBuffers(int filterCapacity) : m_FilterCapacity(filterCapacity)
{
    // Reserving both arrays here, together with the clamps in the getters, keeps later resizes
    // from allocating on the kit's threads.
    m_Clip.reserve(kClipCapacity);
    m_Filter.reserve(size_t(filterCapacity));
}

std::vector<float>& ScriptSampleBuffers::GetClipArray(int count)
{
    m_Clip.resize(size_t(std::clamp(count, 0, kClipCapacity)));
    return m_Clip;
}

std::vector<float>& ScriptSampleBuffers::GetFilterArray(int count)
{
    m_Filter.resize(size_t(std::clamp(count, 0, m_FilterCapacity)));
    return m_Filter;
}

AudioCustomFilter::AudioCustomFilter(Behaviour* owner) : m_Owner(owner), m_PlayingSource(nullptr) { Init(); }

AudioCustomFilter::~AudioCustomFilter() { Cleanup(); }

void AudioCustomFilter::Init()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (m_DSP || manager == nullptr || manager->GetFMODSystem() == nullptr)
        return;
    FMOD::DSP_DESCRIPTION description = {};
    description.read = &ReadCallback;
    description.userdata = this;
    // The unit starts bypassed, so the script gets no blocks until something lifts the bypass.
    if (FMOD_CHECK(manager->GetFMODSystem()->createDSP(&description, &m_DSP), kAudioCustomFilterFile))
        m_DSP.setBypass(true);
}

FMOD::DSP AudioCustomFilter::GetDSP()
{
    if (!m_DSP)
        Init();
    return m_DSP;
}

void AudioCustomFilter::Cleanup()
{
    if (!m_DSP)
        return;
    // The source stops while the unit still exists, so it is not left playing through a released
    // one.
    if (m_PlayingSource != nullptr)
        m_PlayingSource->Stop();
    // The kit's lock is held while a read callback runs, so the release cannot overlap one.
    FMOD_CHECK(m_DSP.release(), kAudioCustomFilterFile);
    m_DSP = FMOD::DSP();
}

FMOD::RESULT AudioCustomFilter::ReadCallback(FMOD::DSP_STATE* state, float* in, float* out, unsigned int length,
                                             int inChannels, int)
{
    void* userdata = nullptr;
    state->instance.getUserData(&userdata);
    auto* filter = static_cast<AudioCustomFilter*>(userdata);
    AudioManager* manager = GetAudioManagerPtr();
    if (filter == nullptr || !filter->m_Owner->GetEnabled() || s_Bridge == nullptr || manager == nullptr ||
        manager->GetScriptSampleBuffers() == nullptr)
        return FMOD::FMOD_OK;
    int count = int(length) * inChannels;
    std::vector<float>& data = manager->GetScriptSampleBuffers()->GetFilterArray(count);
    // A count over the capacity comes back shorter, and the block is skipped rather than written
    // past the array. With 1024 frames of 2 channels, count is 2048.
    if (int(data.size()) < count)
        return FMOD::FMOD_OK;
    std::memcpy(data.data(), in, size_t(count) * sizeof(float));
    // A script that throws writes nothing: the kit's output stays silent for the block.
    if (s_Bridge->InvokeFilterRead(*filter->m_Owner, data.data(), count, inChannels))
        std::memcpy(out, data.data(), size_t(count) * sizeof(float));
    return FMOD::FMOD_OK;
}
