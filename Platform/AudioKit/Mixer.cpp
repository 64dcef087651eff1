/*
 * Turns playing voices into stereo blocks. MixBlock starts at the master group; MixGroup sums a
 * group's voices and children in a buffer kept for its depth, applies effects and volume, and adds
 * the result to the parent. RenderChannel makes one voice, either from a generator's callback or
 * through FetchSource, which reads memory or the ring that Stream::Fill keeps supplied. 3D voices
 * also feed a send buffer, from which ApplyReverbZones adds reverb at the end. Scratch buffers are
 * shared between these steps, so only one block can be mixed at a time. Where both are needed, the
 * kit lock is taken before a stream's mutex.
 */
#include "Platform/AudioKit/KitState.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

// The software mixer: one block of the output per call, under the kit lock.
namespace FMOD::detail
{
    namespace
    {
        const int kMaxGroupDepth = 32;
        const float kSpeedOfSound = 340.0F;

        VECTOR Sub(const VECTOR& a, const VECTOR& b) { return { a.x - b.x, a.y - b.y, a.z - b.z }; }
        float Dot(const VECTOR& a, const VECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
        float Length(const VECTOR& a) { return std::sqrt(Dot(a, a)); }
        VECTOR Cross(const VECTOR& a, const VECTOR& b)
        {
            return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
        }
        VECTOR Scale(const VECTOR& a, float s) { return { a.x * s, a.y * s, a.z * s }; }

        // Up to two bus channels from a frame of any width: even source channels left, odd right.
        void Downmix(const float* frames, size_t count, int channels, float* destination)
        {
            for (size_t i = 0; i < count; ++i)
            {
                float left = 0, right = 0;
                for (int c = 0; c < channels; ++c)
                    (c % 2 == 0 ? left : right) += frames[i * size_t(channels) + size_t(c)];
                // An odd width has one more left channel than right: 5 channels give pairs = 2, so
                // the left sum is divided by 3 and the right by 2.
                int pairs = channels / 2;
                destination[i * 2] = left / float(channels - pairs);
                destination[i * 2 + 1] = right / float(std::max(pairs, 1));
            }
        }

        struct Placement
        {
            float gain = 1, pan = 0, pitch = 1;
            bool is3D = false;
        };
    }

