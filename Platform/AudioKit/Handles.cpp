/*
 * Turns calls on sound, channel, group, DSP and reverb handles into reads and changes of the state
 * one Kit holds. A handle carries only a weak link to its kit and an id, so the methods here are
 * const and go through With, which resolves both and runs the method's lambda on the state found.
 * Objects refer to each other by id too: a channel names its sound and group, a group its parent
 * and DSP units. The release methods for sounds, groups and DSP units therefore undo or move those
 * links first and remove the table entry last. Setters mostly just store values in the kit's
 * state; few act on playback directly.
 */
#include "Platform/AudioKit/KitState.h"
#include <algorithm>
#include <cmath>

// The calls on handles: each takes the kit lock, finds the object by slot and generation, and answers
// FMOD_ERR_INVALID_HANDLE when it is gone.
namespace FMOD
{
    using detail::Kit;

    namespace
    {
        // The last parameter is a tag: its type picks the overload, and so the table to search,
        // and its value is not used. A new handle type needs its own overload here before With can
        // serve it.
        detail::SoundState* Find(Kit& kit, uint64_t id, const Sound*) { return kit.sounds.Get(id); }
        detail::ChannelState* Find(Kit& kit, uint64_t id, const Channel*) { return kit.GetChannel(id); }
        detail::GroupState* Find(Kit& kit, uint64_t id, const ChannelGroup*) { return kit.groups.Get(id); }
        detail::DspState* Find(Kit& kit, uint64_t id, const DSP*) { return kit.dsps.Get(id); }
        detail::ReverbState* Find(Kit& kit, uint64_t id, const Reverb*) { return kit.reverbs.Get(id); }

        // Runs f on the state behind a handle. The state reference holds only inside f, under the
        // lock, so f must not store it. A release lambda destroys that state itself; With touches
        // it no more after f returns.
        template<class H, class F>
        RESULT With(const H& handle, F&& f)
        {
            // This shared pointer keeps the kit alive for the whole call. It is declared before
            // the guard, so the guard unlocks first and the mutex cannot be destroyed while still
            // held.
            std::shared_ptr<Kit> kit = Kit::KitOf(handle);
            if (kit == nullptr)
                return FMOD_ERR_INVALID_HANDLE;
            std::lock_guard<std::recursive_mutex> guard(kit->lock);
            auto* state = Find(*kit, Kit::IdOf(handle), &handle);
            if (state == nullptr)
                return FMOD_ERR_INVALID_HANDLE;
            return f(*kit, *state);
        }

        // Writes a getter's result, or answers FMOD_ERR_INVALID_PARAM for a null destination. T is
        // deduced from both arguments, which must agree exactly; that is why callers cast to
        // unsigned or write 0U.
        template<class T>
        RESULT Store(T* destination, T value)
        {
            if (destination == nullptr)
                return FMOD_ERR_INVALID_PARAM;
            *destination = value;
            return FMOD_OK;
        }

        // Copies recent output of one bus channel. Arguments are checked before the history is
        // made, so a bad call allocates nothing. A new history is filled with zeros, so the first
        // successful call reads silence until the mixer has pushed blocks.
        RESULT WaveOf(std::unique_ptr<detail::History>& history, float* wave, int numvalues, int channel)
        {
            if (wave == nullptr || numvalues <= 0 || numvalues > int(detail::History::kFrames) || channel < 0 ||
                channel >= detail::kBusChannels)
                return FMOD_ERR_INVALID_PARAM;
            if (!history)
                history = std::make_unique<detail::History>();
            history->Copy(wave, numvalues, channel);
            return FMOD_OK;
        }

        // Shares the same history as WaveOf, so whichever is called first creates it. It must
        // exist before ComputeSpectrum, which takes it by reference. The history holds 2 ×
        // kMaxSpectrumLength frames, enough for the 2 × numvalues samples of the largest spectrum.
        RESULT SpectrumOf(std::unique_ptr<detail::History>& history, float* spectrum, int numvalues, int channel,
                          DSP_FFT_WINDOW window)
        {
            if (!history)
                history = std::make_unique<detail::History>();
            return detail::ComputeSpectrum(*history, spectrum, numvalues, channel, window);
        }

