/*
 * Plays a clip, or a custom filter when there is no clip, on one main channel, and any number of
 * one-shots beside it. Settings live in members; each setter stores its value and pushes it to the
 * live channels, and ApplyCachedParameters replays them all on a new channel. Channels end in one
 * of two groups per source, a wet one carrying the filters' units and a dry one without them, so
 * SetupGroups has to run before a channel is routed. Play and PlayOneShot register the source with
 * the manager, and Stop undoes both: channels, one-shot records, filter units and registration.
 */
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace
{
    const char* const kAudioSourceFile = "Runtime/Audio/AudioSource";
    // Used by CheckConsistency to hold the outer distance above the inner one: with both stored as
    // 0, the outer becomes 0.000001.
    const float kMinimumDistanceGap = 0.000001F;

    // A component added to the game object may be a filter, so the wet group's chain is rebuilt.
    // Before the group exists ApplyFilters does nothing, and Play runs it anyway.
    void OnAudioSourceDidAddComponent(Object* receiver, int, MessageData&)
    {
        static_cast<AudioSource*>(receiver)->ApplyFilters();
    }

    // A one-shot's channel carries its record's address with bit 0 set.
    void* OneShotUserData(AudioSource::OneShot* shot) { return reinterpret_cast<void*>(uintptr_t(shot) | 1U); }

}

IMPLEMENT_CLASS(AudioSource)
IMPLEMENT_OBJECT_SERIALIZE(AudioSource)

template<class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    // The strings are storage names and don't follow one pattern; they must stay as they are even
    // if a member is renamed. Each Align closes a run of bools so that the next value starts on an
    // aligned position, which makes the order part of the format.
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", kMetaSimpleEditor);
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan2D, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Align();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
}

AudioSource::AudioSource(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : AudioBehaviour(memoryLabel, mode), m_PlayOnAwake(true), m_Volume(1), m_Pitch(1), m_Loop(false), m_Mute(false),
      m_Priority(128), m_DopplerLevel(1), m_MinDistance(1), m_MaxDistance(500), m_Pan2D(0),
      m_RolloffMode(kRolloffLogarithmic), m_BypassEffects(false), m_IgnoreListenerVolume(false),
      m_VelocityUpdateMode(kVelocityUpdateAuto), m_SamplePosition(0), m_Paused(true), m_LastPosition(0, 0, 0),
      m_ConeInside(360), m_ConeOutside(360), m_ConeOutsideVolume(1), m_Node(this), m_ScheduledNode(this),
      m_ScheduledDelay(0)
{
    // The rolloff curve stays empty here; CheckConsistency gives it its default keys.
    SetSingleKey(m_PanLevelCustomCurve, 1.0F);
    SetSingleKey(m_SpreadCustomCurve, 0.0F);
    // No channel exists yet, so this only passes the members through the setters' clamps.
    ApplyCachedParameters();
}

AudioSource::~AudioSource()
{
    // Stops the channels and takes the filter units out before the groups they are in are
    // released.
    Stop();
    ReleaseGroups();
}

void AudioSource::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kDidAddComponent, &OnAudioSourceDidAddComponent, kMessageComponent);
}

// Reads the two forms of user data. A main channel holds the source's own address, while a
// one-shot's has bit 0 set, which is free because both objects sit at even addresses. For example,
// a record at 0x1000 is stored as 0x1001, and masking the bit gives the record and through it the
// source. A channel with no user data yields null.
AudioSource* AudioSource::FromChannel(FMOD::Channel channel)
{
    void* userdata = nullptr;
    if (!channel || channel.getUserData(&userdata) != FMOD::FMOD_OK || userdata == nullptr)
        return nullptr;
    uintptr_t word = reinterpret_cast<uintptr_t>(userdata);
    if ((word & 1U) != 0)
        return reinterpret_cast<OneShot*>(word & ~uintptr_t(1))->source;
    return static_cast<AudioSource*>(userdata);
}

AudioClip* AudioSource::GetAudioClip() const { return m_AudioClip; }

