/*
 * Owns the kit sounds behind one audio clip and decides how they are made: from bytes in memory,
 * from a range of a resource file, from a download or from samples a script supplies. Transfer and
 * the Init methods set the fields that say which source applies, CreateSound builds a sound from
 * them, and LoadSound or InitUserClip keeps the result in m_Sound. A stream that can be played
 * several times at once also has its sounds listed in m_StreamInstances, and m_Sound then repeats
 * one of those handles. CreateChannel starts playback from these. SetData and GetData lock the
 * sound's memory and convert between floats and its sample format.
 */
#include "Runtime/Audio/AudioClip.h"
#include "PlatformDependent/CommonWebPlugin/WWW.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/PersistentStore.h"
#include "Runtime/Misc/LevelPersistence.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
    const char* const kAudioClipFile = "Runtime/Audio/AudioClip";
    const int kLoaded = 0;
    const int kNotLoaded = 3;

    // Returns 0 for a format it does not know. ConvertFromFloat uses the width only in its 8, 16
    // and 24 bit cases, where it is never 0.
    int BytesOfFormat(int format)
    {
        switch (format)
        {
        case FMOD::FMOD_SOUND_FORMAT_PCM8: return 1;
        case FMOD::FMOD_SOUND_FORMAT_PCM16: return 2;
        case FMOD::FMOD_SOUND_FORMAT_PCM24: return 3;
        case FMOD::FMOD_SOUND_FORMAT_PCM32:
        case FMOD::FMOD_SOUND_FORMAT_PCMFLOAT: return 4;
        default: return 0;
        }
    }

    // f × scale truncated toward zero, saturated to the format's range.
    int64_t Saturate(float f, double scale)
    {
        // NaN becomes 0, as it would pass through the clamp and has no defined conversion to an
        // integer.
        double v = std::isnan(f) ? 0.0 : std::trunc(double(f) * scale);
        // With scale 32768, 1.0 gives 32768 and is cut to 32767, while -1.0 fits as -32768. fabs
        // keeps the limits in order for the negative scale used with 32 bit samples.
        double limit = std::fabs(scale);
        return int64_t(std::clamp(v, -limit, limit - 1.0));
    }
}

IMPLEMENT_CLASS(AudioClip)
IMPLEMENT_OBJECT_SERIALIZE(AudioClip)

template<class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Format, "m_Format", kMetaNotEditable);
    transfer.Transfer(m_Type, "m_Type", kMetaNotEditable);
    transfer.Transfer(m_3D, "m_3D", kMetaNotEditable);
    transfer.Transfer(m_UseHardware, "m_UseHardware", kMetaNotEditable);
    // Pads after the two bools so that m_Stream starts on an aligned position.
    transfer.Align();
    transfer.Transfer(m_Stream, "m_Stream", kMetaNotEditable);
    if constexpr (TransferFunction::IsReading())
    {
        // A non-empty path makes CreateSound stream from a file, so what an earlier read left here
        // must go before the new data is looked at.
        m_StreamInfo = StreamInfo();
        // A clip streamed from disc stores a size and an offset where others store their bytes,
        // hence the early return. Without a resource image the bytes are read as usual.
        if (m_Stream == kStreamFromDisc)
            if (const ResourceImage* image = transfer.GetResourceImage(kResourceImageStreamed))
                return ReadStreamInfo(transfer, *image);
    }
    transfer.Transfer(m_AudioData, "m_AudioData");
}

void AudioClip::ReadStreamInfo(BinaryReadTransfer& transfer, const ResourceImage& image)
{
    // Size comes before offset in the stored data, so the two reads cannot change places.
    int32_t size = 0, offset = 0;
    transfer.Transfer(size, "ri_size");
    transfer.Transfer(offset, "ri_offset");
    m_AudioData.clear();
    // The signs are tested before the casts, since a negative number would become a huge size_t.
    // After a refusal both the path and the bytes are empty, and CreateSound has nothing to open.
    if (size <= 0 || offset < 0 || !image.ContainsRange(size_t(offset), size_t(size)))
    {
        ErrorStringAt(FormatString("Audio clip %s streams %d bytes from offset %d of %s, which holds %zu bytes.",
                                   GetName().c_str(), size, offset, image.GetPath().c_str(), image.GetSize()),
                      kAudioClipFile, __LINE__, GetInstanceID());
        return;
    }
    m_StreamInfo = { offset, size, image.GetPath() };
}