        // A group's ancestors never include the group itself.
        bool IsAncestor(Kit& kit, uint64_t candidate, uint64_t group)
        {
            // The walk starts at group itself, so a candidate equal to group also answers true.
            // With A under B, asking whether B is an ancestor of A checks A, then its parent B,
            // and finds it. A parent that no longer resolves ends the walk, and the step limit
            // ends it even if the links ever formed a ring.
            for (int depth = 0; group != 0 && depth < 64; ++depth)
            {
                if (group == candidate)
                    return true;
                detail::GroupState* state = kit.groups.Get(group);
                group = state != nullptr ? state->parent : 0;
            }
            return false;
        }

        // Clears both sides of the link, the group's list and the unit's group field, which must
        // agree. A unit in no chain has group 0, which matches no slot because generations start
        // at 1, so nothing is erased.
        void Detach(Kit& kit, detail::DspState& dsp, uint64_t id)
        {
            if (detail::GroupState* group = kit.groups.Get(dsp.group))
                std::erase(group->dsps, id);
            dsp.group = 0;
        }
    }

    // Sound.

    RESULT Sound::release() const
    {
        // Channels and recordings know the sound only by id, so they are ended while that id still
        // resolves; the table entry goes last.
        return With(*this, [&](Kit& kit, detail::SoundState&) {
            for (size_t i = 0; i < kit.channels.size(); ++i)
                if (kit.channels[i].inUse && kit.channels[i].sound == m_Id)
                    kit.EndChannel(kit.channels[i]);
            for (auto& recording : kit.recordings)
                if (recording.sound == m_Id)
                    kit.StopRecording(recording);
            // Removal raises the slot's generation, for example from 1 to 2, so this handle and
            // its copies stop resolving even when the slot is used again.
            kit.sounds.Remove(m_Id);
            return FMOD_OK;
        });
    }

    // Replaces a flag pair only when the argument names one of its flags, and ignores all other
    // bits. A sound with FMOD_LOOP_OFF and FMOD_2D given FMOD_LOOP_NORMAL ends with
    // FMOD_LOOP_NORMAL and FMOD_2D.
    RESULT Sound::setMode(MODE mode) const
    {
        return With(*this, [&](Kit&, detail::SoundState& s) {
            if ((mode & (FMOD_LOOP_OFF | FMOD_LOOP_NORMAL)) != 0)
                s.mode =
                    (s.mode & ~MODE(FMOD_LOOP_OFF | FMOD_LOOP_NORMAL)) | (mode & (FMOD_LOOP_OFF | FMOD_LOOP_NORMAL));
            if ((mode & (FMOD_2D | FMOD_3D)) != 0)
                s.mode = (s.mode & ~MODE(FMOD_2D | FMOD_3D)) | (mode & (FMOD_2D | FMOD_3D));
            // The stream keeps its own loop flag, apart from the sound's mode, so the two are
            // brought into step here.
            if (s.stream)
                s.stream->loop = (s.mode & FMOD_LOOP_NORMAL) != 0;
            return FMOD_OK;
        });
    }

    RESULT Sound::getMode(MODE* mode) const
    {
        return With(*this, [&](Kit&, detail::SoundState& s) { return Store(mode, s.mode); });
    }

    // Each pointer may be null when the caller does not want that value; getDefaults works the
    // same way.
    RESULT Sound::getFormat(SOUND_TYPE* type, SOUND_FORMAT* format, int* channels, int* bits) const
    {
        return With(*this, [&](Kit&, detail::SoundState& s) {
            if (type != nullptr)
                *type = s.type;
            if (format != nullptr)
                *format = s.format.format;
            if (channels != nullptr)
                *channels = s.format.channels;
            if (bits != nullptr)
                *bits = detail::BitsOf(s.format.format);
            return FMOD_OK;
        });
    }

    RESULT Sound::getDefaults(float* frequency, float* volume, float* pan, int* priority) const
    {
        return With(*this, [&](Kit&, detail::SoundState& s) {
            if (frequency != nullptr)
                *frequency = s.frequency;
            if (volume != nullptr)
                *volume = s.volume;
            if (pan != nullptr)
                *pan = s.pan;
            if (priority != nullptr)
                *priority = s.priority;
            return FMOD_OK;
        });
    }