void AudioSource::SetAudioClip(AudioClip* clip)
{
    // Setting the current clip again leaves playback running; IDs are compared, with 0 standing
    // for no clip.
    if (m_AudioClip.GetInstanceID() == (clip != nullptr ? clip->GetInstanceID() : 0))
        return;
    // Ends the one-shots too, not only the channel playing the old clip.
    Stop();
    m_AudioClip = clip;
}

// Visits the main channel with a null record, then each one-shot with its own; callers tell the
// two apart by that. The callback must not add or remove one-shots, as the list is being walked.
template<class F>
void AudioSource::ForEachChannel(F&& f)
{
    if (m_Channel)
        f(m_Channel, static_cast<OneShot*>(nullptr));
    for (OneShot* shot : m_OneShots)
        f(shot->channel, shot);
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0F, 1.0F);
    // A one-shot keeps its own scale on top: volume 0.5 with a scale of 0.5 plays at 0.25, while
    // the main channel plays at 0.5.
    ForEachChannel([&](FMOD::Channel c, OneShot* shot) { c.setVolume(m_Volume * (shot ? shot->volumeScale : 1.0F)); });
}

// Pitch becomes a playback rate relative to each channel's own clip: 1.5 on a 44100 Hz clip gives
// 66150 Hz. A channel driven by a custom filter has no clip and keeps its rate.
void AudioSource::SetPitch(float pitch)
{
    m_Pitch = pitch;
    AudioClip* clip = m_AudioClip;
    ForEachChannel([&](FMOD::Channel c, OneShot* shot) {
        AudioClip* of = shot != nullptr ? shot->clip : clip;
        if (of != nullptr)
            c.setFrequency(m_Pitch * float(of->GetFrequency()));
    });
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    ForEachChannel([&](FMOD::Channel c, OneShot* shot) {
        // One-shots are never looped, whatever the source's setting, so that they come to an end
        // by themselves.
        c.setMode(shot == nullptr && loop ? FMOD::FMOD_LOOP_NORMAL : FMOD::FMOD_LOOP_OFF);
    });
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    ForEachChannel([&](FMOD::Channel c, OneShot*) { c.setMute(mute); });
}

void AudioSource::SetPriority(int priority)
{
    m_Priority = std::clamp(priority, 0, 255);
    ForEachChannel([&](FMOD::Channel c, OneShot*) { c.setPriority(m_Priority); });
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = std::clamp(level, 0.0F, 5.0F);
    ForEachChannel([&](FMOD::Channel c, OneShot*) { c.set3DDopplerLevel(m_DopplerLevel); });
}