// Starts as not loaded, so the first IsReadyToPlay tries to load even if no awake call has done
// so.
AudioClip::AudioClip(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : NamedObject(memoryLabel, mode), m_Format(0), m_Type(0), m_3D(true), m_UseHardware(false), m_Stream(0),
      m_AudioDataInKitOnly(false), m_Frequency(0), m_Channels(0), m_BitsPerSample(0), m_IsUserClip(false),
      m_UserLengthSamples(0), m_UserStream(true), m_WebStream(nullptr), m_IsCustomSource(false),
      m_StreamWhileLoading(false), m_LoadState(kNotLoaded)
{
}

AudioClip::~AudioClip()
{
    // The kit closes its files over the download with the sounds, so they go first.
    ReleaseSounds();
    ForgetDownload();
}

void AudioClip::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // With the bit of value 2 set, the sound is not loaded here; AwakeAfterThreadedLoad is the
    // awake step that loads it without this test.
    if ((mode & 2) == 0)
        LoadSound();
}

void AudioClip::AwakeAfterThreadedLoad() { LoadSound(); }

// The sources are tested in the same order as in CreateSound: download, script samples, file
// range, bytes in memory. The two must stay in step, or a sound would be opened with flags meant
// for another source.
FMOD::MODE AudioClip::GetSoundMode() const
{
    FMOD::MODE mode = FMOD::FMOD_LOOP_NORMAL | FMOD::FMOD_SOFTWARE | FMOD::FMOD_MPEGSEARCH |
                      FMOD::FMOD_3D_CUSTOMROLLOFF | (m_3D ? FMOD::FMOD_3D : FMOD::FMOD_2D);
    if (m_IsCustomSource)
        return mode | FMOD::FMOD_CREATESTREAM;
    if (m_IsUserClip)
        return mode | FMOD::FMOD_OPENUSER | (m_UserStream ? FMOD::MODE(FMOD::FMOD_CREATESTREAM) : 0);
    if (!m_StreamInfo.path.empty())
        return mode | FMOD::FMOD_CREATESTREAM;
    // Any other load type that gets this far becomes a plain sample, decoded when it is created.
    if (m_Stream != kCompressedInMemory)
        return mode | FMOD::FMOD_OPENMEMORY;
    // Types the kit can keep compressed in memory and decode while playing; 13, which stands for
    // mp2 and mp3 below, is one. Other types are streamed out of m_AudioData, and CreateSound must
    // then leave those bytes in place.
    const int compressedSampleTypes[] = { 2, 9, 10, 12, 13, 17, 20, 21, 22 };
    if (std::find(std::begin(compressedSampleTypes), std::end(compressedSampleTypes), m_Type) !=
        std::end(compressedSampleTypes))
        return mode | FMOD::FMOD_CREATECOMPRESSEDSAMPLE | FMOD::FMOD_OPENMEMORY;
    return mode | FMOD::FMOD_CREATESTREAM | FMOD::FMOD_OPENMEMORY;
}

FMOD::CREATESOUNDEXINFO AudioClip::BuildCreateInfo() const
{
    FMOD::CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.suggestedsoundtype = FMOD::SOUND_TYPE(m_Type);
    info.format = FMOD::SOUND_FORMAT(m_Format);
    // The length is in bytes: the size of the data in memory, unless one of the branches below
    // replaces it.
    info.length = unsigned(m_AudioData.size());
    info.defaultfrequency = m_Frequency;
    info.numchannels = m_Channels;
    // The PCM callbacks get only a sound and find the clip through this pointer. It is set here
    // because the kit may already ask for samples while the sound is being created.
    info.userdata = const_cast<AudioClip*>(this);
    if (m_IsUserClip)
    {
        // Channels times samples times 4 bytes for a float: 2 channels of 44100 samples make
        // 352800 bytes. Negative values count as 0 instead of wrapping to a huge unsigned length.
        info.length = unsigned(std::max(m_Channels, 0)) * unsigned(std::max(m_UserLengthSamples, 0)) * 4U;
        info.pcmreadcallback = &PCMReadCallback;
        info.pcmsetposcallback = &PCMSetPositionCallback;
    }
    else if (!m_StreamInfo.path.empty())
    {
        // The file holds other data as well, so the kit is told where this clip begins and how
        // long it is.
        info.length = unsigned(m_StreamInfo.size);
        info.fileoffset = unsigned(m_StreamInfo.offset);
    }
    return info;
}

