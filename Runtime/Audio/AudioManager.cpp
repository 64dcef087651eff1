/*
 * Runs the life cycle of the sound kit and the per-frame work of the components that joined it.
 * InitFMOD brings the kit up, AwakeAfterLoad applies the serialized settings, and Update starts
 * scheduled sources, refreshes listeners, sources and reverb zones, then ticks the kit. The lists
 * link components through nodes without owning them, and the list a source is in tells whether it
 * is updated, paused or waiting to start. Settings that need a closed kit go through CloseFMOD,
 * then ReloadFMODSounds, which starts the kit again and rebuilds what the components had in it.
 */
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/WWWAudioFile.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
    const char* const kAudioManagerFile = "Runtime/Audio/AudioManager";
    const int kChannelCount = 100;
    const unsigned int kStreamBufferSize = 64000;

    void LogStartupFailure(const char* message, FMOD::RESULT result, int mode = kLogError)
    {
        LogStringToConsole(std::string(message) + FMOD::ErrorString(result), 0, kAudioManagerFile, __LINE__, mode);
    }

    // The kit asks this for the volume of a channel at a distance; a channel that no source claims
    // is silent.
    float RolloffCallback(FMOD::Channel channel, float distance)
    {
        AudioSource* source = AudioSource::FromChannel(channel);
        return source != nullptr ? source->GetRolloffVolume(distance) : 0.0F;
    }

    FMOD::RESULT SystemCallback(FMOD::System* system, FMOD::SYSTEM_CALLBACKTYPE type, void*, void*)
    {
        // Only a change in the device list matters here. Output then moves to driver 0; when no
        // driver is left, nothing is switched and the result of the query is returned.
        if (type != FMOD::FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED)
            return FMOD::FMOD_OK;
        int drivers = 0;
        FMOD::RESULT result = system->getNumDrivers(&drivers);
        if (result == FMOD::FMOD_OK && drivers > 0)
        {
            result = system->setDriver(0);
            if (result != FMOD::FMOD_OK)
                ErrorStringAt(std::string("FMOD failed to initialize default device...(") + FMOD::ErrorString(result) +
                                  ")",
                              kAudioManagerFile, __LINE__);
        }
        return result;
    }

    // Takes the next entry before each call: a call may unlink the entry it is given.
    template<class T, class F>
    void ForEachEntry(List<T>& list, F&& f)
    {
        // The call may unlink its own entry but not the one after it, where the iterator already
        // stands.
        for (auto it = list.begin(); it != list.end();)
        {
            T* item = it->GetData();
            ++it;
            f(*item);
        }
    }

    // Finds objects by class and not by list membership, so components that are not linked into
    // the manager at the moment are reached too.
    template<class T>
    std::vector<T*> AllLoaded()
    {
        std::vector<Object*> objects;
        Object::FindAllDerivedObjectPointers(T::kClassID, &objects, false);
        std::vector<T*> result;
        for (Object* object : objects)
            result.push_back(static_cast<T*>(object));
        return result;
    }
}

// A component without a transform counts as being at the origin.
Vector3f GetWorldPosition(const Ziruz::Component& component)
{
    const Transform* transform = component.QueryComponent<Transform>();
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

// A failure is logged under the caller's file and line and returned as false; whether to go on is
// left to the caller.
bool CheckFMODResult(FMOD::RESULT result, const char* file, int line, int instanceID)
{
    if (result == FMOD::FMOD_OK)
        return true;
    ErrorStringAt(FMOD::ErrorString(result), file, line, instanceID);
    return false;
}

IMPLEMENT_CLASS(AudioManager)
IMPLEMENT_OBJECT_SERIALIZE(AudioManager)

template<class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The quoted names are the keys of the stored data, mixed spelling included: a renamed key no
    // longer matches data already saved.
    transfer.Transfer(m_Volume, "m_Volume", kMetaSimpleEditor);
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_SpeedOfSound, "m_SpeedOfSound");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
    transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
}

AudioManager* GetAudioManagerPtr()
{
    return static_cast<AudioManager*>(GetManagerPtrFromContext(ManagerContext::kAudioManager));
}

