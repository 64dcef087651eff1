#include "Runtime/ExportGenerated/iPhonePlayer-armv7/AudioBindings.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"
#include <mono/metadata/object.h>

namespace
{
    const char* const kAudioBindingsFile = "Runtime/ExportGenerated/iPhonePlayer-armv7/AudioBindings";
    const double kReferenceRate = 44100.0;

    // Null, with the exception pending, for a null or dead instance.
    template<class T>
    T* Resolve(MonoObject* self)
    {
        T* native = ManagedObjectToNative<T>(self);
        if (native == nullptr)
            RaiseNullReferenceException();
        return native;
    }

    float* Floats(MonoArray* array) { return mono_array_addr(array, float, 0); }

    // The clip and its array, or null with an exception pending; a clip without channels has no
    // whole sample to copy, so it is answered with a null clip too, quietly.
    AudioClip* ResolveClipData(MonoObject* self, MonoArray* data)
    {
        AudioClip* clip = Resolve<AudioClip>(self);
        if (clip == nullptr)
            return nullptr;
        if (data == nullptr)
        {
            RaiseMonoException("System", "ArgumentNullException", "The sample array is null.");
            return nullptr;
        }
        return clip->GetChannelCount() > 0 ? clip : nullptr;
    }

    void LogRetired(const char* name)
    {
        ErrorStringAt(std::string(name) + " is not supported anymore. Use min-, maxDistance and rolloffMode instead.",
                      kAudioBindingsFile, __LINE__);
    }

    FMOD::ChannelGroup MasterGroup()
    {
        return WithAudioManager([](AudioManager& manager) {
            return manager.IsAudioRunning() ? manager.GetMasterGroup() : FMOD::ChannelGroup();
        });
    }
}

void VarurIzorov_AudioClip_GetData(MonoObject* self, MonoArray* data, int32_t offsetSamples)
{
    if (AudioClip* clip = ResolveClipData(self, data))
        clip->GetData(Floats(data), ManagedArrayLength(data) / clip->GetChannelCount(), offsetSamples);
}

void VarurIzorov_AudioClip_SetData(MonoObject* self, MonoArray* data, int32_t offsetSamples)
{
    if (AudioClip* clip = ResolveClipData(self, data))
        clip->SetData(Floats(data), ManagedArrayLength(data) / clip->GetChannelCount(), offsetSamples);
}

void VarurIzorov_AudioSource_Play(MonoObject* self, uint64_t delay)
{
    AudioSource* source = Resolve<AudioSource>(self);
    if (source == nullptr)
        return;
    const double rate = WithAudioManager([](AudioManager& manager) { return double(manager.GetOutputSampleRate()); });
    source->Play(delay == 0 ? 0 : uint64_t(double(delay) * (rate / kReferenceRate)));
}

void VarurIzorov_AudioSource_PlayOneShot(MonoObject* self, MonoObject* clip, float volumeScale)
{
    AudioClip* oneShot = ManagedObjectToNative<AudioClip>(clip);
    if (oneShot == nullptr)
        return;
    if (AudioSource* source = Resolve<AudioSource>(self))
        source->PlayOneShot(*oneShot, volumeScale);
}

void VarurIzorov_AudioSource_GetOutputDataHelper(MonoObject* self, MonoArray* samples, int32_t channel)
{
    AudioSource* source = Resolve<AudioSource>(self);
    if (source != nullptr && samples != nullptr && source->GetChannel())
        source->GetChannel().getWaveData(Floats(samples), ManagedArrayLength(samples), channel);
}

void VarurIzorov_AudioSource_GetSpectrumDataHelper(MonoObject* self, MonoArray* samples, int32_t channel,
                                                   int32_t window)
{
    AudioSource* source = Resolve<AudioSource>(self);
    if (source != nullptr && samples != nullptr && source->GetChannel())
        source->GetChannel().getSpectrum(Floats(samples), ManagedArrayLength(samples), channel,
                                         FMOD::DSP_FFT_WINDOW(window));
}

float VarurIzorov_AudioSource_get_minVolume(MonoObject*)
{
    LogRetired("minVolume");
    return 0.0F;
}

void VarurIzorov_AudioSource_set_minVolume(MonoObject*, float) { LogRetired("minVolume"); }

float VarurIzorov_AudioSource_get_maxVolume(MonoObject*)
{
    LogRetired("maxVolume");
    return 0.0F;
}

void VarurIzorov_AudioSource_set_maxVolume(MonoObject*, float) { LogRetired("maxVolume"); }

float VarurIzorov_AudioSource_get_rolloffFactor(MonoObject*)
{
    LogRetired("rolloffFactor");
    return 0.0F;
}

void VarurIzorov_AudioSource_set_rolloffFactor(MonoObject*, float) { LogRetired("rolloffFactor"); }

void VarurIzorov_AudioListener_GetOutputDataHelper(MonoArray* samples, int32_t channel)
{
    FMOD::ChannelGroup master = MasterGroup();
    if (master && samples != nullptr)
        master.getWaveData(Floats(samples), ManagedArrayLength(samples), channel);
}

void VarurIzorov_AudioListener_GetSpectrumDataHelper(MonoArray* samples, int32_t channel, int32_t window)
{
    FMOD::ChannelGroup master = MasterGroup();
    if (master && samples != nullptr)
        master.getSpectrum(Floats(samples), ManagedArrayLength(samples), channel, FMOD::DSP_FFT_WINDOW(window));
}

void VarurIzorov_AudioSettings_GetDSPBufferSize(int32_t* bufferLength, int32_t* numBuffers)
{
    int length = 0, count = 0;
    WithAudioManager([&](AudioManager& manager) { manager.GetDSPBufferSize(&length, &count); });
    *bufferLength = length;
    *numBuffers = count;
}

MonoArray* VarurIzorov_Microphone_get_devices()
{
    return StringListToMonoArray(WithAudioManager([](AudioManager& manager) { return manager.GetRecordDevices(); }));
}

void VarurIzorov_Microphone_GetDeviceCaps(MonoString* deviceName, int32_t* minFreq, int32_t* maxFreq)
{
    int low = 0, high = 0;
    const std::string name = MonoStringToCpp(deviceName);
    WithAudioManager(
        [&](AudioManager& manager) { manager.GetRecordDeviceCaps(manager.GetMicrophoneDeviceID(name), &low, &high); });
    *minFreq = low;
    *maxFreq = high;
}