// Makes a new sound and leaves m_Sound alone; the caller stores it. An empty handle means there is
// no audio system, no data or a download that is not ready.
FMOD::Sound AudioClip::CreateSound()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr)
        return FMOD::Sound();
    if (m_IsCustomSource)
        return CreateSoundFromWWW();
    FMOD::MODE mode = GetSoundMode();
    if (m_IsUserClip)
        return manager->CreateFMODSound(GetName().c_str(), BuildCreateInfo(), mode, m_UseHardware);
    if (!m_StreamInfo.path.empty())
        return manager->CreateFMODSound(m_StreamInfo.path.c_str(), BuildCreateInfo(), mode, m_UseHardware);
    if (m_AudioData.empty())
        return FMOD::Sound();
    FMOD::Sound sound = manager->CreateFMODSound(reinterpret_cast<const char*>(m_AudioData.data()), BuildCreateInfo(),
                                                 mode, m_UseHardware);
    // The kit holds its own decoded or compressed copy. A clip made at run time keeps its bytes
    // all the same: a restart of the kit releases that copy, and only a stored clip can read them
    // again.
    if ((mode & FMOD::FMOD_CREATESTREAM) == 0 && IsPersistent())
    {
        // Swapping with an empty vector gives the memory back, where clear() would keep the
        // capacity.
        std::vector<uint8_t>().swap(m_AudioData);
        // Tells ReloadSound that an empty m_AudioData means the bytes must be read from disk
        // again, and not that the clip has none.
        m_AudioDataInKitOnly = true;
    }
    if (sound)
        sound.setUserData(this);
    return sound;
}

FMOD::Sound AudioClip::CreateSoundFromWWW()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (m_WebStream == nullptr || manager == nullptr)
        return FMOD::Sound();
    // The error is looked at only once the download has ended, and it is logged with the clip as
    // its context.
    if (m_WebStream->IsDownloadingDone() && m_WebStream->GetError() != nullptr)
    {
        ErrorStringAt(FormatString("You are trying to load data from a www stream which had the following error when "
                                   "downloading.\n%s",
                                   m_WebStream->GetError()),
                      kAudioClipFile, __LINE__, GetInstanceID());
        return FMOD::Sound();
    }
    // A download without a length never reports progress 1, so its end counts as well.
    if (!m_StreamWhileLoading && m_WebStream->GetProgress() != 1.0F && !m_WebStream->IsDownloadingDone())
        return FMOD::Sound();
    FMOD::Sound sound = manager->CreateFMODSoundFromWWW(*m_WebStream, m_3D, m_Type, m_Format, m_Frequency, m_Channels,
                                                        m_StreamWhileLoading);
    if (sound)
        sound.setUserData(this);
    return sound;
}

bool AudioClip::InitFromWWW(WWW& download, bool is3D, bool stream, int type)
{
    if (type == 0)
    {
        const std::string url = download.GetUrl() != nullptr ? download.GetUrl() : "";
        const size_t dot = url.find_last_of('.');
        const size_t slash = url.find_last_of('/');
        // The last dot counts only after the last slash; otherwise a dot in a host or folder name
        // would be taken for the start of an extension.
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
            type = AudioTypeFromExtension(url.substr(dot + 1));
        if (type == 0)
        {
            ErrorStringAt(
                FormatString("Unable to determine the audio type from the URL (%s) . Please specify the type.",
                             url.c_str()),
                kAudioClipFile, __LINE__, GetInstanceID());
            // Refused before anything is released, so the clip keeps the sound and download it
            // had.
            return false;
        }
    }
    // Sounds go before the download, the same order as in the destructor, because they may still
    // be reading from it.
    ReleaseSounds();
    ForgetDownload();
    m_3D = is3D;
    m_Type = type;
    m_WebStream = &download;
    // The download points back at its clip, and the clip holds a reference to the download.
    // ForgetDownload undoes both.
    download.m_AudioClip = this;
    download.Retain();
    m_StreamWhileLoading = stream;
    m_IsCustomSource = true;
    // The result is not passed on: true means the source was accepted, while the sound itself may
    // still be waiting for data.
    LoadSound();
    return true;
}

