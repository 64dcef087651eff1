#include "Platform/AudioKit/KitState.h"
#include <algorithm>
#include <cstring>

namespace FMOD
{
    using detail::Kit;

    namespace
    {
        OUTPUTTYPE s_DefaultOutput = FMOD_OUTPUTTYPE_AUTODETECT;
        std::string s_DefaultWavPath = "ziruz-audio.wav";
        const int kMaxSoftwareChannels = 4093;
        const unsigned int kMaxBlockLength = 16384;

        bool RealTime(OUTPUTTYPE output)
        {
            return output != FMOD_OUTPUTTYPE_NOSOUND_NRT && output != FMOD_OUTPUTTYPE_WAVWRITER_NRT;
        }

        RESULT CreateSample(Kit& kit, const char* nameOrData, MODE mode, CREATESOUNDEXINFO* exinfo,
                            detail::SoundState& sound)
        {
            if ((mode & FMOD_OPENUSER) != 0)
            {
                if (exinfo == nullptr || detail::BitsOf(exinfo->format) == 0 || exinfo->numchannels < 1 ||
                    exinfo->numchannels > 8 || exinfo->defaultfrequency <= 0)
                    return FMOD_ERR_INVALID_PARAM;
                sound.type = FMOD_SOUND_TYPE_USER;
                sound.format = { exinfo->format, exinfo->numchannels, exinfo->defaultfrequency };
                sound.frames = exinfo->length / unsigned(sound.format.BytesPerFrame());
                sound.bytes.assign(size_t(sound.frames) * size_t(sound.format.BytesPerFrame()), 0);
                return FMOD_OK;
            }
            RESULT result;
            auto source = detail::OpenByteSource(nameOrData, mode, exinfo, result);
            if (!source)
                return result;
            auto decoder = detail::OpenDecoder(std::move(source), mode, exinfo, result);
            if (!decoder)
                return result;
            sound.type = decoder->type;
            sound.format = decoder->format;
            size_t frameBytes = size_t(sound.format.BytesPerFrame());
            // Decode in pieces: a length the header claims is only a hint, reserved up to a bound.
            const uint64_t kMaxReserve = 64U << 20;
            sound.bytes.reserve(size_t(std::min<uint64_t>(decoder->lengthFrames * frameBytes, kMaxReserve)));
            std::vector<uint8_t> piece(16384 * frameBytes);
            for (;;)
            {
                size_t got = decoder->Read(piece.data(), 16384);
                if (got == 0)
                    break;
                sound.bytes.insert(sound.bytes.end(), piece.begin(), piece.begin() + ptrdiff_t(got * frameBytes));
            }
            sound.frames = sound.bytes.size() / frameBytes;
            return FMOD_OK;
        }
    }

    void SetDefaultOutput(OUTPUTTYPE output, const char* wavPath)
    {
        s_DefaultOutput = output;
        if (wavPath != nullptr)
            s_DefaultWavPath = wavPath;
    }

    RESULT Debug_SetLevel(unsigned int) { return FMOD_OK; }

    RESULT System_Create(System** system)
    {
        if (system == nullptr)
            return FMOD_ERR_INVALID_PARAM;
        *system = new System();
        return FMOD_OK;
    }

    System::System() : m_Kit(std::make_shared<Kit>(this)) {}

    System::~System() = default;

    RESULT System::release()
    {
        close();
        delete this;
        return FMOD_OK;
    }

    detail::Kit::Kit(System* owner) : system(owner), output(s_DefaultOutput), wavPath(s_DefaultWavPath) {}

    detail::Kit::~Kit() = default;

    RESULT System::setOutput(OUTPUTTYPE output)
    {
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        if (m_Kit->initialized)
            return FMOD_ERR_INITIALIZED;
        if (output < FMOD_OUTPUTTYPE_AUTODETECT || output > FMOD_OUTPUTTYPE_WAVWRITER_NRT || output == 1)
            return FMOD_ERR_INVALID_PARAM;
        m_Kit->output = output;
        return FMOD_OK;
    }