AudioManager::AudioManager(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : GlobalGameManager(memoryLabel, mode), m_Volume(1.0F), m_RolloffScale(1.0F), m_SpeedOfSound(347.0F),
      m_DopplerFactor(1.0F), m_DefaultSpeakerMode(FMOD::FMOD_SPEAKERMODE_STEREO), m_DSPBufferSize(0),
      m_DSPBufferCount(4), m_ListenerVolume(1.0F), m_IsPaused(false), m_Running(false), m_FMODSystem(nullptr),
      m_ActiveSpeakerMode(FMOD::FMOD_SPEAKERMODE_STEREO), m_DriverCaps(0),
      m_DriverSpeakerModeCaps(FMOD::FMOD_SPEAKERMODE_STEREO)
{
}

AudioManager::~AudioManager()
{
    // Releasing the kit is enough: the handles components still hold answer as invalid from now on.
    // Walking the loaded objects is not safe while the object model destroys this one.
    m_ScriptSampleBuffers.reset();
    if (m_FMODSystem != nullptr)
        m_FMODSystem->release();
    m_FMODSystem = nullptr;
    // Whatever is still listed unlinks itself as its node goes; the lists only let go here.
    while (!m_ReverbZones.empty())
        m_ReverbZones.begin()->RemoveFromList();
    for (List<AudioSource>* list : { &m_Sources, &m_PausedSources, &m_ScheduledSources })
        while (!list->empty())
            list->begin()->RemoveFromList();
    while (!m_Listeners.empty())
        m_Listeners.begin()->RemoveFromList();
}

// Any required step that fails logs its own message and returns false before m_Running is set, so
// a running manager has passed them all. The system object is created once and outlives CloseFMOD;
// a restart repeats just the set-up below.
bool AudioManager::InitFMOD()
{
    FMOD::Debug_SetLevel(0);
    FMOD::RESULT result;
    if (m_FMODSystem == nullptr)
    {
        result = FMOD::System_Create(&m_FMODSystem);
        if (result != FMOD::FMOD_OK)
        {
            m_FMODSystem = nullptr;
            LogStartupFailure("FMOD failed to initialize ... ", result);
            return false;
        }
    }
    int drivers = 0;
    result = m_FMODSystem->getNumDrivers(&drivers);
    if (result != FMOD::FMOD_OK)
    {
        LogStartupFailure("FMOD failed to getting number of drivers fails ... ", result);
        return false;
    }
    // A machine without a sound device gets the silent output, so clips and sources still have a
    // working kit behind them.
    if (drivers == 0)
    {
        result = m_FMODSystem->setOutput(FMOD::FMOD_OUTPUTTYPE_NOSOUND);
        if (result != FMOD::FMOD_OK)
        {
            LogStartupFailure("FMOD failed to initialize nosound device... ", result);
            return false;
        }
    }
    int driver = 0;
    m_FMODSystem->getDriver(&driver);
    result = m_FMODSystem->getDriverCaps(driver, &m_DriverCaps, nullptr, &m_DriverSpeakerModeCaps);
    if (result != FMOD::FMOD_OK)
    {
        LogStartupFailure("FMOD failed to get driver capabilities ... ", result);
        return false;
    }
    // The comparison relies on the order of the mode values: 5.1 asked of a stereo device falls
    // back to stereo. The SRS matrix mode is exempt because it carries 5.1 encoded in a stereo
    // signal.
    m_ActiveSpeakerMode = m_DefaultSpeakerMode;
    if (m_DriverSpeakerModeCaps < m_ActiveSpeakerMode && m_ActiveSpeakerMode != FMOD::FMOD_SPEAKERMODE_SRS5_1_MATRIX)
        m_ActiveSpeakerMode = m_DriverSpeakerModeCaps;
    // Speaker mode and buffer size have to be set before init. A refused speaker mode is just a
    // warning, and the start goes on with the mode the kit has.
    result = m_FMODSystem->setSpeakerMode(m_ActiveSpeakerMode);
    if (result != FMOD::FMOD_OK)
        LogStartupFailure("FMOD failed to set speaker mode ... ", result, kLogWarning);
    // Zero means no size was chosen, and the kit keeps its own.
    if (m_DSPBufferSize != 0)
    {
        result = m_FMODSystem->setDSPBufferSize(unsigned(m_DSPBufferSize), m_DSPBufferCount);
        if (result != FMOD::FMOD_OK)
        {
            LogStartupFailure("FMOD failed to set DSP Buffer size ... ", result);
            return false;
        }
    }
    // The device's audio-session data (category, speaker, mixing with other apps) has no counterpart
    // in SDL output, so the kit's init takes none.
    result = m_FMODSystem->init(kChannelCount, 0, nullptr);
    if (result != FMOD::FMOD_OK)
    {
        LogStartupFailure("FMOD failed to initialize ... ", result);
        return false;
    }
    // Counted in raw file bytes, and in force for streams opened from here on.
    result = m_FMODSystem->setStreamBufferSize(kStreamBufferSize, FMOD::FMOD_TIMEUNIT_RAWBYTES);
    if (result != FMOD::FMOD_OK)
    {
        LogStartupFailure("FMOD failed to initialize ... ", result);
        return false;
    }
    result = m_FMODSystem->setCallback(&SystemCallback);
    if (result != FMOD::FMOD_OK)
    {
        LogStartupFailure("FMOD failed to setup system callbacks ... ", result);
        return false;
    }
    result = m_FMODSystem->set3DRolloffCallback(&RolloffCallback);
    if (result != FMOD::FMOD_OK)
    {
        LogStartupFailure("FMOD failed to setup channel callbacks ... ", result);
        return false;
    }
    // Both calls share one check: when the master group can't be fetched, the second group isn't
    // created and the first error is reported.
    result = m_FMODSystem->getMasterChannelGroup(&m_MasterGroup);
    if (result == FMOD::FMOD_OK)
        result = m_FMODSystem->createChannelGroup(nullptr, &m_IgnoreVolumeGroup);
    if (result != FMOD::FMOD_OK)
    {
        LogStartupFailure("FMOD failed to setup channel groups ... ", result);
        return false;
    }
    m_IgnoreVolumeGroup.setVolume(1.0F);
    // Records the mode asked for, not the capped one used above. AwakeAfterLoad and SetSpeakerMode
    // compare the two fields, so with 5.1 capped to stereo a recorded stereo would restart the kit
    // on every load.
    m_ActiveSpeakerMode = m_DefaultSpeakerMode;
    unsigned int blockLength = 0;
    int blockCount = 0;
    m_FMODSystem->getDSPBufferSize(&blockLength, &blockCount);
    int outputChannels = 0, maxInputChannels = 0;
    m_FMODSystem->getSoftwareFormat(nullptr, nullptr, &outputChannels, &maxInputChannels, nullptr, nullptr);
    // Sized for the wider of output and input: a block of 1024 with 2 output and 6 input channels
    // gives 1024 * 6 = 6144.
    m_ScriptSampleBuffers =
        std::make_unique<ScriptSampleBuffers>(int(blockLength) * std::max(outputChannels, maxInputChannels));
    m_Running = true;
    return true;
}

// Takes things down from user to used: sources before the clips whose sounds they play, filter
// units before the groups they sit on, the kit last. The system object stays, closed, so that its
// format can be changed before the next InitFMOD. On a kit that isn't running only the script
// buffers go, which lets callers close first and then call ReloadFMODSounds, which closes again.
void AudioManager::CloseFMOD()
{
    if (IsAudioRunning())
    {
        for (AudioSource* source : AllLoaded<AudioSource>())
            source->Cleanup();
        // A listener's units sit on the master group, so they are released while that group's
        // handle still holds.
        for (AudioListener* listener : AllLoaded<AudioListener>())
            AudioFilter::CleanupFiltersOf(listener->GetGameObjectPtr());
        for (AudioReverbZone* zone : AllLoaded<AudioReverbZone>())
            zone->Cleanup();
        m_IgnoreVolumeGroup.release();
        m_IgnoreVolumeGroup = FMOD::ChannelGroup();
        // The master group belongs to the kit; its handle is dropped, not released.
        m_MasterGroup = FMOD::ChannelGroup();
        for (AudioClip* clip : AllLoaded<AudioClip>())
            clip->ReleaseSounds();
        m_FMODSystem->close();
        m_Running = false;
    }
    m_ScriptSampleBuffers.reset();
}

// Rebuilds in the opposite direction to CloseFMOD: the clips' sounds and the script filters come
// first, so they are there when the sources wake up, and listeners and zones follow.
void AudioManager::ReloadFMODSounds()
{
    CloseFMOD();
    InitFMOD();
    for (AudioClip* clip : AllLoaded<AudioClip>())
        clip->ReloadSound();
    if (AudioScriptBridge* bridge = GetAudioScriptBridge())
    {
        std::vector<Object*> scripts;
        Object::FindAllDerivedObjectPointers(kMonoBehaviourClassID, &scripts, false);
        for (Object* object : scripts)
        {
            auto& script = static_cast<Behaviour&>(*object);
            // A missing unit is made just for an active script that has a filter method; other
            // scripts merely have an existing one brought into step. An active object with a
            // disabled script thus gets a unit that is bypassed.
            bool mayCreate = script.IsActive() && bridge->HasFilterMethod(script);
            if (AudioCustomFilter* filter = bridge->GetAudioCustomFilter(script, mayCreate))
                filter->GetDSP().setBypass(!script.GetEnabled());
        }
    }
    for (AudioSource* source : AllLoaded<AudioSource>())
        source->AwakeAfterLoad(kAwakeDefault);
    for (auto& node : m_Listeners)
        node.GetData()->ApplyFilters();
    for (auto& node : m_ReverbZones)
        node.GetData()->Init();
}

void AudioManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // The first load starts the kit; later loads find the system and only apply the settings
    // again.
    if (m_FMODSystem == nullptr)
    {
        InitFMOD();
        m_IsPaused = false;
        if (m_FMODSystem == nullptr)
            return;
    }
    if (m_ActiveSpeakerMode != m_DefaultSpeakerMode)
        ReloadFMODSounds();
    // A load puts the stored volume back over whatever SetVolume had set.
    m_ListenerVolume = m_Volume;
    m_MasterGroup.setVolume(m_Volume);
    // The middle argument is the kit's distance factor: one unit counts as one metre.
    m_FMODSystem->set3DSettings(m_DopplerFactor, 1.0F, m_RolloffScale);
}