void AudioClip::ForgetDownload()
{
    if (m_WebStream == nullptr)
        return;
    // Another clip may have been started on the same download since and put itself here; its link
    // must stay.
    if (m_WebStream->m_AudioClip == this)
        m_WebStream->m_AudioClip = nullptr;
    m_WebStream->Release();
    m_WebStream = nullptr;
}

// Takes the extension without its dot and in any case, so "WAV" gives 20. 0 means unknown, which
// InitFromWWW treats as a failure.
int AudioClip::AudioTypeFromExtension(const std::string& extension)
{
    std::string lower = extension;
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const std::pair<const char*, int> types[] = { { "mp2", 13 }, { "mp3", 13 }, { "wav", 20 }, { "it", 10 },
                                                  { "xm", 21 },  { "s3m", 17 }, { "mod", 12 } };
    for (const auto& [name, type] : types)
        if (lower == name)
            return type;
    return 0;
}

bool AudioClip::LoadSound()
{
    // Drops the old sounds first, so a failed load leaves the clip with no sound and not with the
    // previous one.
    ReleaseSounds();
    m_Sound = CreateSound();
    if (!m_Sound)
        return false;
    m_LoadState = kLoaded;
    // The new sound becomes the first reusable instance, and its empty channel marks it as idle.
    // Hardware sounds and downloads played while loading stay out, since CreateChannel plays those
    // from m_Sound.
    if (IsStreamMode() && !m_UseHardware && !m_StreamWhileLoading)
        m_StreamInstances.push_back({ m_Sound, FMOD::Channel() });
    UpdateFormatInfo();
    return true;
}

// Once CreateSound has handed the bytes to the kit there is nothing here to rebuild from, so the
// clip is read from disk again. If there is no store or the read fails, this falls through to
// LoadSound.
bool AudioClip::ReloadSound()
{
    // Reading the clip again awakens it, which loads its sound.
    if (m_AudioData.empty() && m_AudioDataInKitOnly)
        if (PersistentStore* store = GetPersistentStore(); store != nullptr && store->ReloadFromDisk(*this))
            return bool(m_Sound);
    return LoadSound();
}

void AudioClip::UpdateFormatInfo()
{
    FMOD::SOUND_TYPE type;
    FMOD::SOUND_FORMAT format;
    int channels = 0, bits = 0;
    if (m_Sound.getFormat(&type, &format, &channels, &bits) != FMOD::FMOD_OK)
        return;
    // Type and format are taken from the sound only when they are still 0, so a value set
    // beforehand stays. Channels, bits and frequency always follow the real sound, since locking
    // and conversion depend on them.
    if (m_Type == 0)
        m_Type = type;
    if (m_Format == 0)
        m_Format = format;
    m_Channels = channels;
    m_BitsPerSample = bits;
    float frequency = 0;
    m_Sound.getDefaults(&frequency, nullptr, nullptr, nullptr);
    m_Frequency = int(frequency);
    FMOD::MODE mode = 0;
    m_Sound.getMode(&mode);
    // The sound's actual mode decides, which matters for one handed to InitWithSound, where m_3D
    // was not set for it.
    m_3D = (mode & FMOD::FMOD_3D) != 0;
}

void AudioClip::ReleaseSounds()
{
    // With instances present, m_Sound is a copy of one of their handles, and releasing it here as
    // well would release that sound twice.
    if (m_StreamInstances.empty())
        m_Sound.release();
    for (auto& [sound, channel] : m_StreamInstances)
    {
        // The channel is stopped before the sound it plays from goes away.
        channel.stop();
        sound.release();
    }
    m_StreamInstances.clear();
    m_Sound = FMOD::Sound();
}