    void History::Push(const float* frames, unsigned int count)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            samples[position * 2] = frames[i * 2];
            samples[position * 2 + 1] = frames[i * 2 + 1];
            position = (position + 1) % kFrames;
        }
    }

    void History::Copy(float* destination, int count, int channel) const
    {
        // position is the next slot to write, so the newest count frames end just before it: in a
        // ring of 8 with position 3, four frames are slots 7, 0, 1, 2. Needs count <= kFrames, or
        // the unsigned difference can wrap.
        size_t start = (position + kFrames - size_t(count)) % kFrames;
        for (int i = 0; i < count; ++i)
            destination[i] = samples[((start + size_t(i)) % kFrames) * 2 + size_t(channel)];
    }

    // Frees a slot for reuse. channel must be an element of channels, since its index is worked
    // out from its address.
    void Kit::EndChannel(ChannelState& channel)
    {
        // Compared while ChannelId still gives this playback's id, before the generation changes
        // below. A sound that already names another playback keeps it.
        if (SoundState* sound = sounds.Get(channel.sound))
            if (sound->streamChannel == ChannelId(size_t(&channel - channels.data())))
                sound->streamChannel = 0;
        if (DspState* dsp = dsps.Get(channel.generator))
            dsp->channel = 0;
        // The new generation makes handles to the ended playback fail in GetChannel. It wraps to
        // 1, not 0, so that slot 0 can't get the id 0, which means no channel.
        uint32_t generation = channel.generation == 0xFFFFFFFFU ? 1 : channel.generation + 1;
        channel = ChannelState();
        channel.generation = generation;
    }

    // Claims a slot for a sound or a generator; the sound wins if both are given. Nothing is
    // rendered until a later block reaches the voice.
    RESULT Kit::StartChannel(Sound soundHandle, DSP generatorHandle, bool paused, Channel* result)
    {
        SoundState* sound = sounds.Get(IdOf(soundHandle));
        DspState* generator = dsps.Get(IdOf(generatorHandle));
        if (result == nullptr || (sound == nullptr && generator == nullptr))
            return FMOD_ERR_INVALID_HANDLE;
        if (!initialized)
            return FMOD_ERR_UNINITIALIZED;
        *result = Channel();
        // A stream has one read position: a new playback ends the old one.
        if (sound != nullptr && sound->IsStream())
        {
            if (ChannelState* old = GetChannel(sound->streamChannel))
                EndChannel(*old);
            std::lock_guard<std::mutex> guard(sound->stream->mutex);
            // Only a request: Fill carries it out on its next run and drops what was buffered. The
            // mutex is needed because Fill may be running on the stream thread.
            sound->stream->seekTarget = 0;
            sound->stream->seekPending = true;
        }
        int priority = sound != nullptr ? sound->priority : 128;
        size_t chosen = channels.size();
        for (size_t i = 0; i < channels.size() && chosen == channels.size(); ++i)
            if (!channels[i].inUse)
                chosen = i;
        // Steal the least important voice that is not more important than the new one; the
        // quietest among equals.
        for (size_t i = 0; i < channels.size() && chosen == channels.size(); ++i)
        {
            const ChannelState& candidate = channels[i];
            // A larger number is less important. For a new voice of 128 and slots of 100, 128 and
            // 200, the first is passed over, the scan starts at the second, and the third is
            // stolen.
            if (candidate.priority < priority)
                continue;
            size_t worst = i;
            for (size_t j = i + 1; j < channels.size(); ++j)
            {
                const ChannelState& other = channels[j];
                if (other.priority > channels[worst].priority ||
                    (other.priority == channels[worst].priority && other.audibility < channels[worst].audibility))
                    worst = j;
            }
            chosen = worst;
        }
        if (chosen == channels.size())
            return FMOD_ERR_CHANNEL_ALLOC;
        ChannelState& channel = channels[chosen];
        // A stolen voice is ended first, so that its sound or generator lets go of the slot and
        // its old handles go stale.
        if (channel.inUse)
            EndChannel(channel);
        channel.inUse = true;
        channel.paused = paused;
        channel.group = master;
        channel.startOrder = ++startCounter;
        if (sound != nullptr)
        {
            channel.sound = IdOf(soundHandle);
            channel.mode = sound->mode;
            channel.frequency = sound->frequency;
            channel.volume = sound->volume;
            channel.pan = sound->pan;
            channel.priority = sound->priority;
            if (sound->IsStream())
                sound->streamChannel = ChannelId(chosen);
        }
        else
        {
            channel.generator = IdOf(generatorHandle);
            channel.frequency = float(sampleRate);
            channel.mode = FMOD_2D;
            // A generator that becomes a voice leaves the chain it was in, or its callback would
            // run both as an effect and as a source.
            if (GroupState* group = groups.Get(generator->group))
                std::erase(group->dsps, IdOf(generatorHandle));
            generator->group = 0;
            generator->channel = ChannelId(chosen);
        }
        *result = Make<Channel>(this, ChannelId(chosen));
        return FMOD_OK;
    }

    // Resolves an id: the low 32 bits are the slot and the high 32 its generation, so generation 2
    // of slot 3 is 0x200000003. Gives null for 0, a slot out of range, and an ended or replaced
    // playback.
    ChannelState* Kit::GetChannel(uint64_t id)
    {
        size_t index = uint32_t(id);
        if (id == 0 || index >= channels.size() || channels[index].generation != uint32_t(id >> 32) ||
            !channels[index].inUse)
            return nullptr;
        return &channels[index];
    }

    void Kit::MixBlock(float* output)
    {
        unsigned int frames = blockLength;
        // Without the stream thread the streams are topped up here, before any voice of this block
        // reads from them.
        if (!streamThread.joinable())
            FillStreams();
        size_t samples = size_t(frames) * kBusChannels;
        channelScratch.resize(samples);
        reverbSend.assign(samples, 0.0F);
        mixScratch.resize(samples);
        // Grown to full depth beforehand, because MixGroup holds references and pointers into this
        // list and must not resize it.
        if (groupBuffers.size() < kMaxGroupDepth)
            groupBuffers.resize(kMaxGroupDepth);
        std::fill(output, output + samples, 0.0F);
        MixGroup(master, output, frames, 0);
        ApplyReverbZones(output, frames);
        RecordBlock(frames);
        // Last, because RenderChannel takes clock as the time of the block's first frame when it
        // places a delayed start.
        clock += frames;
    }

    // Mixes a group and those below it, and adds the result to destination. Siblings can share the
    // buffer of their depth, because each has added its samples to the parent before the next
    // begins.
    void Kit::MixGroup(uint64_t id, float* destination, unsigned int frames, int depth)
    {
        GroupState* group = groups.Get(id);
        if (group == nullptr || depth >= kMaxGroupDepth)
            return;
        std::vector<float>& buffer = groupBuffers[size_t(depth)];
        buffer.assign(size_t(frames) * kBusChannels, 0.0F);
        for (size_t i = 0; i < channels.size(); ++i)
            if (channels[i].inUse && channels[i].group == id)
                RenderChannel(i, buffer.data(), frames);
        // Collected before any child is mixed, since a callback run by a child may change the
        // groups during the walk.
        std::vector<uint64_t> children;
        groups.ForEach([&](uint64_t child, GroupState& state) {
            if (state.parent == id)
                children.push_back(child);
        });
        for (uint64_t child : children)
            MixGroup(child, groupBuffers[size_t(depth)].data(), frames, depth + 1);
        // Re-read: a callback of a child's chain may have released groups.
        group = groups.Get(id);
        // A group released meanwhile adds nothing, so what was mixed for it in this block is
        // dropped.
        if (group == nullptr)
            return;
        float* samples = groupBuffers[size_t(depth)].data();
        ApplyChain(*group, samples, frames);
        for (size_t i = 0; i < size_t(frames) * kBusChannels; ++i)
            samples[i] *= group->volume;
        // Stored after the effects and the volume, so the history holds the group as its parent
        // receives it.
        if (group->history)
            group->history->Push(samples, frames);
        for (size_t i = 0; i < size_t(frames) * kBusChannels; ++i)
            destination[i] += samples[i];
    }

    void Kit::ApplyChain(GroupState& group, float* samples, unsigned int frames)
    {
        size_t count = size_t(frames) * kBusChannels;
        // A copy, because a callback may change the list while it is walked. Each id is looked up
        // again, so an effect released midway is skipped.
        std::vector<uint64_t> chain = group.dsps;
        for (uint64_t id : chain)
        {
            DspState* dsp = dsps.Get(id);
            if (dsp == nullptr || dsp->bypass)
                continue;
            if (dsp->effect)
                dsp->effect->Process(samples, frames, sampleRate, dsp->parameters);
            else if (dsp->read != nullptr)
            {
                // A callback that writes nothing leaves silence, never the last block.
                mixScratch.assign(samples, samples + count);
                std::fill(samples, samples + count, 0.0F);
                DSP_STATE state = { Make<DSP>(this, id), dsp->userdata };
                dsp->read(&state, mixScratch.data(), samples, frames, kBusChannels, kBusChannels);
            }
        }
    }

    // Writes the source frames needed for the coming output to frameData and moves
    // channel.position on. step is source frames per output frame; channelCount receives the width
    // written. False means that there was nothing to read.
    bool Kit::FetchSource(ChannelState& channel, SoundState* sound, double step, unsigned int frames, float* frameData,
                          int& channelCount, bool& ended)
    {
        double frac = channel.position - std::floor(channel.position);
        // The last output frame lies at frac + step * (frames - 1), and interpolation also needs
        // the frame after it: frac 0.5, step 1.5 and 4 frames reach position 5, so frames 0 to 6
        // are needed, 7 in all.
        size_t need = size_t(std::floor(frac + step * (frames - 1))) + 2;
        int sourceChannels = sound->format.channels;
        channelCount = std::min(sourceChannels, kBusChannels);
        sourceScratch.resize(need * size_t(std::max(sourceChannels, 1)));
        if (sound->IsStream())
        {
            Stream& stream = *sound->stream;
            std::lock_guard<std::mutex> guard(stream.mutex);
            channelCount = std::min(stream.channels, kBusChannels);
            size_t got = stream.Peek(frameData, need);
            // What the ring lacks becomes silence, so the caller can interpolate over all need
            // frames.
            std::fill(frameData + got * size_t(channelCount), frameData + need * size_t(channelCount), 0.0F);
            // Fewer frames are taken than peeked, as the next block reads the last ones again: in
            // the case of frac 0.5, step 1.5 and 4 frames, 7 are peeked, 6 taken, and 0.5 stays as
            // the fraction.
            size_t taken = std::min(got, size_t(std::floor(frac + step * frames)));
            stream.Take(taken);
            // After an underrun the lost time is dropped rather than owed.
            double rest = frac + step * frames - double(taken);
            channel.position = double(stream.readFrame) + (rest - std::floor(rest));
            ended = stream.endOfData && stream.readFrame == stream.writeFrame;
            return true;
        }
        if (sound->frames == 0 || sound->bytes.empty())
        {
            ended = true;
            return false;
        }
        bool loop = (channel.mode & FMOD_LOOP_NORMAL) != 0;
        size_t frameBytes = size_t(sound->format.BytesPerFrame());
        uint64_t start = uint64_t(std::floor(channel.position));
        size_t done = 0;
        // Copies in runs that stop at the end of the sound. A looping sound of 3 frames, entered
        // at frame 2 with need 7, takes runs of 1, 3 and 3, so interpolation crosses the seam into
        // frame 0.
        while (done < need)
        {
            uint64_t index = start + done;
            if (loop)
                index %= sound->frames;
            if (index >= sound->frames)
            {
                std::fill(sourceScratch.begin() + ptrdiff_t(done * size_t(sourceChannels)), sourceScratch.end(), 0.0F);
                break;
            }
            size_t run = size_t(std::min<uint64_t>(need - done, sound->frames - index));
            ConvertToFloat(sound->bytes.data() + index * frameBytes, sound->format.format, run * size_t(sourceChannels),
                           sourceScratch.data() + done * size_t(sourceChannels));
            done += run;
        }
        if (sourceChannels <= kBusChannels)
            std::copy(sourceScratch.begin(), sourceScratch.begin() + ptrdiff_t(need * size_t(sourceChannels)),
                      frameData);
        else
            Downmix(sourceScratch.data(), need, sourceChannels, frameData);
        channel.position += step * frames;
        if (loop)
            channel.position = std::fmod(channel.position, double(sound->frames));
        ended = !loop && channel.position >= double(sound->frames);
        return true;
    }

    void Kit::RenderChannel(size_t index, float* destination, unsigned int frames)
    {
        ChannelState& channel = channels[index];
        if (channel.paused)
            return;
        unsigned int offset = 0;
        if (!channel.started)
        {
            // A voice not yet due is left unstarted and tested again in the next block. With clock
            // 4096, 1024 frames and startClock 4196, it starts at offset 100 and renders 924
            // frames; a start time already past gives offset 0.
            if (channel.hasDelay && channel.startClock >= clock + frames)
                return;
            offset = channel.hasDelay && channel.startClock > clock ? unsigned(channel.startClock - clock) : 0;
            channel.started = true;
        }
        unsigned int count = frames - offset;
        SoundState* sound = sounds.Get(channel.sound);
        DspState* generator = dsps.Get(channel.generator);
        // The voice holds ids, not pointers, so a source released since the last block is noticed
        // here and ends the voice.
        if (sound == nullptr && generator == nullptr)
        {
            EndChannel(channel);
            return;
        }

        Placement place;
        place.pan = channel.pan;
        if ((channel.mode & FMOD_3D) != 0)
        {
            place.is3D = true;
            VECTOR toSource = Sub(channel.position3D, listenerPosition);
            float distance = Length(toSource);
            VECTOR direction = distance > 0 ? Scale(toSource, 1.0F / distance) : VECTOR { 0, 0, 0 };
            float attenuation;
            if ((channel.mode & FMOD_3D_CUSTOMROLLOFF) != 0 && rolloffCallback != nullptr)
                attenuation = rolloffCallback(Make<Channel>(this, ChannelId(index)), distance);
            else
            {
                // Full gain up to minDistance, no further fall beyond maxDistance. With
                // minDistance 1 and rolloffScale 1, a distance of 4 gives 1 / (1 + 3) = 0.25. The
                // inner max keeps the clamp's bounds in order.
                float d = std::clamp(distance, channel.minDistance, std::max(channel.minDistance, channel.maxDistance));
                attenuation = channel.minDistance /
                              std::max(channel.minDistance + rolloffScale * (d - channel.minDistance), 1e-6F);
            }
            float cone = 1;
            if (channel.coneInside < 360 || channel.coneOutside < 360)
            {
                float orientationLength = Length(channel.coneOrientation);
                // direction points from listener to source, so the minus turns it round to compare
                // with the way the source faces. Without a direction the listener counts as
                // straight in front.
                float cosAngle = distance > 0 && orientationLength > 0
                                     ? -Dot(direction, channel.coneOrientation) / orientationLength
                                     : 1.0F;
                // The cone angles measure the whole width of the cone, hence 360 and not 180: a
                // listener 45 degrees off the axis gives 90. The clamp keeps rounding past 1 from
                // turning acos into NaN.
                float angle = std::acos(std::clamp(cosAngle, -1.0F, 1.0F)) * 360.0F / float(std::numbers::pi);
                // Between the two angles the volume moves linearly: for 90, 180 and an outside
                // volume of 0.2, an angle of 135 gives 1 - 0.8 * 45 / 90 = 0.6.
                if (angle > channel.coneOutside)
                    cone = channel.coneOutsideVolume;
                else if (angle > channel.coneInside)
                    cone = 1 + (channel.coneOutsideVolume - 1) * (angle - channel.coneInside) /
                                   std::max(channel.coneOutside - channel.coneInside, 1e-6F);
            }
            place.gain = attenuation * cone;
            // Up (0, 1, 0) and forward (0, 0, 1) give right (1, 0, 0), so a source on that side
            // pans towards 1. Parallel vectors give no right side, and the pan stays 0.
            VECTOR right = Cross(listenerUp, listenerForward);
            float rightLength = Length(right);
            float pan3D = rightLength > 0 ? Dot(direction, right) / rightLength : 0.0F;
            // A wider spread draws the voice to the centre: 180 halves the pan, 360 removes it.
            pan3D *= 1.0F - std::clamp(channel.spread, 0.0F, 360.0F) / 360.0F;
            float level = std::clamp(channel.panLevel, 0.0F, 1.0F);
            place.pan = channel.pan * (1 - level) + pan3D * level;
            float k = dopplerScale * channel.dopplerLevel;
            if (k > 0 && distance > 0)
            {
                float c = kSpeedOfSound * distanceFactor;
                // Both speeds are taken along the line from listener to source. With c 340 and k
                // 1, a listener closing in at 34 hears a pitch of 374 / 340 = 1.1. The floor of
                // 0.1 * c keeps the divisor positive when a source approaches at the speed of
                // sound or faster.
                float listenerApproach = Dot(listenerVelocity, direction);
                float sourceRecession = Dot(channel.velocity, direction);
                place.pitch =
                    std::clamp((c + k * listenerApproach) / std::max(c + k * sourceRecession, 0.1F * c), 0.1F, 10.0F);
            }
        }
        float gain = channel.mute ? 0.0F : channel.volume * place.gain;
        // StartChannel compares this between voices of equal priority, so muted voices are the
        // first of them to be stolen.
        channel.audibility = gain;
        float pan = std::clamp(place.pan, -1.0F, 1.0F);

        float* rendered = channelScratch.data();
        bool ended = false;
        if (generator != nullptr)
        {
            // Cleared so that a bypassed generator, or a callback that writes nothing, is heard as
            // silence.
            std::fill(rendered, rendered + size_t(count) * kBusChannels, 0.0F);
            mixScratch.assign(size_t(count) * kBusChannels, 0.0F);
            if (!generator->bypass && generator->read != nullptr)
            {
                DSP_STATE state = { Make<DSP>(this, channel.generator), generator->userdata };
                generator->read(&state, mixScratch.data(), rendered, count, kBusChannels, kBusChannels);
            }
            float left = pan <= 0 ? 1.0F : 1.0F - pan;
            float right = pan >= 0 ? 1.0F : 1.0F + pan;
            for (unsigned int i = 0; i < count; ++i)
            {
                rendered[i * 2] *= gain * left;
                rendered[i * 2 + 1] *= gain * right;
            }
        }
        else
        {
            // A 22050 Hz sound at pitch 1 on a 44100 Hz output steps by 0.5. A negative frequency
            // counts as 0, which holds the position.
            double step = double(std::max(channel.frequency, 0.0F)) * place.pitch / double(sampleRate);
            frameScratch.resize((size_t(std::floor(step * count)) + 3) * kBusChannels);
            float* frameData = frameScratch.data();
            int width = 1;
            // Must be read before FetchSource moves channel.position on; that call counts its
            // frames from this same fraction, so frameData[0] belongs to the start.
            double start = channel.position - std::floor(channel.position);
            if (!FetchSource(channel, sound, step, count, frameData, width, ended))
            {
                EndChannel(channel);
                return;
            }
            // Constant-power pan of a mono voice; a stereo voice's pan is a balance.
            float left, right;
            if (width == 1)
            {
                // Pans of -1, 0 and 1 become 0, 45 and 90 degrees. In the centre both sides get
                // about 0.707, whose squares add up to 1.
                float angle = (pan + 1.0F) * float(std::numbers::pi) / 4.0F;
                left = std::cos(angle);
                right = std::sin(angle);
            }
            else
            {
                left = pan <= 0 ? 1.0F : 1.0F - pan;
                right = pan >= 0 ? 1.0F : 1.0F + pan;
            }
            for (unsigned int i = 0; i < count; ++i)
            {
                // Worked out from i instead of summed, so rounding doesn't build up. Position 2.25
                // takes three quarters of frame 2 and one quarter of frame 3.
                double at = start + step * i;
                size_t i0 = size_t(at);
                float f = float(at - double(i0));
                if (width == 1)
                {
                    float v = frameData[i0] + (frameData[i0 + 1] - frameData[i0]) * f;
                    rendered[i * 2] = v * gain * left;
                    rendered[i * 2 + 1] = v * gain * right;
                }
                else
                {
                    const float* a = &frameData[i0 * 2];
                    rendered[i * 2] = (a[0] + (a[2] - a[0]) * f) * gain * left;
                    rendered[i * 2 + 1] = (a[1] + (a[3] - a[1]) * f) * gain * right;
                }
            }
        }
        if (channel.history)
        {
            // A voice that starts inside the block gets silence in front, so each push is a whole
            // block.
            std::vector<float> padded(size_t(frames) * kBusChannels, 0.0F);
            std::copy(rendered, rendered + size_t(count) * kBusChannels,
                      padded.begin() + ptrdiff_t(offset) * kBusChannels);
            channel.history->Push(padded.data(), frames);
        }
        float* out = destination + size_t(offset) * kBusChannels;
        for (size_t i = 0; i < size_t(count) * kBusChannels; ++i)
            out[i] += rendered[i];
        // The send carries the voice's own gain and pan, but not the effects or volume of its
        // group.
        if (place.is3D)
            for (size_t i = 0; i < size_t(count) * kBusChannels; ++i)
                reverbSend[size_t(offset) * kBusChannels + i] += rendered[i];
        // Last, because EndChannel wipes the slot, and the final samples must be mixed and stored
        // first.
        if (ended)
            EndChannel(channel);
    }

    void Kit::ApplyReverbZones(float* output, unsigned int frames)
    {
        // The zone the listener is deepest in decides the properties; its weight the send level.
        const ReverbState* strongest = nullptr;
        float weight = 0;
        reverbs.ForEach([&](uint64_t, const ReverbState& reverb) {
            if (!reverb.active || !reverb.placed)
                return;
            float distance = Length(Sub(listenerPosition, reverb.position));
            // Weight 1 up to minDistance, 0 from maxDistance on, linear between: with 10 and 30, a
            // distance of 15 gives (30 - 15) / 20 = 0.75.
            float w = distance <= reverb.minDistance ? 1.0F
                      : distance >= reverb.maxDistance
                          ? 0.0F
                          : (reverb.maxDistance - distance) / std::max(reverb.maxDistance - reverb.minDistance, 1e-6F);
            if (w > weight)
            {
                weight = w;
                strongest = &reverb;
            }
        });
        if (strongest == nullptr)
            return;
        const REVERB_PROPERTIES& p = strongest->properties;
        ReverbSettings settings;
        settings.dryLevel = -10000;
        settings.room = float(p.Room);
        settings.roomHF = float(p.RoomHF);
        settings.roomLF = float(p.RoomLF);
        settings.decayTime = p.DecayTime;
        settings.decayHFRatio = p.DecayHFRatio;
        settings.reflections = float(p.Reflections);
        settings.reflectionsDelay = p.ReflectionsDelay;
        settings.reverb = float(p.Reverb);
        settings.reverbDelay = p.ReverbDelay;
        settings.diffusion = p.Diffusion;
        settings.density = p.Density;
        settings.hfReference = p.HFReference;
        settings.lfReference = p.LFReference;
        std::vector<float>& wet = mixScratch;
        wet.assign(size_t(frames) * kBusChannels, 0.0F);
        // The weight scales what enters the reverb, not what leaves it, so it doesn't rescale a
        // tail that is already ringing.
        for (size_t i = 0; i < wet.size(); ++i)
            reverbSend[i] *= weight;
        reverb3D.Process(reverbSend.data(), wet.data(), frames, sampleRate, settings);
        for (size_t i = 0; i < wet.size(); ++i)
            output[i] += wet[i];
    }

    // Tops up the ring; the caller holds the stream's mutex. readFrame and writeFrame count up
    // between seeks: their difference is what is buffered, and the remainder by capacity is the
    // slot. With capacity 8, read 5 and write 10, five frames are buffered, three fit, and the
    // next goes to slot 2.
    void Stream::Fill()
    {
        if (seekPending)
        {
            if (decoder)
                decoder->Seek(seekTarget);
            else if (userSetPosition != nullptr)
                userSetPosition(userSound, 0, unsigned(seekTarget), FMOD_TIMEUNIT_PCM);
            readFrame = writeFrame = 0;
            endOfData = false;
            seekPending = false;
        }
        int sourceChannels = decoder ? decoder->format.channels : channels;
        while (!endOfData && writeFrame - readFrame < capacity)
        {
            size_t room = size_t(capacity - (writeFrame - readFrame));
            size_t chunk = std::min<size_t>(room, 4096);
            SOUND_FORMAT format = decoder ? decoder->format.format : userFormat;
            size_t frameBytes = size_t(sourceChannels * BitsOf(format) / 8);
            scratch.resize(chunk * frameBytes);
            size_t got;
            if (decoder)
            {
                got = decoder->Read(scratch.data(), chunk);
                // A looping source starts over at its end and is read once more. If that gives
                // nothing either, the stream ends, so an empty source can't keep this loop running
                // for ever.
                if (got == 0 && loop && !decoder->Stalled() && decoder->Seek(0))
                    got = decoder->Read(scratch.data(), chunk);
            }
            else
            {
                // The callback reports no length, so success counts as a full chunk, and what it
                // left unwritten must be silence.
                std::fill(scratch.begin(), scratch.end(), uint8_t(0));
                got = userRead(userSound, scratch.data(), unsigned(scratch.size())) == FMOD_OK ? chunk : 0;
            }
            if (got == 0)
            {
                // A download still running: the rest is read when it has arrived.
                endOfData = !(decoder && decoder->Stalled());
                break;
            }
            std::vector<float> converted(got * size_t(sourceChannels));
            ConvertToFloat(scratch.data(), format, converted.size(), converted.data());
            std::vector<float> bus(got * size_t(channels));
            if (sourceChannels <= kBusChannels)
                bus = converted;
            else
                Downmix(converted.data(), got, sourceChannels, bus.data());
            for (size_t i = 0; i < got; ++i)
            {
                size_t at = size_t((writeFrame + i) % capacity);
                std::copy(bus.begin() + ptrdiff_t(i * size_t(channels)),
                          bus.begin() + ptrdiff_t((i + 1) * size_t(channels)),
                          ring.begin() + ptrdiff_t(at * size_t(channels)));
            }
            writeFrame += got;
        }
    }

    size_t Stream::Peek(float* destination, size_t frames)
    {
        size_t available = size_t(std::min<uint64_t>(writeFrame - readFrame, frames));
        for (size_t i = 0; i < available; ++i)
        {
            size_t at = size_t((readFrame + i) % capacity);
            std::copy(ring.begin() + ptrdiff_t(at * size_t(channels)),
                      ring.begin() + ptrdiff_t((at + 1) * size_t(channels)), destination + i * size_t(channels));
        }
        return available;
    }

    // Never passes writeFrame, or the unsigned difference of the two would wrap to a huge count.
    void Stream::Take(size_t frames) { readFrame += std::min<uint64_t>(frames, writeFrame - readFrame); }

    void Kit::FillStreams()
    {
        sounds.ForEach([](uint64_t, SoundState& sound) {
            if (sound.IsStream())
            {
                std::lock_guard<std::mutex> guard(sound.stream->mutex);
                sound.stream->Fill();
            }
        });
    }

    void Kit::StartStreamThread()
    {
        streamStop = false;
        streamThread = std::thread([this] {
            while (!streamStop)
            {
                // Shared pointers keep a stream alive if its sound is released while it is decoded
                // without the kit lock.
                std::vector<std::shared_ptr<Stream>> streams;
                {
                    std::lock_guard<std::recursive_mutex> guard(lock);
                    sounds.ForEach([&](uint64_t, SoundState& sound) {
                        if (sound.IsStream())
                            streams.push_back(sound.stream);
                    });
                }
                // Decoding runs outside the mixer lock; each stream guards its own buffer. A user
                // stream's callback may call the kit, so it runs under the mixer lock, taken first.
                for (auto& stream : streams)
                {
                    // StartChannel and FetchSource lock the stream's mutex with the kit lock
                    // already held, so the opposite order here could deadlock.
                    std::unique_lock<std::recursive_mutex> kitGuard(lock, std::defer_lock);
                    if (stream->userRead != nullptr)
                        kitGuard.lock();
                    std::lock_guard<std::mutex> guard(stream->mutex);
                    stream->Fill();
                }
                std::unique_lock<std::mutex> wait(streamWakeMutex);
                streamWake.wait_for(wait, std::chrono::milliseconds(10), [this] { return streamStop.load(); });
            }
        });
    }

    // Waits for the thread to end; after that MixBlock fills the streams itself. The caller must
    // not hold the kit lock, because the thread may be waiting for it and join would then never
    // return.
    void Kit::StopStreamThread()
    {
        if (!streamThread.joinable())
            return;
        {
            // Set under the mutex of the wait, so the stop can't fall between the thread's check
            // and its sleep and go unnoticed.
            std::lock_guard<std::mutex> guard(streamWakeMutex);
            streamStop = true;
        }
        streamWake.notify_all();
        streamThread.join();
    }
}