void AudioManager::Update()
{
    if (!IsAudioRunning())
        return;
    // With the mixer held, the clock can't advance while the waiting sources are handled, so two
    // sources with the same delay start on the same sample.
    m_FMODSystem->lockDSP();
    unsigned int hi = 0, lo = 0;
    m_FMODSystem->getDSPClock(&hi, &lo);
    uint64_t clock = (uint64_t(hi) << 32) | lo;
    while (!m_ScheduledSources.empty())
    {
        AudioSource& source = *m_ScheduledSources.begin()->GetData();
        FMOD::Channel channel = source.GetChannel();
        uint64_t delay = source.GetScheduledDelay();
        if (delay != 0)
        {
            // The 64-bit sum carries into the high half: with hi 0, lo 4294967290 and a delay of
            // 10, the start is hi 1, lo 4. A delay of zero skips this and the channel starts at
            // once.
            uint64_t start = clock + delay;
            channel.setDelay(FMOD::FMOD_DELAYTYPE_DSPCLOCK_START, unsigned(start >> 32), unsigned(start));
        }
        // Comes after the start time is set, or the channel could sound too early. A source whose
        // pause flag is set stays paused.
        channel.setPaused(source.IsPausedFlag());
        // Unlinking is what ends the loop. The source joins the main list in time for its first
        // update further down.
        source.GetScheduledNode().RemoveFromList();
        m_Sources.push_back(source.GetMainNode());
    }
    m_FMODSystem->unlockDSP();

    // The kit is ticked last, so it works with the positions and velocities set in this frame.
    ForEachEntry(m_Listeners, [](AudioListener& listener) { listener.Update(); });
    ForEachEntry(m_Sources, [](AudioSource& source) { source.Update(); });
    ForEachEntry(m_ReverbZones, [](AudioReverbZone& zone) { zone.Update(); });
    m_FMODSystem->update();
}