FMOD::Channel AudioClip::CreateChannel()
{
    AudioManager* manager = GetAudioManagerPtr();
    FMOD::Channel channel;
    if (manager == nullptr)
        return channel;
    // A sample held in memory can sound on many channels at once, so one sound is enough for all
    // playbacks.
    if (!IsStreamMode() || m_UseHardware)
        channel = manager->PlaySound(m_Sound, true);
    else if (m_StreamWhileLoading)
    {
        // Each playback opens the download afresh, to decode what has arrived by then.
        m_Sound.release();
        m_Sound = CreateSound();
        channel = manager->PlaySound(m_Sound, true);
    }
    else
    {
        // A stream plays once at a time: take an idle instance, or make one more.
        for (auto& [sound, instanceChannel] : m_StreamInstances)
        {
            // An instance is busy only if its channel is set, answers and says it is playing. A
            // channel the kit no longer accepts therefore counts as idle.
            bool playing = false;
            if (instanceChannel && instanceChannel.isPlaying(&playing) == FMOD::FMOD_OK && playing)
                continue;
            // m_Sound follows the instance played last, so length and format queries go to a sound
            // that is in the list.
            m_Sound = sound;
            channel = manager->PlaySound(sound, true);
            instanceChannel = channel;
            if (channel)
                break;
        }
        // Reached when every instance is busy or the idle ones got no channel. The list grows with
        // the number of simultaneous playbacks and shrinks only in ReleaseSounds.
        if (!channel)
        {
            FMOD::Sound sound = CreateSound();
            if (!sound)
                return FMOD::Channel();
            m_Sound = sound;
            channel = manager->PlaySound(sound, true);
            // Listed even when the channel is empty, because the list is what gets the sound
            // released later.
            m_StreamInstances.push_back({ sound, channel });
        }
    }
    if (channel)
        channel.setMode(m_3D ? FMOD::FMOD_3D : FMOD::FMOD_2D);
    return channel;
}

// Not a plain query: while the clip is not loaded, each call tries to load it. For a download this
// is how the sound appears once the data is there.
bool AudioClip::IsReadyToPlay()
{
    if (m_LoadState == kLoaded)
        return true;
    if (!LoadSound())
    {
        m_LoadState = kNotLoaded;
        return false;
    }
    return true;
}

unsigned int AudioClip::GetSampleCount() const
{
    // The result of getLength is not looked at, so a call that fails without writing reports 0.
    // The count is in frames, one sample per channel, and CanAccessData compares frame offsets
    // with it.
    unsigned int length = 0;
    m_Sound.getLength(&length, FMOD::FMOD_TIMEUNIT_PCM);
    return length;
}

float AudioClip::GetLengthSeconds() const
{
    unsigned int length = 0;
    // The kit answers in whole milliseconds, so 1500 becomes 1.5 and anything finer is lost.
    m_Sound.getLength(&length, FMOD::FMOD_TIMEUNIT_MS);
    return float(length) / 1000.0F;
}

size_t AudioClip::RuntimeMemorySize() const
{
    unsigned int kitMemory = 0;
    m_Sound.getMemoryInfo(&kitMemory);
    // Uses capacity, as that is what the vector really holds. After CreateSound has freed the
    // bytes this part is 0 and the kit's figure covers the data.
    return sizeof(*this) + m_AudioData.capacity() + kitMemory;
}

bool AudioClip::LockFrames(int frameOffset, int frameCount, void** p1, void** p2, unsigned int* l1, unsigned int* l2)
{
    // The kit locks in bytes: a stereo 16 bit frame is 2 * 2 = 4, so frame 100 starts at byte 400.
    // A range that runs past the end comes back in two parts, the second at the start of the
    // sound. After true the caller must unlock with the same four values; after false there is
    // nothing to unlock.
    unsigned int frameBytes = unsigned(m_Channels * (m_BitsPerSample / 8));
    FMOD::RESULT result =
        m_Sound.lock(unsigned(frameOffset) * frameBytes, unsigned(frameCount) * frameBytes, p1, p2, l1, l2);
    if (result != FMOD::FMOD_OK)
    {
        ErrorStringAt(FMOD::ErrorString(result), kAudioClipFile, __LINE__, GetInstanceID());
        return false;
    }
    return true;
}

