#pragma once
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/Decoders.h"
#include "Platform/AudioKit/Effects.h"
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The kit's inner state: the slot tables behind the handles, and the mixer. Everything here is
// guarded by Kit::lock (recursive: the engine's callbacks may call back into the kit).
namespace FMOD::detail
{
    // Objects by slot; an id is (generation << 32 | slot), generation from 1, so 0 is never an id and
    // a released slot's old ids stop matching.
    template<class T>
    class SlotTable
    {
    public:
        uint64_t Add(std::unique_ptr<T> object)
        {
            uint32_t slot;
            if (!m_Free.empty())
            {
                slot = m_Free.back();
                m_Free.pop_back();
            }
            else
            {
                slot = uint32_t(m_Slots.size());
                m_Slots.push_back({});
            }
            m_Slots[slot].object = std::move(object);
            return (uint64_t(m_Slots[slot].generation) << 32) | slot;
        }
        T* Get(uint64_t id) const
        {
            uint32_t slot = uint32_t(id);
            if (slot >= m_Slots.size() || m_Slots[slot].generation != uint32_t(id >> 32))
                return nullptr;
            return m_Slots[slot].object.get();
        }
        void Remove(uint64_t id)
        {
            if (Get(id) == nullptr)
                return;
            Slot& slot = m_Slots[uint32_t(id)];
            slot.object.reset();
            slot.generation = slot.generation == 0xFFFFFFFFU ? 1 : slot.generation + 1;
            m_Free.push_back(uint32_t(id));
        }
        template<class F>
        void ForEach(F&& f) const
        {
            for (size_t i = 0; i < m_Slots.size(); ++i)
                if (m_Slots[i].object != nullptr)
                    f((uint64_t(m_Slots[i].generation) << 32) | i, *m_Slots[i].object);
        }
        void Clear()
        {
            for (size_t i = 0; i < m_Slots.size(); ++i)
                if (m_Slots[i].object != nullptr)
                    Remove((uint64_t(m_Slots[i].generation) << 32) | i);
        }

    private:
        struct Slot
        {
            std::unique_ptr<T> object;
            uint32_t generation = 1;
        };
        std::vector<Slot> m_Slots;
        std::vector<uint32_t> m_Free;
    };

    // A stream's decode-ahead buffer of float frames, filled on the kit's stream thread (or, without
    // real-time output, right before each block) and drained by the mixer. Guarded by its own mutex.
    struct Stream
    {
        std::mutex mutex;
        std::unique_ptr<Decoder> decoder;
        std::vector<uint8_t> scratch;
        std::vector<float> ring; // capacity × channels
        size_t capacity = 0;
        uint64_t readFrame = 0, writeFrame = 0; // frames taken and made, ever
        bool endOfData = false;
        bool loop = false;
        uint64_t seekTarget = 0;
        bool seekPending = false;
        int channels = 0;
        // User streams pull from the read callback instead of a decoder.
        SOUND_PCMREADCALLBACK userRead = nullptr;
        SOUND_PCMSETPOSCALLBACK userSetPosition = nullptr;
        Sound userSound;
        SOUND_FORMAT userFormat = FMOD_SOUND_FORMAT_NONE;

        void Fill();
        // Copies up to frames frames from the buffer's start without taking them; returns how many.
        size_t Peek(float* destination, size_t frames);
        void Take(size_t frames);
    };

    struct SoundState
    {
        MODE mode = 0;
        SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
        PcmFormat format;
        uint64_t frames = 0; // 0 for a stream of unknown length
        float frequency = 0, volume = 1, pan = 0;
        int priority = 128;
        std::vector<uint8_t> bytes; // a sample's frames in its format
        std::shared_ptr<Stream> stream;
        uint64_t streamChannel = 0; // the one channel a stream plays on
        void* userdata = nullptr;
        unsigned int locked = 0;
        bool IsStream() const { return stream != nullptr; }
    };

    // Recent output of a channel or group, kept once a script asks for it.
    struct History
    {
        static const size_t kFrames = 2 * kMaxSpectrumLength;
        std::vector<float> samples = std::vector<float>(kFrames * kBusChannels, 0.0F);
        size_t position = 0;
        void Push(const float* frames, unsigned int count);
        // The last count samples of one bus channel, oldest first.
        void Copy(float* destination, int count, int channel) const;
    };

    struct ChannelState
    {
        uint32_t generation = 1;
        bool inUse = false;
        uint64_t sound = 0;
        uint64_t generator = 0; // a DSP unit played as the channel's signal
        uint64_t group = 0;
        bool paused = true;
        bool started = false;
        bool hasDelay = false;
        uint64_t startClock = 0;
        double position = 0; // frames of the sound; fractional for resampling
        float volume = 1, frequency = 44100, pan = 0;
        bool mute = false;
        int priority = 128;
        MODE mode = 0;
        VECTOR position3D = {}, velocity = {}, coneOrientation = { 0, 0, 1 };
        float minDistance = 1, maxDistance = 10000;
        float coneInside = 360, coneOutside = 360, coneOutsideVolume = 1;
        float spread = 0, panLevel = 1, dopplerLevel = 1;
        void* userdata = nullptr;
        float audibility = 0;
        uint64_t startOrder = 0;
        std::unique_ptr<History> history;
    };

    struct GroupState
    {
        std::string name;
        float volume = 1;
        uint64_t parent = 0;
        std::vector<uint64_t> dsps; // input end first
        std::unique_ptr<History> history;
    };