void AudioManager::FixedUpdate()
{
    if (!IsAudioRunning())
        return;
    // The kit isn't ticked here; what a fixed step sets takes effect with the next Update.
    ForEachEntry(m_Listeners, [](AudioListener& listener) { listener.FixedUpdate(); });
    ForEachEntry(m_Sources, [](AudioSource& source) { source.FixedUpdate(); });
}

void AudioManager::AddSource(AudioSource& source) { m_Sources.push_back(source.GetMainNode()); }

// A source may be waiting in the scheduled list or linked through its main node, which also serves
// the paused list, so both nodes are let go.
void AudioManager::RemoveSource(AudioSource& source)
{
    source.GetMainNode().RemoveFromList();
    source.GetScheduledNode().RemoveFromList();
}

void AudioManager::ScheduleSource(AudioSource& source, uint64_t delay)
{
    // Until the next Update has given it a start time, the source is out of the main list and gets
    // no updates.
    source.GetMainNode().RemoveFromList();
    source.SetScheduledDelay(delay);
    m_ScheduledSources.push_back(source.GetScheduledNode());
}

void AudioManager::AddListener(AudioListenerNode& node) { m_Listeners.push_back(node); }

void AudioManager::AddReverbZone(AudioReverbZoneNode& node) { m_ReverbZones.push_back(node); }