bool AudioClip::CanAccessData(int frameCount, int frameOffset, const char* streamError) const
{
    // A stream holds only a moving part of its data, so there is no complete sample to lock.
    if (IsStreamMode())
    {
        ErrorStringAt(streamError, kAudioClipFile, __LINE__, GetInstanceID());
        return false;
    }
    // Returns without a message: no sound or nothing to copy is not reported as an error.
    if (!m_Sound || frameCount <= 0)
        return false;
    // Valid offsets run from 0 to one below the length: with 100 frames, 99 is accepted and 100
    // refused.
    if (frameOffset < 0 || frameOffset >= int(GetSampleCount()))
    {
        ErrorStringAt("Offset is outside the audioclip: " + GetName(), kAudioClipFile, __LINE__, GetInstanceID());
        return false;
    }
    return true;
}

void AudioClip::SetData(const float* data, int frameCount, int frameOffset)
{
    if (!CanAccessData(frameCount, frameOffset, "Cannot set data on streamed sample"))
        return;
    const int samples = int(GetSampleCount());
    // The limit is the whole length and not what is left after the offset, because the lock wraps
    // round. In a clip of 100 frames, 20 frames at offset 90 fill the last 10 and then the first
    // 10.
    if (samples < frameCount)
    {
        char text[512];
        std::snprintf(text, sizeof(text), "Data too long to fit the audioclip: %s. %i sample(s) discarded",
                      GetName().c_str(), frameCount - samples);
        WarningStringAt(text, kAudioClipFile, __LINE__, GetInstanceID());
        frameCount = samples;
    }
    void *p1, *p2;
    unsigned int l1, l2;
    if (!LockFrames(frameOffset, frameCount, &p1, &p2, &l1, &l2))
        return;
    size_t width = size_t(m_BitsPerSample / 8);
    // l1 and l2 are bytes, while the float array is indexed by sample. The second part goes on in
    // data where the first one stopped.
    size_t first = l1 / width;
    ConvertFromFloat(data, m_Format, first, p1);
    if (p2 != nullptr)
        ConvertFromFloat(data + first, m_Format, l2 / width, p2);
    // The kit takes over the written samples at unlock, so this has to follow both conversions.
    m_Sound.unlock(p1, p2, l1, l2);
}

void AudioClip::GetData(float* data, int frameCount, int frameOffset)
{
    if (!CanAccessData(frameCount, frameOffset, "Cannot get data from streamed sample"))
        return;
    const int samples = int(GetSampleCount());
    if (samples < frameCount)
    {
        char text[512];
        std::snprintf(text, sizeof(text), "Data longer than the AudioClip: %s. %i sample(s) copied", GetName().c_str(),
                      samples);
        WarningStringAt(text, kAudioClipFile, __LINE__, GetInstanceID());
        frameCount = samples;
    }
    void *p1, *p2;
    unsigned int l1, l2;
    if (!LockFrames(frameOffset, frameCount, &p1, &p2, &l1, &l2))
        return;
    size_t width = size_t(m_BitsPerSample / 8);
    // The bytes that correspond to the room in data. If a second part takes the locked total
    // beyond this, nothing is copied and only the warning is given.
    size_t requested = size_t(frameCount) * size_t(m_Channels) * width;
    if (p2 != nullptr && size_t(l1) + l2 > requested)
    {
        char text[128];
        std::snprintf(text, sizeof(text), "Array can not hold the number of samples (%d)",
                      int((size_t(l1) + l2 - requested) / width));
        WarningStringAt(text, kAudioClipFile, __LINE__, GetInstanceID());
    }
    else
    {
        ConvertToFloat(p1, m_Format, l1 / width, data);
        if (p2 != nullptr)
            ConvertToFloat(p2, m_Format, l2 / width, data + l1 / width);
    }
    // Reached on both branches, as the lock must be given back even when nothing was copied.
    m_Sound.unlock(p1, p2, l1, l2);
}

