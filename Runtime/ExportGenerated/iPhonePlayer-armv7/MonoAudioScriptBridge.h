#pragma once
#include "Runtime/Audio/AudioCustomFilter.h"
#include <cstdint>

typedef struct _MonoArray MonoArray;
typedef struct _MonoMethod MonoMethod;
typedef struct _MonoObject MonoObject;

// The script side of the audio code: a script component's OnAudioFilterRead and a script clip's
// reader and set-position methods, called on the kit's threads, which attach to the runtime's root
// domain for the call. The samples travel in a managed float array kept for as long as the block size stays the
// same, one for filters and one for clips (the kit calls them one at a time).
class MonoAudioScriptBridge : public AudioScriptBridge
{
public:
    bool HasFilterMethod(Ziruz::Component& script) override;
    AudioCustomFilter* GetAudioCustomFilter(Ziruz::Component& script, bool create) override;
    bool InvokeFilterRead(Behaviour& owner, float* data, int count, int channels) override;
    bool InvokePCMReader(AudioClip& clip, float* data, int count) override;
    void InvokePCMSetPosition(AudioClip& clip, int position) override;

private:
    // A pinned array of count floats, made again only when count changes.
    struct SampleArray
    {
        uint32_t handle = 0;
        int count = -1;
        MonoArray* Get(int wanted);
    };

    // Calls method on instance with the samples as a float array and the rest of the arguments;
    // the array's contents come back into data unless the method threw (logged for contextID).
    // The calling thread is attached already.
    bool InvokeWithSamples(MonoObject* instance, MonoMethod* method, SampleArray& array, float* data, int count,
                           void* extra, int contextID);

    SampleArray m_FilterArray;
    SampleArray m_ClipArray;
};

// The audio code's script bridge, and each OnAudioFilterRead script's filter kept on its behaviour.
void InstallAudioScriptBridge();