    RESULT System::getOutput(OUTPUTTYPE* output)
    {
        if (output == nullptr)
            return FMOD_ERR_INVALID_PARAM;
        *output = m_Kit->output;
        return FMOD_OK;
    }

    RESULT System::getNumDrivers(int* count)
    {
        if (count == nullptr)
            return FMOD_ERR_INVALID_PARAM;
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        *count = m_Kit->output == FMOD_OUTPUTTYPE_AUTODETECT ? detail::CountPlaybackDevices() : 1;
        return FMOD_OK;
    }

    RESULT System::getDriver(int* driver)
    {
        if (driver == nullptr)
            return FMOD_ERR_INVALID_PARAM;
        *driver = m_Kit->driver;
        return FMOD_OK;
    }

    RESULT System::setDriver(int driver)
    {
        int count = 0;
        getNumDrivers(&count);
        if (driver < 0 || driver >= std::max(count, 1))
            return FMOD_ERR_INVALID_PARAM;
        m_Kit->driver = driver;
        return FMOD_OK;
    }

    RESULT System::getDriverCaps(int id, unsigned int* caps, int* outputRate, int* speakerMode)
    {
        int count = 0;
        getNumDrivers(&count);
        if (id < 0 || id >= std::max(count, 1))
            return FMOD_ERR_INVALID_PARAM;
        if (caps != nullptr)
            *caps = FMOD_CAPS_OUTPUT_FORMAT_PCM16 | FMOD_CAPS_OUTPUT_FORMAT_PCMFLOAT;
        if (outputRate != nullptr)
            *outputRate = 44100;
        if (speakerMode != nullptr)
            *speakerMode = FMOD_SPEAKERMODE_STEREO;
        return FMOD_OK;
    }

    RESULT System::setSpeakerMode(int mode)
    {
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        if (m_Kit->initialized)
            return FMOD_ERR_INITIALIZED;
        if (mode < 0 || mode > 9)
            return FMOD_ERR_INVALID_PARAM;
        m_Kit->speakerMode = mode;
        return FMOD_OK;
    }

    RESULT System::setDSPBufferSize(unsigned int length, int count)
    {
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        if (m_Kit->initialized)
            return FMOD_ERR_INITIALIZED;
        if (length < 16 || length > kMaxBlockLength || count < 2 || count > 16)
            return FMOD_ERR_INVALID_PARAM;
        m_Kit->blockLength = length;
        m_Kit->blockCount = count;
        return FMOD_OK;
    }

    RESULT System::getDSPBufferSize(unsigned int* length, int* count)
    {
        if (length != nullptr)
            *length = m_Kit->blockLength;
        if (count != nullptr)
            *count = m_Kit->blockCount;
        return FMOD_OK;
    }

    RESULT System::setSoftwareFormat(int sampleRate, SOUND_FORMAT, int, int maxInputChannels, int)
    {
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        if (m_Kit->initialized)
            return FMOD_ERR_INITIALIZED;
        if (sampleRate < 8000 || sampleRate > 192000 || maxInputChannels < 0 || maxInputChannels > 8)
            return FMOD_ERR_INVALID_PARAM;
        m_Kit->sampleRate = sampleRate;
        m_Kit->maxInputChannels = maxInputChannels;
        return FMOD_OK;
    }

    RESULT System::getSoftwareFormat(int* sampleRate, SOUND_FORMAT* format, int* outputChannels, int* maxInputChannels,
                                     int* resampler, int* bits)
    {
        if (sampleRate != nullptr)
            *sampleRate = m_Kit->sampleRate;
        if (format != nullptr)
            *format = FMOD_SOUND_FORMAT_PCMFLOAT;
        if (outputChannels != nullptr)
            *outputChannels = detail::kBusChannels;
        if (maxInputChannels != nullptr)
            *maxInputChannels = m_Kit->maxInputChannels;
        if (resampler != nullptr)
            *resampler = 1;
        if (bits != nullptr)
            *bits = 32;
        return FMOD_OK;
    }