    // A bad frequency or priority fails before the handle is looked up and changes nothing, while
    // volume and pan are pulled into range instead: a volume of 1.5 is stored as 1.
    RESULT Sound::setDefaults(float frequency, float volume, float pan, int priority) const
    {
        if (frequency <= 0 || priority < 0 || priority > 256)
            return FMOD_ERR_INVALID_PARAM;
        return With(*this, [&](Kit&, detail::SoundState& s) {
            s.frequency = frequency;
            s.volume = std::clamp(volume, 0.0F, 1.0F);
            s.pan = std::clamp(pan, -1.0F, 1.0F);
            s.priority = priority;
            return FMOD_OK;
        });
    }

    // A stream of unknown length has 0 frames and so reports 0 in each supported unit.
    RESULT Sound::getLength(unsigned int* length, TIMEUNIT unit) const
    {
        return With(*this, [&](Kit&, detail::SoundState& s) {
            switch (unit)
            {
            case FMOD_TIMEUNIT_MS:
                // Computed in double so that the product keeps its fraction until the final cast:
                // 66150 frames at 44100 Hz give 1500 ms. The floor of 1 on the rate avoids
                // dividing by zero.
                return Store(length, unsigned(double(s.frames) * 1000.0 / std::max(s.format.rate, 1)));
            case FMOD_TIMEUNIT_PCM: return Store(length, unsigned(s.frames));
            // Both byte units count bytes in the sound's own PCM format, not the size of an
            // encoded file.
            case FMOD_TIMEUNIT_PCMBYTES:
            case FMOD_TIMEUNIT_RAWBYTES: return Store(length, unsigned(s.frames * unsigned(s.format.BytesPerFrame())));
            default: return FMOD_ERR_INVALID_PARAM;
            }
        });
    }

    // Gives direct pointers into the sample's bytes, treating them as a ring: what runs past the
    // end continues at the start. With 100 bytes, offset 80 and length 50, the first part is 20
    // bytes at 80 and the second 30 bytes at 0. Streams have no such bytes and are refused.
    RESULT Sound::lock(unsigned int offset, unsigned int length, void** ptr1, void** ptr2, unsigned int* len1,
                       unsigned int* len2) const
    {
        return With(*this, [&](Kit&, detail::SoundState& s) {
            if (ptr1 == nullptr || ptr2 == nullptr || len1 == nullptr || len2 == nullptr)
                return FMOD_ERR_INVALID_PARAM;
            if (s.IsStream() || s.bytes.empty() || offset >= s.bytes.size())
                return FMOD_ERR_INVALID_PARAM;
            size_t size = s.bytes.size();
            // Limiting the length to the whole size keeps the wrapped part from reaching back into
            // the first one.
            length = unsigned(std::min<size_t>(length, size));
            *ptr1 = s.bytes.data() + offset;
            *len1 = unsigned(std::min<size_t>(length, size - offset));
            *len2 = length - *len1;
            *ptr2 = *len2 != 0 ? s.bytes.data() : nullptr;
            // Counts open locks only; the kit lock itself is released on return, so the caller
            // uses the pointers without holding it.
            ++s.locked;
            return FMOD_OK;
        });
    }

    // The pointers and lengths are ignored, since the caller wrote straight into the sample. Each
    // call takes back one lock; the test for zero keeps the unsigned count from wrapping.
    RESULT Sound::unlock(void*, void*, unsigned int, unsigned int) const
    {
        return With(*this, [&](Kit&, detail::SoundState& s) {
            if (s.locked == 0)
                return FMOD_ERR_INVALID_PARAM;
            --s.locked;
            return FMOD_OK;
        });
    }

    // Adds up reserved capacity rather than used size. For a stream that covers the float ring and
    // the scratch bytes, but not what its decoder holds.
    RESULT Sound::getMemoryInfo(unsigned int* memoryused) const
    {
        return With(*this, [&](Kit&, detail::SoundState& s) {
            size_t bytes = sizeof(s) + s.bytes.capacity();
            if (s.stream)
                bytes += s.stream->ring.capacity() * sizeof(float) + s.stream->scratch.capacity();
            return Store(memoryused, unsigned(bytes));
        });
    }

    // The pointer is only stored and handed back; the kit does not take ownership of it here.
    RESULT Sound::setUserData(void* userdata) const
    {
        return With(*this, [&](Kit&, detail::SoundState& s) {
            s.userdata = userdata;
            return FMOD_OK;
        });
    }