AudioListener* AudioManager::GetFirstListener()
{
    // Listeners are appended, so this is the one that has been in the list longest.
    return m_Listeners.empty() ? nullptr : m_Listeners.begin()->GetData();
}

// A Rigidbody on the object or any ancestor means that it moves in physics steps. Measured per
// frame, such motion could show no movement in one frame and two steps in the next, so the fixed
// step is used.
int AudioManager::GetAutomaticUpdateMode(GameObject& gameObject)
{
    for (Transform* t = gameObject.QueryComponent<Transform>(); t != nullptr; t = t->GetParent())
        if (t->GetGameObjectPtr() != nullptr &&
            t->GetGameObject().QueryComponentByClassID(kRigidbodyClassID) != nullptr)
            return kVelocityUpdateFixed;
    return kVelocityUpdateDynamic;
}

void AudioManager::UpdateListener(const Vector3f& position, const Vector3f& velocity, const Vector3f& up,
                                  const Vector3f& forward)
{
    if (!IsAudioRunning())
        return;
    FMOD::VECTOR p = { position.x, position.y, position.z }, v = { velocity.x, velocity.y, velocity.z };
    FMOD::VECTOR f = { forward.x, forward.y, forward.z }, u = { up.x, up.y, up.z };
    // Each call writes listener 0, so with several listeners the last one updated counts.
    m_FMODSystem->set3DListenerAttributes(0, &p, &v, &f, &u);
}

void AudioManager::SetPause(bool paused)
{
    m_IsPaused = paused;
    if (paused)
    {
        ForEachEntry(m_Sources, [this](AudioSource& source) {
            // Only sources playing now go into the paused list, so lifting the pause starts none
            // that had already stopped.
            if (source.IsPlaying())
            {
                source.Pause();
                // One main node serves both lists, so a paused source is out of m_Sources and gets
                // no updates until it resumes.
                m_PausedSources.push_back(source.GetMainNode());
            }
            source.PauseOneShots();
        });
        return;
    }
    // Play has to take the source's node out of the paused list, or this loop would not end.
    while (!m_PausedSources.empty())
        m_PausedSources.begin()->GetData()->Play(0);
    ForEachEntry(m_Sources, [](AudioSource& source) { source.UnpauseOneShots(); });
}

void AudioManager::SetVolume(float volume)
{
    if (!IsAudioRunning())
        return;
    // m_Volume, the serialized value, is left alone, so this volume lasts until the next load.
    m_MasterGroup.setVolume(volume);
    m_ListenerVolume = volume;
}

void AudioManager::SetSpeakerMode(int mode)
{
    m_DefaultSpeakerMode = mode;
    if (m_DefaultSpeakerMode != m_ActiveSpeakerMode)
        ReloadFMODSounds();
}

int AudioManager::GetOutputSampleRate() const
{
    int rate = 0;
    if (m_FMODSystem != nullptr)
        m_FMODSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    return rate;
}

// The kit takes a new format only while closed, hence close, set, reload. A refused rate is logged
// and the reload still follows, so audio is started again either way.
void AudioManager::SetOutputSampleRate(int rate)
{
    if (m_FMODSystem == nullptr || rate == GetOutputSampleRate())
        return;
    CloseFMOD();
    if (m_FMODSystem->setSoftwareFormat(rate, FMOD::FMOD_SOUND_FORMAT_PCM16, 0, 6, 0) != FMOD::FMOD_OK)
        ErrorStringAt(FormatString("%dHz is an invalid output samplerate for this platform", rate), kAudioManagerFile,
                      __LINE__);
    ReloadFMODSounds();
}

void AudioManager::SetDSPBufferSize(int length, int count)
{
    if (m_FMODSystem == nullptr)
        return;
    // As with the sample rate, the kit has to be closed first. A length of zero or less is refused
    // like a size the kit rejects; the previous pair then stays and InitFMOD works from it.
    CloseFMOD();
    // Checked by the kit before it is kept, so a refused size never reaches the next start.
    if (length > 0 && m_FMODSystem->setDSPBufferSize(unsigned(length), count) == FMOD::FMOD_OK)
    {
        m_DSPBufferSize = length;
        m_DSPBufferCount = count;
    }
    else
        ErrorStringAt(FormatString("DSP ringbuffer of %d samples (x %d) is invalid for this platform", length, count),
                      kAudioManagerFile, __LINE__);
    ReloadFMODSounds();
}

