#pragma once
#include <cstdint>
#include <memory>

// Stands in for the device's sound kit: the object interface the engine's audio code calls (system,
// sounds, channels, channel groups, DSP units, reverbs, recording), with our own software mixer,
// decoders (WAV and raw PCM ourselves, MPEG through mpg123, Ogg Vorbis through libvorbis), effects and
// 3D, and output through SDL2, a null output or a WAV file. Every call returns a result code.
//
// Sounds, channels, groups, units and reverbs are handles: a slot index and a generation count. A
// handle whose object was released, or whose channel ended or was stolen, answers
// FMOD_ERR_INVALID_HANDLE; it never reaches freed memory, not even after its System is released.
// Calls may come from any thread; the kit's own threads (mixer, stream decoder) call the engine's
// callbacks with the mixer lock held.
//
// Unlike the other stand-ins' namespaces, named after their folders, this one keeps the sound kit's
// own (FMOD), as the engine's audio code names the kit's types and result codes by it.
namespace FMOD
{
    enum RESULT
    {
        FMOD_OK = 0,
        FMOD_ERR_CHANNEL_ALLOC = 11,
        FMOD_ERR_FILE_BAD = 19,
        FMOD_ERR_FILE_COULDNOTSEEK = 20,
        FMOD_ERR_FILE_EOF = 22,
        FMOD_ERR_FILE_NOTFOUND = 23,
        FMOD_ERR_FORMAT = 25,
        FMOD_ERR_INITIALIZED = 33,
        FMOD_ERR_INVALID_HANDLE = 36,
        FMOD_ERR_INVALID_PARAM = 37,
        FMOD_ERR_MEMORY = 43,
        FMOD_ERR_NOTREADY = 54,
        FMOD_ERR_OUTPUT_INIT = 60,
        FMOD_ERR_RECORD = 67,
        FMOD_ERR_UNINITIALIZED = 76,
        FMOD_ERR_UNSUPPORTED = 77,
    };

    // The kit's text for a result code.
    const char* ErrorString(RESULT result);

    enum OUTPUTTYPE
    {
        FMOD_OUTPUTTYPE_AUTODETECT = 0, // SDL2 audio
        FMOD_OUTPUTTYPE_NOSOUND = 2, // mixes in real time into nothing
        FMOD_OUTPUTTYPE_WAVWRITER = 3, // mixes in real time into a WAV file
        FMOD_OUTPUTTYPE_NOSOUND_NRT = 4, // mixes one block per System::update
        FMOD_OUTPUTTYPE_WAVWRITER_NRT = 5, // one block per System::update, into a WAV file
    };

    // The output every later System starts with, and the file the WAV writers write (headless runs and
    // tests choose it before the engine creates its system). Defaults: autodetect, "ziruz-audio.wav".
    void SetDefaultOutput(OUTPUTTYPE output, const char* wavPath);

    typedef unsigned int MODE;
    enum : MODE
    {
        FMOD_DEFAULT = 0x0,
        FMOD_LOOP_OFF = 0x1,
        FMOD_LOOP_NORMAL = 0x2,
        FMOD_2D = 0x8,
        FMOD_3D = 0x10,
        FMOD_SOFTWARE = 0x40,
        FMOD_CREATESTREAM = 0x80,
        FMOD_CREATESAMPLE = 0x100,
        FMOD_CREATECOMPRESSEDSAMPLE = 0x200,
        FMOD_OPENUSER = 0x400,
        FMOD_OPENMEMORY = 0x800,
        FMOD_OPENRAW = 0x1000,
        FMOD_MPEGSEARCH = 0x8000,
        FMOD_IGNORETAGS = 0x2000000,
        FMOD_3D_CUSTOMROLLOFF = 0x4000000,
    };

    enum SOUND_TYPE
    {
        FMOD_SOUND_TYPE_UNKNOWN = 0,
        FMOD_SOUND_TYPE_MPEG = 13,
        FMOD_SOUND_TYPE_OGGVORBIS = 14,
        FMOD_SOUND_TYPE_RAW = 16,
        FMOD_SOUND_TYPE_USER = 19,
        FMOD_SOUND_TYPE_WAV = 20,
        // The device's own compressed-audio decoder; MPEG data here.
        FMOD_SOUND_TYPE_AUDIOQUEUE = 24,
    };

    enum SOUND_FORMAT
    {
        FMOD_SOUND_FORMAT_NONE = 0,
        FMOD_SOUND_FORMAT_PCM8 = 1,
        FMOD_SOUND_FORMAT_PCM16 = 2,
        FMOD_SOUND_FORMAT_PCM24 = 3,
        FMOD_SOUND_FORMAT_PCM32 = 4,
        FMOD_SOUND_FORMAT_PCMFLOAT = 5,
    };