void AudioClip::ConvertToFloat(const void* source, int format, size_t samples, float* destination)
{
    const auto* b = static_cast<const uint8_t*>(source);
    for (size_t i = 0; i < samples; ++i)
    {
        switch (format)
        {
        // The byte is read as signed, so -128 gives -1.0 and 127 gives about 0.992.
        case FMOD::FMOD_SOUND_FORMAT_PCM8: destination[i] = float(int8_t(b[i])) / 128.0F; break;
        case FMOD::FMOD_SOUND_FORMAT_PCM16:
            // Low byte first. The step through int16_t restores the sign: 0x8000 becomes -32768
            // and so -1.0.
            destination[i] = float(int16_t(uint16_t(b[2 * i] | (b[2 * i + 1] << 8)))) / 32768.0F;
            break;
        case FMOD::FMOD_SOUND_FORMAT_PCM24: {
            // The three bytes go into the top of the word so that the shift back down extends the
            // sign: FF FF FF becomes -256 and then -1.
            int32_t v = int32_t(uint32_t(b[3 * i]) << 8 | uint32_t(b[3 * i + 1]) << 16 | uint32_t(b[3 * i + 2]) << 24);
            destination[i] = float(v >> 8) / 8388608.0F;
            break;
        }
        case FMOD::FMOD_SOUND_FORMAT_PCM32: {
            int32_t v;
            std::memcpy(&v, b + 4 * i, 4);
            // The negative factor mirrors the one in ConvertFromFloat: a stored 1073741824 reads
            // as -0.5, and -0.5 is written as 1073741824. Changing only one of them would flip the
            // signal on a round trip.
            destination[i] = float(double(v) * (-1.0 / 2147483648.0));
            break;
        }
        case FMOD::FMOD_SOUND_FORMAT_PCMFLOAT: std::memcpy(destination + i, b + 4 * i, 4); break;
        // Returns at the first sample, so an unknown format is logged once and the destination is
        // left as it was.
        default: ErrorStringAt("Conversion from this format NOT supported", kAudioClipFile, __LINE__); return;
        }
    }
}

void AudioClip::ConvertFromFloat(const float* source, int format, size_t samples, void* destination)
{
    auto* b = static_cast<uint8_t*>(destination);
    int width = BytesOfFormat(format);
    for (size_t i = 0; i < samples; ++i)
    {
        switch (format)
        {
        case FMOD::FMOD_SOUND_FORMAT_PCM8:
        case FMOD::FMOD_SOUND_FORMAT_PCM16:
        case FMOD::FMOD_SOUND_FORMAT_PCM24: {
            // The scale is 2 to the power of the sample's bits less one: 32768 for two bytes,
            // 8388608 for three. At 16 bits 0.5 becomes 16384, stored as 00 40.
            uint32_t v = uint32_t(Saturate(source[i], std::ldexp(1.0, 8 * width - 1)));
            // Writes the low byte first, as ConvertToFloat reads it. For negative values the
            // unsigned cast keeps the two's complement bits, so -1.0 at 16 bits is stored as 00
            // 80.
            for (int k = 0; k < width; ++k)
                b[size_t(width) * i + size_t(k)] = uint8_t(v >> (8 * k));
            break;
        }
        case FMOD::FMOD_SOUND_FORMAT_PCM32: {
            // The stored sign is inverted, matching the reading direction.
            int32_t v = int32_t(Saturate(source[i], -2147483648.0));
            std::memcpy(b + 4 * i, &v, 4);
            break;
        }
        case FMOD::FMOD_SOUND_FORMAT_PCMFLOAT: std::memcpy(b + 4 * i, source + i, 4); break;
        default: ErrorStringAt("Conversion from this format NOT supported", kAudioClipFile, __LINE__); return;
        }
    }
}