    struct DspState
    {
        DSP_TYPE type = DSP_TYPE(0);
        float parameters[kMaxParameters] = {};
        int parameterCount = 0;
        bool bypass = false;
        void* userdata = nullptr;
        DSP_READCALLBACK read = nullptr;
        std::unique_ptr<Effect> effect;
        uint64_t group = 0; // the group whose chain holds it
        uint64_t channel = 0; // the channel it plays on as a generator
    };

    struct ReverbState
    {
        VECTOR position = {};
        float minDistance = 0, maxDistance = 0;
        REVERB_PROPERTIES properties = {};
        bool active = false;
        bool placed = false;
    };

    struct RecordDriver
    {
        std::string name;
        int deviceIndex = -1; // SDL capture device; -1 for the test tone
    };

    struct Kit;
    struct Recording
    {
        Kit* kit = nullptr;
        uint64_t sound = 0;
        bool loop = false;
        double position = 0; // frames written into the sound
        double tonePhase = 0;
        uint32_t sdlDevice = 0;
    };

    class Output;

    struct Kit : std::enable_shared_from_this<Kit>
    {
        explicit Kit(System* owner);
        ~Kit();

        std::recursive_mutex lock;
        System* system;

        OUTPUTTYPE output;
        std::string wavPath;
        int driver = 0;
        bool initialized = false;
        int sampleRate = 44100;
        unsigned int blockLength = 1024;
        int blockCount = 4;
        int speakerMode = FMOD_SPEAKERMODE_STEREO;
        int maxInputChannels = 6;
        unsigned int streamBufferSize = 16384;
        SYSTEM_CALLBACK callback = nullptr;
        CB_3D_ROLLOFFCALLBACK rolloffCallback = nullptr;
        float dopplerScale = 1, distanceFactor = 1, rolloffScale = 1;
        VECTOR listenerPosition = {}, listenerVelocity = {}, listenerForward = { 0, 0, 1 }, listenerUp = { 0, 1, 0 };
        uint64_t clock = 0;
        uint64_t startCounter = 0;

        SlotTable<SoundState> sounds;
        std::vector<ChannelState> channels;
        SlotTable<GroupState> groups;
        SlotTable<DspState> dsps;
        SlotTable<ReverbState> reverbs;
        uint64_t master = 0;
        std::unique_ptr<Output> device;

        ReverbProcessor reverb3D;
        std::vector<float> mixScratch, channelScratch, sourceScratch, frameScratch, reverbSend;
        std::vector<std::vector<float>> groupBuffers;

        std::vector<RecordDriver> recordDrivers;
        std::vector<Recording> recordings; // by record driver; sized once, so its records stay put

        std::thread streamThread;
        std::mutex streamWakeMutex;
        std::condition_variable streamWake;
        std::atomic<bool> streamStop { false };

        // Handles.
        template<class H>
        static H Make(Kit* kit, uint64_t id)
        {
            H handle;
            if (id != 0)
                handle.m_Kit = kit->weak_from_this();
            handle.m_Id = id;
            return handle;
        }
        static std::shared_ptr<Kit> KitOf(const Handle& handle) { return handle.m_Kit.lock(); }
        static uint64_t IdOf(const Handle& handle) { return handle.m_Id; }
        ChannelState* GetChannel(uint64_t id);
        uint64_t ChannelId(size_t index) const { return (uint64_t(channels[index].generation) << 32) | index; }

        // Mixer.
        void MixBlock(float* output);
        void EndChannel(ChannelState& channel);
        RESULT StartChannel(Sound sound, DSP generator, bool paused, Channel* result);
        void StartStreamThread();
        void StopStreamThread();
        void FillStreams();

        // Recording.
        void EnumerateRecordDrivers();
        void RecordBlock(unsigned int outputFrames);
        void WriteRecorded(Recording& recording, const float* samples, size_t count);
        void StopRecording(Recording& recording);

    private:
        void MixGroup(uint64_t id, float* destination, unsigned int frames, int depth);
        void RenderChannel(size_t index, float* destination, unsigned int frames);
        bool FetchSource(ChannelState& channel, SoundState* sound, double step, unsigned int frames, float* frameData,
                         int& channelCount, bool& ended);
        void ApplyChain(GroupState& group, float* samples, unsigned int frames);
        void ApplyReverbZones(float* output, unsigned int frames);
    };

    // Where mixed blocks go.
    class Output
    {
    public:
        virtual ~Output() {}
        virtual RESULT Start() = 0;
        // Non-real-time outputs mix one block per update.
        virtual void Update() {}
    };

    std::unique_ptr<Output> CreateOutput(Kit& kit, OUTPUTTYPE type);
    // Capture devices through SDL2 (0 when SDL's audio cannot start), and their names.
    int CountPlaybackDevices();
    int CountCaptureDevices();
    const char* CaptureDeviceName(int index);
    // Capture into the recording (a mono float device at the frequency); 0 when it cannot open.
    uint32_t OpenCaptureDevice(Recording& recording, int index, int frequency);
    void CloseCaptureDevice(uint32_t device);

    // Magnitudes of numvalues bins (0 to half the rate) from the newest 2 × numvalues samples.
    RESULT ComputeSpectrum(const History& history, float* spectrum, int numvalues, int channel, DSP_FFT_WINDOW window);
}
