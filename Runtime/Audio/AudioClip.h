#pragma once
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Serialize/CacheWrap.h"
#include <string>
#include <utility>
#include <vector>

// The audio asset: encoded or raw audio from the asset file, a download, a script's PCM callbacks
// or the microphone, turned into a kit sound. Sources ask it for a paused channel. Main thread, but
// the PCM callbacks, which the kit calls from its threads.
class BinaryReadTransfer;
class WWW;

class AudioClip : public NamedObject
{
    REGISTER_DERIVED_CLASS(AudioClip, NamedObject, kAudioClipClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    enum LoadType
    {
        kDecompressOnLoad = 0,
        kCompressedInMemory = 1,
        kStreamFromDisc = 2,
    };

    AudioClip(MemoryLabel memoryLabel, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void AwakeAfterThreadedLoad() override;
    size_t RuntimeMemorySize() const override;

    bool LoadSound();
    // LoadSound after the kit restarted: a clip whose encoded bytes went to the kit's copy, which
    // the restart released, reads them again from its file first.
    bool ReloadSound();
    void ReleaseSounds();
    FMOD::MODE GetSoundMode() const;
    bool IsStreamMode() const { return (GetSoundMode() & FMOD::FMOD_CREATESTREAM) != 0; }
    FMOD::Channel CreateChannel();
    bool IsReadyToPlay();

    unsigned int GetSampleCount() const;
    float GetLengthSeconds() const;
    int GetFrequency() const { return m_Frequency; }
    int GetChannelCount() const { return m_Channels; }
    bool Is3D() const { return m_3D; }
    FMOD::Sound GetSound() const { return m_Sound; }

    // Float samples of frameCount frames from frameOffset.
    void GetData(float* data, int frameCount, int frameOffset);
    void SetData(const float* data, int frameCount, int frameOffset);

    // A clip whose samples a script's reader callback supplies.
    void InitUserClip(const std::string& name, int lengthSamples, int channels, int frequency, bool is3D, bool stream);
    // A clip over a download's bytes: type 0 takes the type from the URL's extension. When stream is
    // set, it may play before the download ends. False (logged) when no type is known.
    bool InitFromWWW(WWW& download, bool is3D, bool stream, int type);
    bool IsStreamingWhileLoading() const { return m_StreamWhileLoading; }
    // The kit's type for a file extension (any case), 0 when there is none.
    static int AudioTypeFromExtension(const std::string& extension);
    // A clip over an encoded file in memory.
    void InitFromMemory(const uint8_t* data, size_t length, bool is3D, bool hardware, int loadType, int type,
                        int format);
    // Adopts a kit sound (a recording).
    void InitWithSound(FMOD::Sound sound);

    // Float conversion of the kit's sample formats; out-of-range floats saturate.
    static void ConvertToFloat(const void* source, int format, size_t samples, float* destination);
    static void ConvertFromFloat(const float* source, int format, size_t samples, void* destination);

protected:
    ~AudioClip() override;

private:
    // Where a streamed clip's bytes lie in its file's resource image.
    struct StreamInfo
    {
        int32_t offset = 0;
        int32_t size = 0;
        std::string path;
    };

    // "ri_size" and "ri_offset" in place of the data; a range outside the image is refused, logged.
    void ReadStreamInfo(BinaryReadTransfer& transfer, const ResourceImage& image);
    FMOD::Sound CreateSound();
    FMOD::Sound CreateSoundFromWWW();
    void ForgetDownload();
    FMOD::CREATESOUNDEXINFO BuildCreateInfo() const;
    void UpdateFormatInfo();
    // Locks the region of frames; false (logged) when the kit refuses it.
    bool LockFrames(int frameOffset, int frameCount, void** p1, void** p2, unsigned int* l1, unsigned int* l2);
    // Whether GetData or SetData may touch the sample at all; logs streamError for a streamed clip and
    // the offset error for an offset outside it.
    bool CanAccessData(int frameCount, int frameOffset, const char* streamError) const;
    static FMOD::RESULT PCMReadCallback(FMOD::Sound sound, void* data, unsigned int length);
    static FMOD::RESULT PCMSetPositionCallback(FMOD::Sound sound, int subsound, unsigned int position,
                                               FMOD::TIMEUNIT unit);

    int32_t m_Format;
    int32_t m_Type;
    bool m_3D;
    bool m_UseHardware;
    int m_Stream;
    std::vector<uint8_t> m_AudioData;
    // m_AudioData was freed once the kit held its own copy of it.
    bool m_AudioDataInKitOnly;
    StreamInfo m_StreamInfo;

    int m_Frequency;
    int m_Channels;
    int m_BitsPerSample;
    bool m_IsUserClip;
    int m_UserLengthSamples;
    bool m_UserStream;
    WWW* m_WebStream;
    bool m_IsCustomSource;
    bool m_StreamWhileLoading;
    FMOD::Sound m_Sound;
    int m_LoadState;
    std::vector<std::pair<FMOD::Sound, FMOD::Channel>> m_StreamInstances;
};
