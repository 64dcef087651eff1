#pragma once
#include "Platform/AudioKit/AudioKit.h"
#include <vector>

class AudioClip;
class AudioSource;
class Behaviour;
namespace Ziruz
{
    class Component;
}

// What the audio code asks of the script bridge, which installs it: script components with an
// OnAudioFilterRead method get a filter, and the mixer's blocks and a script clip's PCM requests
// go to the scripts. The calls with data run on the kit's mixer or stream thread; the bridge attaches
// that thread to the scripting runtime for the call. Without an installed bridge no script has a filter.
class AudioScriptBridge
{
public:
    virtual ~AudioScriptBridge() {}
    // True when the component is a script whose class has OnAudioFilterRead.
    virtual bool HasFilterMethod(Ziruz::Component& script) = 0;
    // The bridge owns one AudioCustomFilter per script component.
    virtual class AudioCustomFilter* GetAudioCustomFilter(Ziruz::Component& script, bool create) = 0;
    // OnAudioFilterRead(data, channels) on the script, in place; false when it threw (logged).
    virtual bool InvokeFilterRead(Behaviour& owner, float* data, int count, int channels) = 0;
    // The clip's reader callback into data; false when it threw (logged).
    virtual bool InvokePCMReader(AudioClip& clip, float* data, int count) = 0;
    virtual void InvokePCMSetPosition(AudioClip& clip, int position) = 0;
};

void SetAudioScriptBridge(AudioScriptBridge* bridge);
AudioScriptBridge* GetAudioScriptBridge();

// The sample arrays script callbacks write into, made after each kit start: 4096 samples for clip
// reads, and one mixer block of the widest channel count for filters. Resized in place, never grown
// past their capacity. One block at a time: the kit calls the callbacks one after another.
class ScriptSampleBuffers
{
public:
    static constexpr int kClipCapacity = 4096;
    explicit ScriptSampleBuffers(int filterCapacity);
    // The array with its length set to count (at most the capacity).
    std::vector<float>& GetClipArray(int count);
    std::vector<float>& GetFilterArray(int count);
    int GetFilterCapacity() const { return m_FilterCapacity; }

private:
    std::vector<float> m_Clip;
    std::vector<float> m_Filter;
    int m_FilterCapacity;
};

// A script component's filter: a kit unit of our own whose read callback hands each block to the
// script. Owned by the script bridge, one per script component.
class AudioCustomFilter
{
public:
    explicit AudioCustomFilter(Behaviour* owner);
    virtual ~AudioCustomFilter();

    void Init();
    FMOD::DSP GetDSP();
    FMOD::DSP GetDSPIfCreated() const { return m_DSP; }
    void Cleanup();
    Behaviour* GetOwner() const { return m_Owner; }
    AudioSource* GetPlayingSource() const { return m_PlayingSource; }
    void SetPlayingSource(AudioSource* source) { m_PlayingSource = source; }

    static FMOD::RESULT ReadCallback(FMOD::DSP_STATE* state, float* in, float* out, unsigned int length, int inChannels,
                                     int outChannels);

private:
    FMOD::DSP m_DSP;
    Behaviour* m_Owner;
    AudioSource* m_PlayingSource;
};