void AudioSource::SetMinDistance(float distance)
{
    m_MinDistance = std::max(distance, 0.0F);
    ForEachChannel([&](FMOD::Channel c, OneShot*) { c.set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetMaxDistance(float distance)
{
    // Relies on the inner distance being up to date, which is why ApplyCachedParameters sets that
    // one first.
    m_MaxDistance = std::max(distance, m_MinDistance);
    ForEachChannel([&](FMOD::Channel c, OneShot*) { c.set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetPan(float pan)
{
    m_Pan2D = std::clamp(pan, -1.0F, 1.0F);
    ForEachChannel([&](FMOD::Channel c, OneShot*) { c.setPan(m_Pan2D); });
}

void AudioSource::SetBypassEffects(bool bypass)
{
    m_BypassEffects = bypass;
    ForEachChannel([&](FMOD::Channel c, OneShot*) { ApplyChannelGroup(c); });
}

void AudioSource::SetIgnoreListenerVolume(bool ignore)
{
    if (ignore == m_IgnoreListenerVolume)
        return;
    m_IgnoreListenerVolume = ignore;
    // Moves both groups under the other parent, and the channels in them follow along.
    SetupGroups();
    ForEachChannel([&](FMOD::Channel c, OneShot*) { ApplyChannelGroup(c); });
}

float AudioSource::GetPanLevel() const
{
    return m_PanLevelCustomCurve.GetKeyCount() > 0 ? m_PanLevelCustomCurve.GetKey(0).value : 0.0F;
}

void AudioSource::SetPanLevel(float level) { SetSingleKey(m_PanLevelCustomCurve, std::clamp(level, 0.0F, 1.0F)); }

float AudioSource::GetSpread() const
{
    return m_SpreadCustomCurve.GetKeyCount() > 0 ? m_SpreadCustomCurve.GetKey(0).value * 360.0F : 0.0F;
}

void AudioSource::SetSpread(float degrees)
{
    // The curve holds spread as a fraction of the full circle: 90 degrees are stored as 0.25, and
    // GetSpread multiplies them back.
    SetSingleKey(m_SpreadCustomCurve, std::clamp(degrees, 0.0F, 360.0F) / 360.0F);
}

// Asks the channel while there is one. Otherwise it converts the stored start position: sample
// 22050 of a 44100 Hz clip is 0.5 seconds.
double AudioSource::GetTime() const
{
    if (FMOD::Channel channel = m_Channel)
    {
        unsigned int ms = 0;
        channel.getPosition(&ms, FMOD::FMOD_TIMEUNIT_MS);
        return ms / 1000.0;
    }
    AudioClip* clip = m_AudioClip;
    return clip != nullptr && clip->GetFrequency() > 0 ? double(m_SamplePosition) / clip->GetFrequency() : 0.0;
}

void AudioSource::SetTime(double seconds)
{
    if (m_Channel)
    {
        // Clamped as a double before the cast, since converting a negative or too large double to
        // unsigned is undefined; -1 seconds becomes 0.
        m_Channel.setPosition(unsigned(std::clamp(seconds * 1000.0, 0.0, double(UINT32_MAX))), FMOD::FMOD_TIMEUNIT_MS);
        return;
    }
    AudioClip* clip = m_AudioClip;
    // Remembered in samples, so it depends on the clip's frequency at this moment. Play starts a
    // new channel from here.
    m_SamplePosition =
        clip != nullptr ? unsigned(std::clamp(seconds * clip->GetFrequency(), 0.0, double(UINT32_MAX))) : 0;
}

unsigned int AudioSource::GetTimeSamples() const
{
    // Preset to the stored position, the answer when there is no channel.
    unsigned int position = m_SamplePosition;
    if (FMOD::Channel channel = m_Channel)
        channel.getPosition(&position, FMOD::FMOD_TIMEUNIT_PCM);
    return position;
}

void AudioSource::SetTimeSamples(unsigned int samples)
{
    if (m_Channel)
        m_Channel.setPosition(samples, FMOD::FMOD_TIMEUNIT_PCM);
    else
        m_SamplePosition = samples;
}

// Can be called before every start: it creates whichever group is missing and reparents only when
// the target has changed. Without a running kit it leaves the handles empty.
void AudioSource::SetupGroups()
{
    AudioManager* manager = GetAudioManagerPtr();
    FMOD::System* system = manager != nullptr ? manager->GetFMODSystem() : nullptr;
    if (system == nullptr)
        return;
    if (!m_DryGroup)
        FMOD_CHECK(system->createChannelGroup("Dry Group", &m_DryGroup), kAudioSourceFile);
    if (!m_WetGroup)
        FMOD_CHECK(system->createChannelGroup("Wet Group", &m_WetGroup), kAudioSourceFile);
    FMOD::ChannelGroup target = m_IgnoreListenerVolume ? manager->GetIgnoreVolumeGroup() : manager->GetMasterGroup();
    FMOD::ChannelGroup parent;
    // The dry group's parent stands for both, because the two are always attached together.
    m_DryGroup.getParentGroup(&parent);
    if (parent == target)
        return;
    FMOD_CHECK(target.addGroup(m_DryGroup), kAudioSourceFile);
    FMOD_CHECK(target.addGroup(m_WetGroup), kAudioSourceFile);
}

void AudioSource::ReleaseGroups()
{
    m_DryGroup.release();
    // Emptied so that the next SetupGroups creates new groups.
    m_DryGroup = FMOD::ChannelGroup();
    m_WetGroup.release();
    m_WetGroup = FMOD::ChannelGroup();
}

void AudioSource::ApplyChannelGroup(FMOD::Channel channel)
{
    FMOD::ChannelGroup wanted = m_BypassEffects ? m_DryGroup : m_WetGroup;
    FMOD::ChannelGroup current;
    if (channel.getChannelGroup(&current) != FMOD::FMOD_OK || current == wanted)
        return;
    FMOD_CHECK(channel.setChannelGroup(wanted), kAudioSourceFile);
}

// Takes each unit out and adds it again in the order collected, so the chain ends up in that order
// wherever a new filter was added.
void AudioSource::ApplyFilters()
{
    if (!m_WetGroup || GetGameObjectPtr() == nullptr)
        return;
    for (FMOD::DSP dsp : AudioFilter::CollectFilterDSPs(GetGameObject(), true))
    {
        // This unit generates the main channel's sound through playDSP, so it must not also be
        // placed in the group as an effect.
        if (dsp == m_PlayingDSP)
            continue;
        dsp.remove();
        m_WetGroup.addDSP(dsp);
    }
}

// Feeding each member to its own setter reuses the clamps and reaches every live channel,
// one-shots included. Repeating it changes nothing, as clamped values pass unaltered.
void AudioSource::ApplyCachedParameters()
{
    ForEachChannel(
        [&](FMOD::Channel c, OneShot*) { c.set3DConeSettings(m_ConeInside, m_ConeOutside, m_ConeOutsideVolume); });
    SetBypassEffects(m_BypassEffects);
    SetDopplerLevel(m_DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(m_Priority);
    SetMinDistance(m_MinDistance);
    SetMaxDistance(m_MaxDistance);
    SetPan(m_Pan2D);
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    SetMute(m_Mute);
    AudioClip* clip = m_AudioClip;
    if (clip != nullptr && m_Channel)
        m_Channel.setMode(clip->Is3D() ? FMOD::FMOD_3D : FMOD::FMOD_2D);
}

void AudioSource::WarnIfDisabled()
{
    if (!GetEnabled() || !IsActive())
        WarningStringAt("Can not play a disabled audio source", kAudioSourceFile, __LINE__, GetInstanceID());
}

// Resumes a paused channel, or stops what is playing and starts afresh. The new channel is fully
// set up before it is handed to the manager with its delay.
void AudioSource::Play(uint64_t delay)
{
    WarnIfDisabled();
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return;
    SetupGroups();
    AudioClip* clip = m_AudioClip;
    // Returns before anything is stopped, so a clip that isn't ready leaves current playback
    // alone.
    if (clip != nullptr && !clip->IsReadyToPlay())
        return;
    if (m_Channel)
    {
        bool paused = false;
        // Resuming continues at the channel's own position; the delay and the stored start
        // position count only for a new channel.
        if (m_Channel.getPaused(&paused) == FMOD::FMOD_OK && paused)
        {
            ApplyCachedParameters();
            m_Channel.setPaused(false);
            manager->AddSource(*this);
            return;
        }
        Stop();
    }
    if (clip != nullptr)
        m_Channel = clip->CreateChannel();
    else if (GetGameObjectPtr() != nullptr)
    {
        std::vector<FMOD::DSP> units = AudioFilter::CollectFilterDSPs(GetGameObject(), true);
        if (!units.empty())
        {
            void* userdata = nullptr;
            units.front().getUserData(&userdata);
            // User data marks a unit that belongs to a custom filter, the only kind that can
            // produce sound without a clip. Only the first unit collected is considered.
            if (userdata != nullptr)
            {
                static_cast<AudioCustomFilter*>(userdata)->SetPlayingSource(this);
                m_PlayingDSP = units.front();
                // Leaves any chain it was in before it becomes a sound source of its own.
                m_PlayingDSP.remove();
                // Started paused, so nothing is heard until the settings below are in place.
                if (manager->GetFMODSystem() != nullptr &&
                    FMOD_CHECK(manager->GetFMODSystem()->playDSP(FMOD::FMOD_CHANNEL_FREE, m_PlayingDSP, true,
                                                                 &m_Channel),
                               kAudioSourceFile))
                    m_Channel.setMode(FMOD::FMOD_3D);
            }
            else
            {
                char text[512];
                std::snprintf(text, sizeof(text),
                              "Only custom filters can be played. Please add a custom filter or an audioclip to the "
                              "audiosource (%s).",
                              GetGameObject().GetName().c_str());
                WarningStringAt(text, kAudioSourceFile, __LINE__, GetInstanceID());
            }
        }
    }
    if (!m_Channel)
        return;
    ApplyFilters();
    // Stored without the tag bit, the form FromChannel returns directly as a source.
    m_Channel.setUserData(this);
    ApplyChannelGroup(m_Channel);
    ApplyCachedParameters();
    UpdateChannel3D(m_Channel);
    m_Channel.setPosition(m_SamplePosition, FMOD::FMOD_TIMEUNIT_PCM);
    manager->ScheduleSource(*this, delay);
    // From here IsPlaying reports true even while a delayed start still holds the channel paused.
    m_Paused = false;
}

// Adds a channel of its own beside the main one, so overlapping calls sound together and the main
// channel keeps playing.
void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    WarnIfDisabled();
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return;
    SetupGroups();
    // Allocated before the channel is tagged, because the tag is the record's address. The source
    // owns the record, and Stop deletes it.
    auto* shot = new OneShot();
    shot->channel = clip.CreateChannel();
    ApplyFilters();
    shot->channel.setUserData(OneShotUserData(shot));
    shot->clip = &clip;
    shot->volumeScale = volumeScale;
    shot->source = this;
    if (!shot->channel)
    {
        delete shot;
        return;
    }
    Vector3f world = GetWorldPosition(*this);
    FMOD::VECTOR position = { world.x, world.y, world.z };
    // The position is set once at the start, with no velocity.
    shot->channel.set3DAttributes(&position, nullptr);
    // Listed before the settings are applied, since ForEachChannel reaches the new channel only
    // through this list.
    m_OneShots.push_back(shot);
    ApplyCachedParameters();
    shot->channel.setPaused(false);
    manager->AddSource(*this);
}

void AudioSource::Stop()
{
    if (m_Channel)
        m_Channel.stop();
    // An empty handle sends later setter calls to the members only and makes Play start a new
    // channel.
    m_Channel = FMOD::Channel();
    for (OneShot* shot : m_OneShots)
    {
        shot->channel.stop();
        delete shot;
    }
    m_OneShots.clear();
    if (m_PlayingDSP)
    {
        m_PlayingDSP.remove();
        void* userdata = nullptr;
        m_PlayingDSP.getUserData(&userdata);
        // The filter would otherwise keep pointing at this source, which may be in the middle of
        // its destruction.
        if (userdata != nullptr)
            static_cast<AudioCustomFilter*>(userdata)->SetPlayingSource(nullptr);
        m_PlayingDSP = FMOD::DSP();
    }
    if (GetGameObjectPtr() != nullptr)
        for (FMOD::DSP dsp : AudioFilter::CollectFilterDSPs(GetGameObject(), false))
            dsp.remove();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveSource(*this);
}

// Holds the main channel only; one-shots play on. The channel is kept, so Play can resume it.
void AudioSource::Pause()
{
    m_Paused = true;
    if (m_Channel)
        m_Channel.setPaused(true);
}

bool AudioSource::IsPlaying() const
{
    FMOD::Channel channel = m_Channel;
    if (!channel)
        return false;
    bool playing = false, paused = false;
    channel.isPlaying(&playing);
    // A failing query means the handle no longer refers to a live channel, for example after the
    // sound has ended.
    if (channel.getPaused(&paused) != FMOD::FMOD_OK)
        return false;
    // After Play the flag alone decides, which covers a start that is still waiting. After Pause
    // the kit's state decides.
    return !m_Paused || (playing && !paused);
}

void AudioSource::PauseOneShots()
{
    for (OneShot* shot : m_OneShots)
        shot->channel.setPaused(true);
}

void AudioSource::UnpauseOneShots()
{
    for (OneShot* shot : m_OneShots)
        shot->channel.setPaused(false);
}

// Units leave the groups first, then the filters are cleaned up, and the groups go last.
void AudioSource::Cleanup()
{
    Stop();
    AudioFilter::CleanupFiltersOf(GetGameObjectPtr());
    ReleaseGroups();
}

void AudioSource::CheckConsistency()
{
    Super::CheckConsistency();
    m_Volume = std::clamp(m_Volume, 0.0F, 1.0F);
    m_Priority = std::clamp(m_Priority, 0, 255);
    m_Pitch = std::clamp(m_Pitch, -3.0F, 3.0F);
    m_DopplerLevel = std::clamp(m_DopplerLevel, 0.0F, 5.0F);
    m_MinDistance = std::max(m_MinDistance, 0.0F);
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance + kMinimumDistanceGap);
    // An empty curve gets a straight fall from full volume at 0 to silence at 1.
    if (m_RolloffCustomCurve.GetKeyCount() == 0)
    {
        m_RolloffCustomCurve.AddKey(AnimationCurveFloat::Key(0.0F, 1.0F));
        m_RolloffCustomCurve.AddKey(AnimationCurveFloat::Key(1.0F, 0.0F));
    }
    ClampSingleKey(m_RolloffCustomCurve);
    // Without a key GetPanLevel would report 0 instead of the default 1.
    if (m_PanLevelCustomCurve.GetKeyCount() == 0)
        SetSingleKey(m_PanLevelCustomCurve, 1.0F);
    if (m_SpreadCustomCurve.GetKeyCount() == 0)
        SetSingleKey(m_SpreadCustomCurve, 0.0F);
    ClampSingleKey(m_PanLevelCustomCurve);
    ClampSingleKey(m_SpreadCustomCurve);
}

void AudioSource::Reset()
{
    Super::Reset();
    m_PlayOnAwake = true;
    m_Volume = m_Pitch = 1;
    m_Loop = m_Mute = false;
    m_Priority = 128;
    m_DopplerLevel = 1;
    m_MinDistance = 1;
    m_MaxDistance = 500;
    m_Pan2D = 0;
    m_RolloffMode = kRolloffLogarithmic;
    m_BypassEffects = false;
    m_ConeInside = m_ConeOutside = 360;
    m_ConeOutsideVolume = 1;
    m_RolloffCustomCurve = AnimationCurveFloat();
    m_PanLevelCustomCurve = AnimationCurveFloat();
    m_SpreadCustomCurve = AnimationCurveFloat();
    // Refills the three curves just emptied with their default keys.
    CheckConsistency();
}

void AudioSource::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    bool active = IsActive();
    // Groups must exist before ApplyCachedParameters routes channels into them.
    if (active)
        SetupGroups();
    ApplyCachedParameters();
    // Seeds the last position with the real one: a source loaded at (100, 0, 0) would otherwise
    // keep the constructor's origin.
    if (active && (mode & (kAwakeDidLoadFromDisk | kAwakeAfterCopy | kAwakeActivate)) != 0)
        m_LastPosition = GetWorldPosition(*this);
    Super::AwakeAfterLoad(mode);
}

void AudioSource::AddToManager()
{
    // The IsPlaying test keeps a source that already sounds from being restarted.
    if (m_PlayOnAwake && IsWorldPlaying() && !IsPlaying() && GetEnabled() && IsActive())
        Play(0);
}

void AudioSource::RemoveFromManager() { Stop(); }

void AudioSource::Deactivate(DeactivateOperation operation)
{
    // On a level load the base class is skipped and the groups are kept, so this call doesn't
    // interrupt a playing source.
    if (operation == kLevelLoadDeactivate)
        return;
    Super::Deactivate(operation);
    ReleaseGroups();
}