    RESULT System::init(int maxChannels, unsigned int, void*)
    {
        Kit& kit = *m_Kit;
        {
            std::lock_guard<std::recursive_mutex> guard(kit.lock);
            if (kit.initialized)
                return FMOD_ERR_INITIALIZED;
            if (maxChannels < 1 || maxChannels > kMaxSoftwareChannels)
                return FMOD_ERR_INVALID_PARAM;
            kit.channels.clear();
            kit.channels.resize(size_t(maxChannels));
            auto master = std::make_unique<detail::GroupState>();
            master->name = "FMOD master group";
            kit.master = kit.groups.Add(std::move(master));
            kit.clock = 0;
            kit.device = detail::CreateOutput(kit, kit.output);
            kit.initialized = true;
        }
        RESULT result = kit.device->Start();
        if (result != FMOD_OK)
        {
            close();
            return result;
        }
        if (RealTime(kit.output))
            kit.StartStreamThread();
        return FMOD_OK;
    }

    RESULT System::close()
    {
        Kit& kit = *m_Kit;
        std::unique_ptr<detail::Output> device;
        {
            std::lock_guard<std::recursive_mutex> guard(kit.lock);
            if (!kit.initialized)
                return FMOD_OK;
            kit.initialized = false;
            device = std::move(kit.device);
        }
        // The output's thread takes the lock for each block: stop it outside the lock.
        device.reset();
        kit.StopStreamThread();
        std::lock_guard<std::recursive_mutex> guard(kit.lock);
        for (auto& recording : kit.recordings)
            kit.StopRecording(recording);
        kit.channels.clear();
        kit.sounds.Clear();
        kit.groups.Clear();
        kit.dsps.Clear();
        kit.reverbs.Clear();
        kit.master = 0;
        return FMOD_OK;
    }

    RESULT System::update()
    {
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        if (!m_Kit->initialized)
            return FMOD_ERR_UNINITIALIZED;
        m_Kit->device->Update();
        return FMOD_OK;
    }

    RESULT System::setStreamBufferSize(unsigned int size, TIMEUNIT unit)
    {
        if (size < 256 || unit == FMOD_TIMEUNIT_MS)
            return FMOD_ERR_INVALID_PARAM;
        m_Kit->streamBufferSize = size;
        return FMOD_OK;
    }

    RESULT System::getStreamBufferSize(unsigned int* size, TIMEUNIT* unit)
    {
        if (size != nullptr)
            *size = m_Kit->streamBufferSize;
        if (unit != nullptr)
            *unit = FMOD_TIMEUNIT_RAWBYTES;
        return FMOD_OK;
    }

    RESULT System::setCallback(SYSTEM_CALLBACK callback)
    {
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        m_Kit->callback = callback;
        return FMOD_OK;
    }

    RESULT System::set3DRolloffCallback(CB_3D_ROLLOFFCALLBACK callback)
    {
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        m_Kit->rolloffCallback = callback;
        return FMOD_OK;
    }

    RESULT System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
    {
        if (dopplerScale < 0 || distanceFactor <= 0 || rolloffScale < 0)
            return FMOD_ERR_INVALID_PARAM;
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        m_Kit->dopplerScale = dopplerScale;
        m_Kit->distanceFactor = distanceFactor;
        m_Kit->rolloffScale = rolloffScale;
        return FMOD_OK;
    }

    RESULT System::set3DListenerAttributes(int listener, const VECTOR* position, const VECTOR* velocity,
                                           const VECTOR* forward, const VECTOR* up)
    {
        if (listener != 0)
            return FMOD_ERR_INVALID_PARAM;
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        if (position != nullptr)
            m_Kit->listenerPosition = *position;
        if (velocity != nullptr)
            m_Kit->listenerVelocity = *velocity;
        if (forward != nullptr)
            m_Kit->listenerForward = *forward;
        if (up != nullptr)
            m_Kit->listenerUp = *up;
        return FMOD_OK;
    }