    RESULT Sound::getUserData(void** userdata) const
    {
        return With(*this, [&](Kit&, detail::SoundState& s) { return Store(userdata, s.userdata); });
    }

    // Channel.

    RESULT Channel::stop() const
    {
        return With(*this, [&](Kit& kit, detail::ChannelState& c) {
            kit.EndChannel(c);
            return FMOD_OK;
        });
    }

    RESULT Channel::setPaused(bool paused) const
    {
        return With(*this, [&](Kit&, detail::ChannelState& c) {
            c.paused = paused;
            return FMOD_OK;
        });
    }

    RESULT Channel::getPaused(bool* paused) const
    {
        return With(*this, [&](Kit&, detail::ChannelState& c) { return Store(paused, c.paused); });
    }

    // When the handle no longer resolves, the flag is left unwritten, so a caller must look at the
    // result before reading it. The same holds for the other getters.
    RESULT Channel::isPlaying(bool* playing) const
    {
        return With(*this, [&](Kit&, detail::ChannelState& c) { return Store(playing, c.inUse); });
    }

    RESULT Channel::setVolume(float volume) const
    {
        return With(*this, [&](Kit&, detail::ChannelState& c) {
            // NaN needs its own test because it compares false with both bounds and std::clamp
            // would let it through. Frequency and pan are treated the same way.
            c.volume = std::isnan(volume) ? 0.0F : std::clamp(volume, 0.0F, 1.0F);
            return FMOD_OK;
        });
    }

    RESULT Channel::getVolume(float* volume) const
    {
        return With(*this, [&](Kit&, detail::ChannelState& c) { return Store(volume, c.volume); });
    }

    RESULT Channel::setFrequency(float frequency) const
    {
        return With(*this, [&](Kit&, detail::ChannelState& c) {
            // A negative frequency would play backwards, which the kit does not do.
            c.frequency = std::isnan(frequency) ? 0.0F : std::clamp(frequency, 0.0F, 1.0e6F);
            return FMOD_OK;
        });
    }

    RESULT Channel::getFrequency(float* frequency) const
    {
        return With(*this, [&](Kit&, detail::ChannelState& c) { return Store(frequency, c.frequency); });
    }

    RESULT Channel::setPan(float pan) const
    {
        return With(*this, [&](Kit&, detail::ChannelState& c) {
            c.pan = std::isnan(pan) ? 0.0F : std::clamp(pan, -1.0F, 1.0F);
            return FMOD_OK;
        });
    }

    RESULT Channel::setMute(bool mute) const
    {
        return With(*this, [&](Kit&, detail::ChannelState& c) {
            c.mute = mute;
            return FMOD_OK;
        });
    }

    RESULT Channel::setPriority(int priority) const
    {
        if (priority < 0 || priority > 256)
            return FMOD_ERR_INVALID_PARAM;
        return With(*this, [&](Kit&, detail::ChannelState& c) {
            c.priority = priority;
            return FMOD_OK;
        });
    }

    RESULT Channel::getPriority(int* priority) const
    {
        return With(*this, [&](Kit&, detail::ChannelState& c) { return Store(priority, c.priority); });
    }

    // Sets the mixer clock value at which the channel is to start. Once the channel has started,
    // the call changes nothing and still answers FMOD_OK.
    RESULT Channel::setDelay(DELAYTYPE type, unsigned int hi, unsigned int lo) const
    {
        if (type != FMOD_DELAYTYPE_DSPCLOCK_START)
            return FMOD_ERR_INVALID_PARAM;
        return With(*this, [&](Kit&, detail::ChannelState& c) {
            if (!c.started)
            {
                c.hasDelay = true;
                // The high half is widened before the shift, as shifting a 32-bit value by 32 is
                // undefined. With hi 1 and lo 5 the clock is 4294967301.
                c.startClock = (uint64_t(hi) << 32) | lo;
            }
            return FMOD_OK;
        });
    }