    enum TIMEUNIT
    {
        FMOD_TIMEUNIT_MS = 1,
        FMOD_TIMEUNIT_PCM = 2,
        FMOD_TIMEUNIT_PCMBYTES = 4,
        FMOD_TIMEUNIT_RAWBYTES = 8,
    };

    enum SPEAKERMODE
    {
        FMOD_SPEAKERMODE_RAW = 0,
        FMOD_SPEAKERMODE_MONO = 1,
        FMOD_SPEAKERMODE_STEREO = 2,
        FMOD_SPEAKERMODE_SRS5_1_MATRIX = 7,
    };

    // Capability bits of output and record drivers.
    enum CAPS : unsigned int
    {
        FMOD_CAPS_NONE = 0,
        FMOD_CAPS_OUTPUT_FORMAT_PCM8 = 0x8,
        FMOD_CAPS_OUTPUT_FORMAT_PCM16 = 0x10,
        FMOD_CAPS_OUTPUT_FORMAT_PCM24 = 0x20,
        FMOD_CAPS_OUTPUT_FORMAT_PCM32 = 0x40,
        FMOD_CAPS_OUTPUT_FORMAT_PCMFLOAT = 0x80,
    };

    enum DSP_TYPE
    {
        FMOD_DSP_TYPE_LOWPASS = 3,
        FMOD_DSP_TYPE_HIGHPASS = 5,
        FMOD_DSP_TYPE_ECHO = 6,
        FMOD_DSP_TYPE_DISTORTION = 8,
        FMOD_DSP_TYPE_CHORUS = 12,
        FMOD_DSP_TYPE_SFXREVERB = 17,
    };

    enum DSP_FFT_WINDOW
    {
        FMOD_DSP_FFT_WINDOW_RECT = 0,
        FMOD_DSP_FFT_WINDOW_TRIANGLE = 1,
        FMOD_DSP_FFT_WINDOW_HAMMING = 2,
        FMOD_DSP_FFT_WINDOW_HANNING = 3,
        FMOD_DSP_FFT_WINDOW_BLACKMAN = 4,
        FMOD_DSP_FFT_WINDOW_BLACKMANHARRIS = 5,
    };

    enum DELAYTYPE
    {
        FMOD_DELAYTYPE_DSPCLOCK_START = 1,
    };

    enum SYSTEM_CALLBACKTYPE
    {
        FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED = 0,
    };

    const int FMOD_CHANNEL_FREE = -1;
    const int kMaxSpectrumLength = 8192;

    struct VECTOR
    {
        float x, y, z;
    };

    // Mixer-bus sample layout: interleaved 32-bit floats.
    class System;
    class Sound;
    class Channel;
    class ChannelGroup;
    class DSP;
    class Reverb;
    namespace detail
    {
        struct Kit;
    }

    typedef RESULT (*SYSTEM_CALLBACK)(System* system, SYSTEM_CALLBACKTYPE type, void* data1, void* data2);
    // Distance gain of a 3D channel with FMOD_3D_CUSTOMROLLOFF; called by the mixer thread.
    typedef float (*CB_3D_ROLLOFFCALLBACK)(Channel channel, float distance);
    typedef RESULT (*SOUND_PCMREADCALLBACK)(Sound sound, void* data, unsigned int datalen);
    typedef RESULT (*SOUND_PCMSETPOSCALLBACK)(Sound sound, int subsound, unsigned int position, TIMEUNIT unit);
    // File callbacks: name is what createSound received; handle is the callbacks' own.
    typedef RESULT (*FILE_OPENCALLBACK)(const char* name, int unicode, unsigned int* filesize, void** handle,
                                        void** userdata);
    typedef RESULT (*FILE_CLOSECALLBACK)(void* handle, void* userdata);
    typedef RESULT (*FILE_READCALLBACK)(void* handle, void* buffer, unsigned int sizebytes, unsigned int* bytesread,
                                        void* userdata);
    typedef RESULT (*FILE_SEEKCALLBACK)(void* handle, unsigned int pos, void* userdata);

    struct CREATESOUNDEXINFO
    {
        int cbsize;
        unsigned int length; // bytes of memory data (FMOD_OPENMEMORY), of file data, or of a user sound
        unsigned int fileoffset; // where the data starts inside the file
        int numchannels; // raw and user sounds
        int defaultfrequency;
        SOUND_FORMAT format;
        unsigned int decodebuffersize;
        SOUND_TYPE suggestedsoundtype;
        SOUND_PCMREADCALLBACK pcmreadcallback;
        SOUND_PCMSETPOSCALLBACK pcmsetposcallback;
        FILE_OPENCALLBACK useropen;
        FILE_CLOSECALLBACK userclose;
        FILE_READCALLBACK userread;
        FILE_SEEKCALLBACK userseek;
        void* userdata;
        int audioqueuepolicy;
    };