    RESULT System::lockDSP()
    {
        m_Kit->lock.lock();
        return FMOD_OK;
    }

    RESULT System::unlockDSP()
    {
        m_Kit->lock.unlock();
        return FMOD_OK;
    }

    RESULT System::getDSPClock(unsigned int* hi, unsigned int* lo)
    {
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        if (hi != nullptr)
            *hi = unsigned(m_Kit->clock >> 32);
        if (lo != nullptr)
            *lo = unsigned(m_Kit->clock);
        return FMOD_OK;
    }

    RESULT System::createSound(const char* nameOrData, MODE mode, CREATESOUNDEXINFO* exinfo, Sound* sound)
    {
        if (sound == nullptr)
            return FMOD_ERR_INVALID_PARAM;
        *sound = Sound();
        Kit& kit = *m_Kit;
        if (!kit.initialized)
            return FMOD_ERR_UNINITIALIZED;
        auto state = std::make_unique<detail::SoundState>();
        state->mode = mode;
        state->userdata = exinfo != nullptr ? exinfo->userdata : nullptr;
        if ((mode & FMOD_CREATESTREAM) != 0)
        {
            auto stream = std::make_shared<detail::Stream>();
            if ((mode & FMOD_OPENUSER) != 0)
            {
                if (exinfo == nullptr || exinfo->pcmreadcallback == nullptr || detail::BitsOf(exinfo->format) == 0 ||
                    exinfo->numchannels < 1 || exinfo->numchannels > 8 || exinfo->defaultfrequency <= 0)
                    return FMOD_ERR_INVALID_PARAM;
                state->type = FMOD_SOUND_TYPE_USER;
                state->format = { exinfo->format, exinfo->numchannels, exinfo->defaultfrequency };
                state->frames = exinfo->length / unsigned(state->format.BytesPerFrame());
                stream->userRead = exinfo->pcmreadcallback;
                stream->userSetPosition = exinfo->pcmsetposcallback;
                stream->userFormat = exinfo->format;
            }
            else
            {
                RESULT result;
                auto source = detail::OpenByteSource(nameOrData, mode, exinfo, result);
                if (!source)
                    return result;
                stream->decoder = detail::OpenDecoder(std::move(source), mode, exinfo, result);
                if (!stream->decoder)
                    return result;
                state->type = stream->decoder->type;
                state->format = stream->decoder->format;
                state->frames = stream->decoder->lengthFrames;
            }
            stream->channels = std::min(state->format.channels, detail::kBusChannels);
            stream->capacity = std::max<size_t>(kit.streamBufferSize / 4, 4096);
            stream->ring.assign(stream->capacity * size_t(stream->channels), 0.0F);
            stream->loop = (mode & FMOD_LOOP_NORMAL) != 0;
            state->stream = stream;
        }
        else
        {
            RESULT result = CreateSample(kit, nameOrData, mode, exinfo, *state);
            if (result != FMOD_OK)
                return result;
        }
        state->frequency = float(state->format.rate);
        std::lock_guard<std::recursive_mutex> guard(kit.lock);
        uint64_t id = kit.sounds.Add(std::move(state));
        *sound = Kit::Make<Sound>(&kit, id);
        detail::SoundState& created = *kit.sounds.Get(id);
        if (created.IsStream())
            created.stream->userSound = *sound;
        else if ((mode & FMOD_OPENUSER) != 0 && exinfo->pcmreadcallback != nullptr && !created.bytes.empty())
            exinfo->pcmreadcallback(*sound, created.bytes.data(), unsigned(created.bytes.size()));
        return FMOD_OK;
    }

    RESULT System::createStream(const char* nameOrData, MODE mode, CREATESOUNDEXINFO* exinfo, Sound* sound)
    {
        return createSound(nameOrData, mode | FMOD_CREATESTREAM, exinfo, sound);
    }