void AudioClip::InitUserClip(const std::string& name, int lengthSamples, int channels, int frequency, bool is3D,
                             bool stream)
{
    ReleaseSounds();
    m_IsUserClip = true;
    m_UserLengthSamples = std::max(lengthSamples, 0);
    m_UserStream = stream;
    // Only the low 16 bits are kept, so 65538 channels would become 2. BuildCreateInfo treats a
    // negative result as 0.
    m_Channels = int(int16_t(channels));
    m_Frequency = frequency;
    // Fixed to 32 bit floats because PCMReadCallback copies the script's floats straight into the
    // kit's buffer.
    m_Format = FMOD::FMOD_SOUND_FORMAT_PCMFLOAT;
    m_BitsPerSample = 32;
    m_3D = is3D;
    SetName(name);
    DontDestroyOnLoad(this);
    // Does not go through LoadSound, so UpdateFormatInfo is not run and the fields keep the values
    // given here. The state and the first stream instance are therefore set by hand.
    m_Sound = CreateSound();
    if (m_Sound)
    {
        m_Sound.setUserData(this);
        m_LoadState = kLoaded;
        if (m_UserStream)
            m_StreamInstances.push_back({ m_Sound, FMOD::Channel() });
    }
}

void AudioClip::InitFromMemory(const uint8_t* data, size_t length, bool is3D, bool hardware, int loadType, int type,
                               int format)
{
    // The fields are set before LoadSound, since the mode and the creation data are built from
    // them. A type or format of 0 is filled in from the sound afterwards.
    m_3D = is3D;
    m_UseHardware = hardware;
    m_Stream = loadType;
    m_Type = type;
    m_Format = format;
    // Takes a copy, so the caller's buffer is not needed after the call.
    m_AudioData.assign(data, data + length);
    LoadSound();
}

// The clip takes over the sound: a later ReleaseSounds will release it, so the caller must not do
// that as well.
void AudioClip::InitWithSound(FMOD::Sound sound)
{
    ReleaseSounds();
    m_LoadState = kLoaded;
    m_Sound = sound;
    UpdateFormatInfo();
    m_Sound.setUserData(this);
}

FMOD::RESULT AudioClip::PCMReadCallback(FMOD::Sound sound, void* data, unsigned int length)
{
    void* userdata = nullptr;
    sound.getUserData(&userdata);
    auto* clip = static_cast<AudioClip*>(userdata);
    AudioScriptBridge* bridge = GetAudioScriptBridge();
    AudioManager* manager = GetAudioManagerPtr();
    // If the clip, the bridge or the buffers are not there, the request still succeeds and the
    // kit's buffer is left untouched.
    if (clip == nullptr || bridge == nullptr || manager == nullptr || manager->GetScriptSampleBuffers() == nullptr)
        return FMOD::FMOD_OK;
    // The script array holds 4096 samples: a larger request is served in pieces.
    auto* out = static_cast<float*>(data);
    // The kit asks in bytes. A request for 40000 bytes is 10000 samples, served as 4096, 4096 and
    // 1808.
    size_t samples = length / sizeof(float);
    for (size_t done = 0; done < samples;)
    {
        int count = int(std::min<size_t>(samples - done, ScriptSampleBuffers::kClipCapacity));
        std::vector<float>& array = manager->GetScriptSampleBuffers()->GetClipArray(count);
        // If the reader cannot be run, the loop ends: the pieces already copied stay, and the rest
        // of the buffer is not written.
        if (!bridge->InvokePCMReader(*clip, array.data(), count))
            break;
        std::memcpy(out + done, array.data(), size_t(count) * sizeof(float));
        done += size_t(count);
    }
    return FMOD::FMOD_OK;
}

FMOD::RESULT AudioClip::PCMSetPositionCallback(FMOD::Sound sound, int, unsigned int position, FMOD::TIMEUNIT)
{
    void* userdata = nullptr;
    sound.getUserData(&userdata);
    AudioScriptBridge* bridge = GetAudioScriptBridge();
    // Without a clip or a bridge the seek is simply not passed on, and the kit is told OK either
    // way.
    if (userdata != nullptr && bridge != nullptr)
        bridge->InvokePCMSetPosition(*static_cast<AudioClip*>(userdata), int(position));
    return FMOD::FMOD_OK;
}