    RESULT Channel::setPosition(unsigned int position, TIMEUNIT unit) const
    {
        return With(*this, [&](Kit& kit, detail::ChannelState& c) {
            // A channel playing a DSP unit has no sound behind it, so there is nothing to seek in.
            // getPosition answers 0 for such a channel instead of failing.
            detail::SoundState* sound = kit.sounds.Get(c.sound);
            if (sound == nullptr)
                return FMOD_ERR_INVALID_PARAM;
            // Any unit other than milliseconds or PCM frames is taken as bytes, and the integer
            // division rounds down to a whole frame. At 44100 Hz, 500 ms is frame 22050; with
            // 4-byte frames, byte 10 falls in frame 2.
            double frame = unit == FMOD_TIMEUNIT_MS    ? double(position) * sound->format.rate / 1000.0
                           : unit == FMOD_TIMEUNIT_PCM ? double(position)
                                                       : double(position / unsigned(sound->format.BytesPerFrame()));
            // The end itself is out of range: a sound of 1000 frames accepts 0 to 999. With an
            // unknown length there is no limit to check against.
            if (sound->frames != 0 && frame >= double(sound->frames))
                return FMOD_ERR_INVALID_PARAM;
            c.position = frame;
            if (sound->stream)
            {
                // The stream mutex is taken while the kit lock is held. Code that needs both must
                // keep this order, or two threads could deadlock.
                std::lock_guard<std::mutex> guard(sound->stream->mutex);
                // The seek is only recorded here, with no call to the decoder.
                sound->stream->seekTarget = uint64_t(frame);
                sound->stream->seekPending = true;
                // Makes the unread count, writeFrame minus readFrame, zero, so frames buffered
                // before the seek are dropped.
                sound->stream->readFrame = sound->stream->writeFrame;
                // Replaces the frame stored above, since a stream's place is kept in the stream;
                // getPosition does not use this field for streams.
                c.position = 0;
            }
            return FMOD_OK;
        });
    }

    RESULT Channel::getPosition(unsigned int* position, TIMEUNIT unit) const
    {
        return With(*this, [&](Kit& kit, detail::ChannelState& c) {
            detail::SoundState* sound = kit.sounds.Get(c.sound);
            if (sound == nullptr)
                return Store(position, 0U);
            double frame = c.position;
            if (sound->stream)
            {
                std::lock_guard<std::mutex> guard(sound->stream->mutex);
                frame = double(sound->stream->readFrame + sound->stream->seekTarget);
                if (sound->frames != 0)
                    frame = std::fmod(frame, double(sound->frames));
            }
            switch (unit)
            {
            case FMOD_TIMEUNIT_MS: return Store(position, unsigned(frame * 1000.0 / std::max(sound->format.rate, 1)));
            case FMOD_TIMEUNIT_PCM: return Store(position, unsigned(frame));
            // The fraction is cut off before multiplying, so the answer lies on a frame boundary:
            // position 2.7 with 4-byte frames gives byte 8. Units not listed are refused here.
            case FMOD_TIMEUNIT_PCMBYTES:
                return Store(position, unsigned(frame) * unsigned(sound->format.BytesPerFrame()));
            default: return FMOD_ERR_INVALID_PARAM;
            }
        });
    }

    RESULT Channel::setChannelGroup(ChannelGroup group) const
    {
        return With(*this, [&](Kit& kit, detail::ChannelState& c) {
            // Ids are unique only within one kit, so the kit is compared first; an id from another
            // kit could otherwise match an unrelated group here. A default-made handle has no kit
            // and fails this test too.
            if (Kit::KitOf(group).get() != &kit || kit.groups.Get(Kit::IdOf(group)) == nullptr)
                return FMOD_ERR_INVALID_HANDLE;
            c.group = Kit::IdOf(group);
            return FMOD_OK;
        });
    }

    RESULT Channel::getChannelGroup(ChannelGroup* group) const
    {
        return With(*this, [&](Kit& kit, detail::ChannelState& c) {
            // Falls back to the master group when the stored id no longer resolves, so the caller
            // gets a usable parent.
            return Store(group, Kit::Make<ChannelGroup>(&kit, kit.groups.Get(c.group) ? c.group : kit.master));
        });
    }

