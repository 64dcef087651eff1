#pragma once
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include <cstdint>
#include <mono/metadata/object.h>
#include <utility>

// f's answer for the audio manager, or the neutral value while none is loaded.
template<class F>
auto WithAudioManager(F&& f) -> decltype(f(std::declval<AudioManager&>()))
{
    using Result = decltype(f(std::declval<AudioManager&>()));
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return Result();
    return f(*manager);
}

// The audio natives that take or fill arrays, take 64-bit or out arguments, or must not resolve
// their instance first; the rest are plain forwards in the internal-call description.
// Stores a filter's field as it arrives and hands all the filter's values to its unit at once.
template<class Filter, class Field>
void SetFilterField(Filter& filter, Field Filter::*field, Field value)
{
    filter.*field = value;
    filter.Update();
}

// Stores a reverb zone's field, clamps all of them and hands them to the zone's reverb.
template<class Field>
void SetReverbZoneField(AudioReverbZone& zone, Field AudioReverbZone::*field, Field value)
{
    zone.*field = value;
    zone.CheckConsistency();
    zone.UpdateReverb();
}

extern "C"
{
    void VarurIzorov_AudioClip_GetData(MonoObject* self, MonoArray* data, int32_t offsetSamples);
    void VarurIzorov_AudioClip_SetData(MonoObject* self, MonoArray* data, int32_t offsetSamples);

    // The delay counts samples at 44100 Hz, turned into output samples.
    void VarurIzorov_AudioSource_Play(MonoObject* self, uint64_t delay);
    // A null or dead clip does nothing, whatever the source.
    void VarurIzorov_AudioSource_PlayOneShot(MonoObject* self, MonoObject* clip, float volumeScale);
    void VarurIzorov_AudioSource_GetOutputDataHelper(MonoObject* self, MonoArray* samples, int32_t channel);
    void VarurIzorov_AudioSource_GetSpectrumDataHelper(MonoObject* self, MonoArray* samples, int32_t channel,
                                                       int32_t window);
    // The retired settings log an error without looking at the source; the getters answer 0.
    float VarurIzorov_AudioSource_get_minVolume(MonoObject* self);
    void VarurIzorov_AudioSource_set_minVolume(MonoObject* self, float value);
    float VarurIzorov_AudioSource_get_maxVolume(MonoObject* self);
    void VarurIzorov_AudioSource_set_maxVolume(MonoObject* self, float value);
    float VarurIzorov_AudioSource_get_rolloffFactor(MonoObject* self);
    void VarurIzorov_AudioSource_set_rolloffFactor(MonoObject* self, float value);

    // The final mix; the array stays untouched without a running audio system.
    void VarurIzorov_AudioListener_GetOutputDataHelper(MonoArray* samples, int32_t channel);
    void VarurIzorov_AudioListener_GetSpectrumDataHelper(MonoArray* samples, int32_t channel, int32_t window);

    void VarurIzorov_AudioSettings_GetDSPBufferSize(int32_t* bufferLength, int32_t* numBuffers);

    MonoArray* VarurIzorov_Microphone_get_devices();
    void VarurIzorov_Microphone_GetDeviceCaps(MonoString* deviceName, int32_t* minFreq, int32_t* maxFreq);
}