    // Published reverb property record (I3DL2 levels in millibels).
    struct REVERB_PROPERTIES
    {
        int Instance;
        int Environment;
        float EnvDiffusion;
        int Room;
        int RoomHF;
        int RoomLF;
        float DecayTime;
        float DecayHFRatio;
        float DecayLFRatio;
        int Reflections;
        float ReflectionsDelay;
        int Reverb;
        float ReverbDelay;
        float ModulationTime;
        float ModulationDepth;
        float HFReference;
        float LFReference;
        float Diffusion;
        float Density;
        unsigned int Flags;
    };

    struct DSP_STATE;
    typedef RESULT (*DSP_READCALLBACK)(DSP_STATE* state, float* inbuffer, float* outbuffer, unsigned int length,
                                       int inchannels, int outchannels);
    struct DSP_DESCRIPTION
    {
        char name[32];
        int channels;
        DSP_READCALLBACK read;
        void* userdata;
    };

    // Common part of every handle. Value type: copy freely; a default one is null.
    class Handle
    {
    public:
        explicit operator bool() const { return m_Id != 0; }
        bool operator==(const Handle& other) const
        {
            return m_Id == other.m_Id && !m_Kit.owner_before(other.m_Kit) && !other.m_Kit.owner_before(m_Kit);
        }

    protected:
        friend struct detail::Kit;
        std::weak_ptr<detail::Kit> m_Kit;
        uint64_t m_Id = 0;
    };

    class Sound : public Handle
    {
    public:
        RESULT release() const;
        RESULT setMode(MODE mode) const;
        RESULT getMode(MODE* mode) const;
        RESULT getFormat(SOUND_TYPE* type, SOUND_FORMAT* format, int* channels, int* bits) const;
        RESULT getDefaults(float* frequency, float* volume, float* pan, int* priority) const;
        RESULT setDefaults(float frequency, float volume, float pan, int priority) const;
        RESULT getLength(unsigned int* length, TIMEUNIT unit) const;
        // Byte region of a sample's data; a region past the end wraps to the start (second part).
        RESULT lock(unsigned int offset, unsigned int length, void** ptr1, void** ptr2, unsigned int* len1,
                    unsigned int* len2) const;
        RESULT unlock(void* ptr1, void* ptr2, unsigned int len1, unsigned int len2) const;
        RESULT getMemoryInfo(unsigned int* memoryused) const;
        RESULT setUserData(void* userdata) const;
        RESULT getUserData(void** userdata) const;
    };