    // Follows the same pair rule as Sound::setMode but changes this channel alone; the sound's
    // mode and its stream's loop flag stay as they are.
    RESULT Channel::setMode(MODE mode) const
    {
        return With(*this, [&](Kit&, detail::ChannelState& c) {
            if ((mode & (FMOD_LOOP_OFF | FMOD_LOOP_NORMAL)) != 0)
                c.mode =
                    (c.mode & ~MODE(FMOD_LOOP_OFF | FMOD_LOOP_NORMAL)) | (mode & (FMOD_LOOP_OFF | FMOD_LOOP_NORMAL));
            if ((mode & (FMOD_2D | FMOD_3D)) != 0)
                c.mode = (c.mode & ~MODE(FMOD_2D | FMOD_3D)) | (mode & (FMOD_2D | FMOD_3D));
            return FMOD_OK;
        });
    }

    // A null pointer leaves the stored vector as it was, so position and velocity can be set
    // separately.
    RESULT Channel::set3DAttributes(const VECTOR* position, const VECTOR* velocity) const
    {
        return With(*this, [&](Kit&, detail::ChannelState& c) {
            if (position != nullptr)
                c.position3D = *position;
            if (velocity != nullptr)
                c.velocity = *velocity;
            return FMOD_OK;
        });
    }

    RESULT Channel::get3DAttributes(VECTOR* position, VECTOR* velocity) const
    {
        return With(*this, [&](Kit&, detail::ChannelState& c) {
            if (position != nullptr)
                *position = c.position3D;
            if (velocity != nullptr)
                *velocity = c.velocity;
            return FMOD_OK;
        });
    }

    RESULT Channel::set3DMinMaxDistance(float minDistance, float maxDistance) const
    {
        // The tests are written as negated comparisons so that NaN, which compares false, is
        // refused. Equal distances are allowed.
        if (!(minDistance >= 0) || !(maxDistance >= minDistance))
            return FMOD_ERR_INVALID_PARAM;
        return With(*this, [&](Kit&, detail::ChannelState& c) {
            c.minDistance = minDistance;
            c.maxDistance = maxDistance;
            return FMOD_OK;
        });
    }