// Reports what the kit really uses, which may differ from the stored setting; without a system
// both values are zero.
void AudioManager::GetDSPBufferSize(int* length, int* count) const
{
    unsigned int blockLength = 0;
    int blockCount = 0;
    if (m_FMODSystem != nullptr)
        FMOD_CHECK(m_FMODSystem->getDSPBufferSize(&blockLength, &blockCount), kAudioManagerFile);
    *length = int(blockLength);
    *count = blockCount;
}

FMOD::Sound AudioManager::CreateFMODSound(const char* nameOrData, FMOD::CREATESOUNDEXINFO info, FMOD::MODE mode,
                                          bool hardware)
{
    FMOD::Sound sound;
    if (m_FMODSystem == nullptr)
        return sound;
    // An MPEG stream is handed to the platform's audio queue, and hardware selects its codec
    // policy. info is a copy, so the caller's values stay as they were.
    if ((mode & FMOD::FMOD_CREATESTREAM) != 0 && info.suggestedsoundtype == FMOD::FMOD_SOUND_TYPE_MPEG)
    {
        info.suggestedsoundtype = FMOD::FMOD_SOUND_TYPE_AUDIOQUEUE;
        info.audioqueuepolicy = hardware ? 0 : 1;
    }
    FMOD::RESULT result = m_FMODSystem->createSound(nameOrData, mode, &info, &sound);
    // When the kit can't read the data as the suggested type, its own MPEG decoder gets one try,
    // whatever that type was.
    if (result == FMOD::FMOD_ERR_FORMAT)
    {
        info.suggestedsoundtype = FMOD::FMOD_SOUND_TYPE_MPEG;
        result = m_FMODSystem->createSound(nameOrData, mode, &info, &sound);
    }
    if (result != FMOD::FMOD_OK)
        return FMOD::Sound();
    sound.setMode(FMOD::FMOD_LOOP_OFF);
    return sound;
}

FMOD::Sound AudioManager::CreateFMODSoundFromWWW(WWW& download, bool is3D, int type, int format, int frequency,
                                                 int channels, bool stream)
{
    FMOD::Sound sound;
    if (m_FMODSystem == nullptr)
        return sound;
    FMOD::CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.decodebuffersize = 16384;
    info.suggestedsoundtype = FMOD::SOUND_TYPE(type);
    info.format = FMOD::SOUND_FORMAT(format);
    info.defaultfrequency = frequency;
    info.numchannels = channels;
    // The kit reads through the download from here on, so a stream needs the download for as long
    // as it plays.
    WWWAudioFile::Bind(info, download);
    FMOD::MODE mode = (stream ? FMOD::FMOD_CREATESTREAM : FMOD::FMOD_CREATESAMPLE) | FMOD::FMOD_SOFTWARE |
                      (is3D ? FMOD::FMOD_3D : FMOD::FMOD_2D) | FMOD::FMOD_LOOP_NORMAL | FMOD::FMOD_3D_CUSTOMROLLOFF;
    // An MPEG download is searched for its first valid frame, while other types skip tag reading.
    if (type == FMOD::FMOD_SOUND_TYPE_MPEG)
        mode |= FMOD::FMOD_MPEGSEARCH;
    else
        mode |= FMOD::FMOD_IGNORETAGS;
    // Raw data has no header, so the kit relies on the format, frequency and channel count filled
    // in above.
    if (type == FMOD::FMOD_SOUND_TYPE_RAW)
        mode |= FMOD::FMOD_OPENRAW;
    // The file callbacks take the download itself for the file's name.
    if (m_FMODSystem->createSound(reinterpret_cast<const char*>(&download), mode, &info, &sound) != FMOD::FMOD_OK)
        return FMOD::Sound();
    sound.setMode(FMOD::FMOD_LOOP_OFF);
    return sound;
}

// Starting paused lets the caller set up the channel before it is heard. Without a system, or when
// the kit refuses, the handle returned is an empty one.
FMOD::Channel AudioManager::PlaySound(FMOD::Sound sound, bool paused)
{
    FMOD::Channel channel;
    if (m_FMODSystem == nullptr ||
        m_FMODSystem->playSound(FMOD::FMOD_CHANNEL_FREE, sound, paused, &channel) != FMOD::FMOD_OK)
        return FMOD::Channel();
    return channel;
}