    RESULT System::playSound(int channelIndex, Sound sound, bool paused, Channel* channel)
    {
        if (channelIndex != FMOD_CHANNEL_FREE)
            return FMOD_ERR_INVALID_PARAM;
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        return m_Kit->StartChannel(sound, DSP(), paused, channel);
    }

    RESULT System::playDSP(int channelIndex, DSP dsp, bool paused, Channel* channel)
    {
        if (channelIndex != FMOD_CHANNEL_FREE)
            return FMOD_ERR_INVALID_PARAM;
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        return m_Kit->StartChannel(Sound(), dsp, paused, channel);
    }

    RESULT System::getChannelsPlaying(int* playing)
    {
        if (playing == nullptr)
            return FMOD_ERR_INVALID_PARAM;
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        *playing = int(std::count_if(m_Kit->channels.begin(), m_Kit->channels.end(),
                                     [](const detail::ChannelState& c) { return c.inUse; }));
        return FMOD_OK;
    }

    RESULT System::getMasterChannelGroup(ChannelGroup* group)
    {
        if (group == nullptr)
            return FMOD_ERR_INVALID_PARAM;
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        *group = Kit::Make<ChannelGroup>(m_Kit.get(), m_Kit->master);
        return m_Kit->initialized ? FMOD_OK : FMOD_ERR_UNINITIALIZED;
    }

    RESULT System::createChannelGroup(const char* name, ChannelGroup* group)
    {
        if (group == nullptr)
            return FMOD_ERR_INVALID_PARAM;
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        *group = ChannelGroup();
        if (!m_Kit->initialized)
            return FMOD_ERR_UNINITIALIZED;
        auto state = std::make_unique<detail::GroupState>();
        state->name = name != nullptr ? name : "";
        state->parent = m_Kit->master;
        *group = Kit::Make<ChannelGroup>(m_Kit.get(), m_Kit->groups.Add(std::move(state)));
        return FMOD_OK;
    }

    RESULT System::createDSPByType(DSP_TYPE type, DSP* dsp)
    {
        if (dsp == nullptr)
            return FMOD_ERR_INVALID_PARAM;
        *dsp = DSP();
        auto state = std::make_unique<detail::DspState>();
        state->type = type;
        state->parameterCount = detail::DefaultParameters(type, state->parameters);
        state->effect = detail::CreateEffect(type);
        if (!state->effect)
            return FMOD_ERR_UNSUPPORTED;
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        if (!m_Kit->initialized)
            return FMOD_ERR_UNINITIALIZED;
        *dsp = Kit::Make<DSP>(m_Kit.get(), m_Kit->dsps.Add(std::move(state)));
        return FMOD_OK;
    }

    RESULT System::createDSP(const DSP_DESCRIPTION* description, DSP* dsp)
    {
        if (dsp == nullptr || description == nullptr || description->read == nullptr)
            return FMOD_ERR_INVALID_PARAM;
        *dsp = DSP();
        auto state = std::make_unique<detail::DspState>();
        state->read = description->read;
        state->userdata = description->userdata;
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        if (!m_Kit->initialized)
            return FMOD_ERR_UNINITIALIZED;
        *dsp = Kit::Make<DSP>(m_Kit.get(), m_Kit->dsps.Add(std::move(state)));
        return FMOD_OK;
    }

    RESULT System::createReverb(Reverb* reverb)
    {
        if (reverb == nullptr)
            return FMOD_ERR_INVALID_PARAM;
        std::lock_guard<std::recursive_mutex> guard(m_Kit->lock);
        *reverb = Reverb();
        if (!m_Kit->initialized)
            return FMOD_ERR_UNINITIALIZED;
        *reverb = Kit::Make<Reverb>(m_Kit.get(), m_Kit->reverbs.Add(std::make_unique<detail::ReverbState>()));
        return FMOD_OK;
    }
}