    RESULT Channel::set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume) const
    {
        // Requires 0 ≤ inside ≤ outside ≤ 360, and NaN in either angle fails. Spread, pan level
        // and Doppler level below use the same form of test.
        if (!(insideAngle >= 0 && insideAngle <= outsideAngle && outsideAngle <= 360))
            return FMOD_ERR_INVALID_PARAM;
        return With(*this, [&](Kit&, detail::ChannelState& c) {
            c.coneInside = insideAngle;
            c.coneOutside = outsideAngle;
            c.coneOutsideVolume = std::clamp(outsideVolume, 0.0F, 1.0F);
            return FMOD_OK;
        });
    }

    RESULT Channel::set3DConeOrientation(const VECTOR* orientation) const
    {
        if (orientation == nullptr)
            return FMOD_ERR_INVALID_PARAM;
        return With(*this, [&](Kit&, detail::ChannelState& c) {
            c.coneOrientation = *orientation;
            return FMOD_OK;
        });
    }

    RESULT Channel::set3DSpread(float degrees) const
    {
        if (!(degrees >= 0 && degrees <= 360))
            return FMOD_ERR_INVALID_PARAM;
        return With(*this, [&](Kit&, detail::ChannelState& c) {
            c.spread = degrees;
            return FMOD_OK;
        });
    }

    RESULT Channel::set3DPanLevel(float level) const
    {
        if (!(level >= 0 && level <= 1))
            return FMOD_ERR_INVALID_PARAM;
        return With(*this, [&](Kit&, detail::ChannelState& c) {
            c.panLevel = level;
            return FMOD_OK;
        });
    }

    RESULT Channel::set3DDopplerLevel(float level) const
    {
        if (!(level >= 0 && level <= 5))
            return FMOD_ERR_INVALID_PARAM;
        return With(*this, [&](Kit&, detail::ChannelState& c) {
            c.dopplerLevel = level;
            return FMOD_OK;
        });
    }

    RESULT Channel::getSpectrum(float* spectrum, int numvalues, int channeloffset, DSP_FFT_WINDOW window) const
    {
        return With(*this, [&](Kit&, detail::ChannelState& c) {
            return SpectrumOf(c.history, spectrum, numvalues, channeloffset, window);
        });
    }

    RESULT Channel::getWaveData(float* wave, int numvalues, int channeloffset) const
    {
        return With(*this,
                    [&](Kit&, detail::ChannelState& c) { return WaveOf(c.history, wave, numvalues, channeloffset); });
    }

    RESULT Channel::setUserData(void* userdata) const
    {
        return With(*this, [&](Kit&, detail::ChannelState& c) {
            c.userdata = userdata;
            return FMOD_OK;
        });
    }

    RESULT Channel::getUserData(void** userdata) const
    {
        return With(*this, [&](Kit&, detail::ChannelState& c) { return Store(userdata, c.userdata); });
    }

    // Channel group.

    RESULT ChannelGroup::release() const
    {
        return With(*this, [&](Kit& kit, detail::GroupState& g) {
            // The master group has to stay, as getChannelGroup falls back on it.
            if (m_Id == kit.master)
                return FMOD_ERR_INVALID_PARAM;
            // What hung under the group goes to the group's parent.
            uint64_t parent = g.parent;
            for (auto& channel : kit.channels)
                if (channel.inUse && channel.group == m_Id)
                    channel.group = parent;
            kit.groups.ForEach([&](uint64_t, detail::GroupState& other) {
                if (other.parent == m_Id)
                    other.parent = parent;
            });
            // Only the units' side is cleared, because the list goes away with the group. Calling
            // Detach here would erase from the list while it is being walked. The units live on
            // and can join another group.
            for (uint64_t dsp : g.dsps)
                if (detail::DspState* state = kit.dsps.Get(dsp))
                    state->group = 0;
            kit.groups.Remove(m_Id);
            return FMOD_OK;
        });
    }

    RESULT ChannelGroup::setVolume(float volume) const
    {
        return With(*this, [&](Kit&, detail::GroupState& g) {
            // There is no upper limit, unlike a channel's volume, so a group can amplify: 2 stays
            // 2.
            g.volume = std::isnan(volume) ? 0.0F : std::max(volume, 0.0F);
            return FMOD_OK;
        });
    }

    RESULT ChannelGroup::getVolume(float* volume) const
    {
        return With(*this, [&](Kit&, detail::GroupState& g) { return Store(volume, g.volume); });
    }

    // Moves the child from wherever it was: the tree is held only in each group's parent field, so
    // one assignment is enough.
    RESULT ChannelGroup::addGroup(ChannelGroup group) const
    {
        return With(*this, [&](Kit& kit, detail::GroupState&) {
            detail::GroupState* child = Kit::KitOf(group).get() == &kit ? kit.groups.Get(Kit::IdOf(group)) : nullptr;
            if (child == nullptr)
                return FMOD_ERR_INVALID_HANDLE;
            // Keeps the groups a tree. The master stays at the top, and a group cannot go under
            // itself or one of its own descendants.
            if (Kit::IdOf(group) == kit.master || IsAncestor(kit, Kit::IdOf(group), m_Id))
                return FMOD_ERR_INVALID_PARAM;
            child->parent = m_Id;
            return FMOD_OK;
        });
    }

    RESULT ChannelGroup::getParentGroup(ChannelGroup* group) const
    {
        return With(*this, [&](Kit& kit, detail::GroupState& g) {
            return Store(group, Kit::Make<ChannelGroup>(&kit, g.parent));
        });
    }

    // Detaching first keeps a unit in at most one chain and never twice in the same one. Adding a
    // again to the chain a, b gives b, a, so the call also moves a unit to the output end.
    RESULT ChannelGroup::addDSP(DSP dsp) const
    {
        return With(*this, [&](Kit& kit, detail::GroupState& g) {
            detail::DspState* unit = Kit::KitOf(dsp).get() == &kit ? kit.dsps.Get(Kit::IdOf(dsp)) : nullptr;
            if (unit == nullptr)
                return FMOD_ERR_INVALID_HANDLE;
            Detach(kit, *unit, Kit::IdOf(dsp));
            g.dsps.push_back(Kit::IdOf(dsp));
            unit->group = m_Id;
            return FMOD_OK;
        });
    }

    RESULT ChannelGroup::getSpectrum(float* spectrum, int numvalues, int channeloffset, DSP_FFT_WINDOW window) const
    {
        return With(*this, [&](Kit&, detail::GroupState& g) {
            return SpectrumOf(g.history, spectrum, numvalues, channeloffset, window);
        });
    }

    RESULT ChannelGroup::getWaveData(float* wave, int numvalues, int channeloffset) const
    {
        return With(*this,
                    [&](Kit&, detail::GroupState& g) { return WaveOf(g.history, wave, numvalues, channeloffset); });
    }

    // DSP unit.

    RESULT DSP::release() const
    {
        return With(*this, [&](Kit& kit, detail::DspState& d) {
            Detach(kit, d, m_Id);
            // A unit can also be the signal source of a channel. That channel is ended while the
            // unit still exists, because it refers to the unit by id.
            if (detail::ChannelState* channel = kit.GetChannel(d.channel))
                kit.EndChannel(*channel);
            kit.dsps.Remove(m_Id);
            return FMOD_OK;
        });
    }

    // Takes the unit out of its group's chain only. It keeps its parameters and its handle stays
    // valid, so addDSP can place it again; a channel it plays on is not touched.
    RESULT DSP::remove() const
    {
        return With(*this, [&](Kit& kit, detail::DspState& d) {
            Detach(kit, d, m_Id);
            return FMOD_OK;
        });
    }

    RESULT DSP::setParameter(int index, float value) const
    {
        return With(*this, [&](Kit&, detail::DspState& d) {
            // Refuses NaN rather than replacing it, so the old value stays. parameterCount must
            // never exceed kMaxParameters, the size of the array this check protects.
            if (index < 0 || index >= d.parameterCount || std::isnan(value))
                return FMOD_ERR_INVALID_PARAM;
            d.parameters[index] = value;
            return FMOD_OK;
        });
    }

    RESULT DSP::getParameter(int index, float* value) const
    {
        return With(*this, [&](Kit&, detail::DspState& d) {
            if (index < 0 || index >= d.parameterCount)
                return FMOD_ERR_INVALID_PARAM;
            return Store(value, d.parameters[index]);
        });
    }

    RESULT DSP::setBypass(bool bypass) const
    {
        return With(*this, [&](Kit&, detail::DspState& d) {
            d.bypass = bypass;
            return FMOD_OK;
        });
    }

    RESULT DSP::getBypass(bool* bypass) const
    {
        return With(*this, [&](Kit&, detail::DspState& d) { return Store(bypass, d.bypass); });
    }

    RESULT DSP::setUserData(void* userdata) const
    {
        return With(*this, [&](Kit&, detail::DspState& d) {
            d.userdata = userdata;
            return FMOD_OK;
        });
    }

    RESULT DSP::getUserData(void** userdata) const
    {
        return With(*this, [&](Kit&, detail::DspState& d) { return Store(userdata, d.userdata); });
    }

    // Reverb.

    RESULT Reverb::release() const
    {
        return With(*this, [&](Kit& kit, detail::ReverbState&) {
            kit.reverbs.Remove(m_Id);
            return FMOD_OK;
        });
    }

    // Also marks the zone as placed, even when position is null; the stored position, the origin
    // at first, is then kept.
    RESULT Reverb::set3DAttributes(const VECTOR* position, float minDistance, float maxDistance) const
    {
        if (!(minDistance >= 0) || !(maxDistance >= minDistance))
            return FMOD_ERR_INVALID_PARAM;
        return With(*this, [&](Kit&, detail::ReverbState& r) {
            if (position != nullptr)
                r.position = *position;
            r.minDistance = minDistance;
            r.maxDistance = maxDistance;
            r.placed = true;
            return FMOD_OK;
        });
    }

    RESULT Reverb::setProperties(const REVERB_PROPERTIES* properties) const
    {
        if (properties == nullptr)
            return FMOD_ERR_INVALID_PARAM;
        return With(*this, [&](Kit&, detail::ReverbState& r) {
            // Copies the whole structure, so the caller's may go away after the call.
            r.properties = *properties;
            return FMOD_OK;
        });
    }

    RESULT Reverb::getProperties(REVERB_PROPERTIES* properties) const
    {
        return With(*this, [&](Kit&, detail::ReverbState& r) { return Store(properties, r.properties); });
    }

    RESULT Reverb::setActive(bool active) const
    {
        return With(*this, [&](Kit&, detail::ReverbState& r) {
            r.active = active;
            return FMOD_OK;
        });
    }
}