    class Channel : public Handle
    {
    public:
        RESULT stop() const;
        RESULT setPaused(bool paused) const;
        RESULT getPaused(bool* paused) const;
        RESULT isPlaying(bool* playing) const;
        RESULT setVolume(float volume) const;
        RESULT getVolume(float* volume) const;
        RESULT setFrequency(float frequency) const;
        RESULT getFrequency(float* frequency) const;
        RESULT setPan(float pan) const;
        RESULT setMute(bool mute) const;
        RESULT setPriority(int priority) const;
        RESULT getPriority(int* priority) const;
        // Starts a channel that is not yet playing at the given mixer clock, to the sample.
        RESULT setDelay(DELAYTYPE type, unsigned int hi, unsigned int lo) const;
        RESULT setPosition(unsigned int position, TIMEUNIT unit) const;
        RESULT getPosition(unsigned int* position, TIMEUNIT unit) const;
        RESULT setChannelGroup(ChannelGroup group) const;
        RESULT getChannelGroup(ChannelGroup* group) const;
        RESULT setMode(MODE mode) const;
        RESULT set3DAttributes(const VECTOR* position, const VECTOR* velocity) const;
        RESULT get3DAttributes(VECTOR* position, VECTOR* velocity) const;
        RESULT set3DMinMaxDistance(float minDistance, float maxDistance) const;
        RESULT set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume) const;
        RESULT set3DConeOrientation(const VECTOR* orientation) const;
        RESULT set3DSpread(float degrees) const;
        RESULT set3DPanLevel(float level) const;
        RESULT set3DDopplerLevel(float level) const;
        RESULT getSpectrum(float* spectrum, int numvalues, int channeloffset, DSP_FFT_WINDOW window) const;
        RESULT getWaveData(float* wave, int numvalues, int channeloffset) const;
        RESULT setUserData(void* userdata) const;
        RESULT getUserData(void** userdata) const;
    };

    class ChannelGroup : public Handle
    {
    public:
        RESULT release() const;
        RESULT setVolume(float volume) const;
        RESULT getVolume(float* volume) const;
        // Moves the group under this one.
        RESULT addGroup(ChannelGroup group) const;
        RESULT getParentGroup(ChannelGroup* group) const;
        // Moves the unit to the output end of this group's chain.
        RESULT addDSP(DSP dsp) const;
        RESULT getSpectrum(float* spectrum, int numvalues, int channeloffset, DSP_FFT_WINDOW window) const;
        RESULT getWaveData(float* wave, int numvalues, int channeloffset) const;
    };

    class DSP : public Handle
    {
    public:
        RESULT release() const;
        RESULT remove() const;
        RESULT setParameter(int index, float value) const;
        RESULT getParameter(int index, float* value) const;
        RESULT setBypass(bool bypass) const;
        RESULT getBypass(bool* bypass) const;
        RESULT setUserData(void* userdata) const;
        RESULT getUserData(void** userdata) const;
    };

    class Reverb : public Handle
    {
    public:
        RESULT release() const;
        RESULT set3DAttributes(const VECTOR* position, float minDistance, float maxDistance) const;
        RESULT setProperties(const REVERB_PROPERTIES* properties) const;
        RESULT getProperties(REVERB_PROPERTIES* properties) const;
        RESULT setActive(bool active) const;
    };

    // Handed to a custom unit's read callback.
    struct DSP_STATE
    {
        DSP instance;
        void* plugindata;
    };

    class System
    {
    public:
        RESULT release();

        RESULT setOutput(OUTPUTTYPE output);
        RESULT getOutput(OUTPUTTYPE* output);
        RESULT getNumDrivers(int* count);
        RESULT getDriver(int* driver);
        RESULT setDriver(int driver);
        RESULT getDriverCaps(int id, unsigned int* caps, int* outputRate, int* speakerMode);
        RESULT setSpeakerMode(int mode);
        RESULT setDSPBufferSize(unsigned int length, int count);
        RESULT getDSPBufferSize(unsigned int* length, int* count);
        RESULT setSoftwareFormat(int sampleRate, SOUND_FORMAT format, int outputChannels, int maxInputChannels,
                                 int resampler);
        RESULT getSoftwareFormat(int* sampleRate, SOUND_FORMAT* format, int* outputChannels, int* maxInputChannels,
                                 int* resampler, int* bits);
        RESULT init(int maxChannels, unsigned int flags, void* extraDriverData);
        RESULT close();
        RESULT update();

        RESULT setStreamBufferSize(unsigned int size, TIMEUNIT unit);
        RESULT getStreamBufferSize(unsigned int* size, TIMEUNIT* unit);
        RESULT setCallback(SYSTEM_CALLBACK callback);
        RESULT set3DRolloffCallback(CB_3D_ROLLOFFCALLBACK callback);
        RESULT set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
        RESULT set3DListenerAttributes(int listener, const VECTOR* position, const VECTOR* velocity,
                                       const VECTOR* forward, const VECTOR* up);

        // The mixer lock: everything between lockDSP and unlockDSP sees one mixer clock.
        RESULT lockDSP();
        RESULT unlockDSP();
        // Output samples mixed since init.
        RESULT getDSPClock(unsigned int* hi, unsigned int* lo);

        // nameOrData: a file path, the data (FMOD_OPENMEMORY), or anything for FMOD_OPENUSER / user files.
        RESULT createSound(const char* nameOrData, MODE mode, CREATESOUNDEXINFO* exinfo, Sound* sound);
        RESULT createStream(const char* nameOrData, MODE mode, CREATESOUNDEXINFO* exinfo, Sound* sound);
        RESULT playSound(int channelIndex, Sound sound, bool paused, Channel* channel);
        RESULT playDSP(int channelIndex, DSP dsp, bool paused, Channel* channel);
        RESULT getChannelsPlaying(int* playing);

        RESULT getMasterChannelGroup(ChannelGroup* group);
        RESULT createChannelGroup(const char* name, ChannelGroup* group);
        RESULT createDSPByType(DSP_TYPE type, DSP* dsp);
        RESULT createDSP(const DSP_DESCRIPTION* description, DSP* dsp);
        RESULT createReverb(Reverb* reverb);

        // Record drivers: SDL2 capture devices, and a test tone (a 440 Hz sine) when there is none.
        RESULT getRecordNumDrivers(int* count);
        RESULT getRecordDriverInfo(int id, char* name, int nameLength);
        RESULT getRecordDriverCaps(int id, unsigned int* caps, int* minFrequency, int* maxFrequency);
        RESULT recordStart(int id, Sound sound, bool loop);
        RESULT recordStop(int id);
        RESULT isRecording(int id, bool* recording);
        RESULT getRecordPosition(int id, unsigned int* position);

    private:
        friend RESULT System_Create(System** system);
        System();
        ~System();
        // Shared with the calls in flight on handles, so a release never frees the kit under one.
        std::shared_ptr<detail::Kit> m_Kit;
    };

    RESULT System_Create(System** system);
    RESULT Debug_SetLevel(unsigned int level);
}
