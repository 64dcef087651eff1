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

    // The handles' calls share these rules: a handle that is null, released, ended or of another
    // System answers FMOD_ERR_INVALID_HANDLE and changes nothing; a getter given a null pointer
    // answers FMOD_ERR_INVALID_PARAM; a value outside its range is refused with FMOD_ERR_INVALID_PARAM
    // where the comment says so, and clamped where it says so. Any thread may call them.

    // Sample data (decoded into memory) or a stream (decoded as it plays), owned by its System.
    class Sound : public Handle
    {
    public:
        // Ends the channels that play the sound and the recordings into it; the handle then answers
        // FMOD_ERR_INVALID_HANDLE.
        RESULT release() const;
        // Takes the loop bits (FMOD_LOOP_OFF, FMOD_LOOP_NORMAL) and the 2D/3D bits the mode holds;
        // a group of bits the mode leaves out keeps its value.
        RESULT setMode(MODE mode) const;
        RESULT getMode(MODE* mode) const;
        // Any of the pointers may be null; bits is the sample size of the format in bits.
        RESULT getFormat(SOUND_TYPE* type, SOUND_FORMAT* format, int* channels, int* bits) const;
        // Hertz, 0..1, -1..1 and 0 (most important)..256; any pointer may be null.
        RESULT getDefaults(float* frequency, float* volume, float* pan, int* priority) const;
        // What a new channel of the sound starts with: a frequency of 0 Hz or less, or a priority
        // outside 0..256, is refused; volume is clamped to 0..1 and pan to -1..1.
        RESULT setDefaults(float frequency, float volume, float pan, int priority) const;
        // In milliseconds, sample frames or bytes of decoded PCM.
        RESULT getLength(unsigned int* length, TIMEUNIT unit) const;
        // Byte region of a sample's data; a region past the end wraps to the start (second part).
        // The pointers stay valid until release; a stream, an empty sample or an offset past the end
        // is refused.
        RESULT lock(unsigned int offset, unsigned int length, void** ptr1, void** ptr2, unsigned int* len1,
                    unsigned int* len2) const;
        // Ends one lock; refused when none is open.
        RESULT unlock(void* ptr1, void* ptr2, unsigned int len1, unsigned int len2) const;
        // Bytes the sound holds: its record, its data and a stream's buffers.
        RESULT getMemoryInfo(unsigned int* memoryused) const;
        // The caller's pointer, kept and handed back; the kit never reads it.
        RESULT setUserData(void* userdata) const;
        RESULT getUserData(void** userdata) const;
    };

    // One voice playing a sound or a unit; its handle ends when the sound ends, the voice is stopped
    // or a more important sound steals it.
    class Channel : public Handle
    {
    public:
        RESULT stop() const;
        RESULT setPaused(bool paused) const;
        RESULT getPaused(bool* paused) const;
        // True while the voice lives; an ended handle answers FMOD_ERR_INVALID_HANDLE instead.
        RESULT isPlaying(bool* playing) const;
        // 0..1, clamped (NaN is 0).
        RESULT setVolume(float volume) const;
        RESULT getVolume(float* volume) const;
        // Hertz, clamped to 0..1,000,000 (NaN is 0): the kit never plays backwards.
        RESULT setFrequency(float frequency) const;
        RESULT getFrequency(float* frequency) const;
        // -1 (left)..1 (right), clamped (NaN is the centre).
        RESULT setPan(float pan) const;
        RESULT setMute(bool mute) const;
        // 0 (most important)..256; outside it is refused. A voice is stolen only for one at least as
        // important.
        RESULT setPriority(int priority) const;
        RESULT getPriority(int* priority) const;
        // Starts a channel that is not yet playing at the given mixer clock (getDSPClock), to the
        // sample; only FMOD_DELAYTYPE_DSPCLOCK_START is taken, and a started channel ignores it.
        RESULT setDelay(DELAYTYPE type, unsigned int hi, unsigned int lo) const;
        // In milliseconds, frames or bytes of decoded PCM; a position at or past the sound's end is
        // refused. A stream's decoder seeks there before the voice plays on.
        RESULT setPosition(unsigned int position, TIMEUNIT unit) const;
        RESULT getPosition(unsigned int* position, TIMEUNIT unit) const;
        // A group of another System, or released, answers FMOD_ERR_INVALID_HANDLE.
        RESULT setChannelGroup(ChannelGroup group) const;
        RESULT getChannelGroup(ChannelGroup* group) const;
        // As Sound::setMode, for this voice only.
        RESULT setMode(MODE mode) const;
        // World units (set3DSettings' distance factor a metre) and units per second; either pointer
        // may be null to keep its value.
        RESULT set3DAttributes(const VECTOR* position, const VECTOR* velocity) const;
        RESULT get3DAttributes(VECTOR* position, VECTOR* velocity) const;
        // Full volume up to minDistance, the roll-off ending at maxDistance; refused unless
        // 0 <= minDistance <= maxDistance.
        RESULT set3DMinMaxDistance(float minDistance, float maxDistance) const;
        // Degrees, refused unless 0 <= inside <= outside <= 360; the outside volume is clamped to 0..1.
        RESULT set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume) const;
        // Refused when null.
        RESULT set3DConeOrientation(const VECTOR* orientation) const;
        // Degrees 0..360; outside is refused.
        RESULT set3DSpread(float degrees) const;
        // 0 (panned as 2D)..1 (fully positioned); outside is refused.
        RESULT set3DPanLevel(float level) const;
        // 0..5; outside is refused.
        RESULT set3DDopplerLevel(float level) const;
        // The last mixed output of the voice: numvalues magnitudes (a power of two, 64..8192) of one
        // bus channel, or numvalues samples; other counts, channels or windows are refused.
        RESULT getSpectrum(float* spectrum, int numvalues, int channeloffset, DSP_FFT_WINDOW window) const;
        RESULT getWaveData(float* wave, int numvalues, int channeloffset) const;
        RESULT setUserData(void* userdata) const;
        RESULT getUserData(void** userdata) const;
    };

    // A mix bus: its channels and child groups, then its unit chain, then its volume.
    class ChannelGroup : public Handle
    {
    public:
        // Its channels and child groups move to its parent; the master group is refused.
        RESULT release() const;
        // 0 and up, not clamped above (NaN is 0).
        RESULT setVolume(float volume) const;
        RESULT getVolume(float* volume) const;
        // Moves the group under this one; the master group, or one of this group's ancestors, is
        // refused (no cycle).
        RESULT addGroup(ChannelGroup group) const;
        RESULT getParentGroup(ChannelGroup* group) const;
        // Moves the unit to the output end of this group's chain, out of wherever it was.
        RESULT addDSP(DSP dsp) const;
        // As Channel's, of the group's mixed output.
        RESULT getSpectrum(float* spectrum, int numvalues, int channeloffset, DSP_FFT_WINDOW window) const;
        RESULT getWaveData(float* wave, int numvalues, int channeloffset) const;
    };

    // An effect unit (built in, or the caller's read callback), in at most one group's chain.
    class DSP : public Handle
    {
    public:
        // Takes it out of its chain and ends the channel that plays it.
        RESULT release() const;
        // Takes it out of its chain; the unit stays, to be added again.
        RESULT remove() const;
        // An index outside the unit's parameters, or a NaN value, is refused; each built-in unit
        // clamps its parameters to their ranges as it runs.
        RESULT setParameter(int index, float value) const;
        RESULT getParameter(int index, float* value) const;
        RESULT setBypass(bool bypass) const;
        RESULT getBypass(bool* bypass) const;
        RESULT setUserData(void* userdata) const;
        RESULT getUserData(void** userdata) const;
    };

    // A reverb zone: its properties apply fully inside minDistance and fade out to maxDistance.
    class Reverb : public Handle
    {
    public:
        RESULT release() const;
        // A null position keeps the old one; refused unless 0 <= minDistance <= maxDistance.
        RESULT set3DAttributes(const VECTOR* position, float minDistance, float maxDistance) const;
        // Copied; a null record is refused.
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

    // The kit's root: made by System_Create, owned by the caller until release. The set-up calls
    // (setOutput, setSpeakerMode, setDSPBufferSize, setSoftwareFormat) are refused with
    // FMOD_ERR_INITIALIZED once init has run; the creating and playing calls answer
    // FMOD_ERR_UNINITIALIZED before it. Any thread may call it.
    class System
    {
    public:
        // Closes the system and frees it; handles made from it then answer FMOD_ERR_INVALID_HANDLE.
        RESULT release();

        // Any OUTPUTTYPE above but 1; others are refused.
        RESULT setOutput(OUTPUTTYPE output);
        RESULT getOutput(OUTPUTTYPE* output);
        // SDL2's playback devices for the autodetected output, else 1.
        RESULT getNumDrivers(int* count);
        RESULT getDriver(int* driver);
        // An index outside the drivers is refused.
        RESULT setDriver(int driver);
        RESULT getDriverCaps(int id, unsigned int* caps, int* outputRate, int* speakerMode);
        // SPEAKERMODE values 0..9; others are refused.
        RESULT setSpeakerMode(int mode);
        // Frames a mix block (16..16384) and blocks of latency (2..16); others are refused.
        RESULT setDSPBufferSize(unsigned int length, int count);
        RESULT getDSPBufferSize(unsigned int* length, int* count);
        // Hertz 8,000..192,000 and input channels 0..8, others refused; the bus is always
        // interleaved 32-bit float, whatever format is asked for.
        RESULT setSoftwareFormat(int sampleRate, SOUND_FORMAT format, int outputChannels, int maxInputChannels,
                                 int resampler);
        RESULT getSoftwareFormat(int* sampleRate, SOUND_FORMAT* format, int* outputChannels, int* maxInputChannels,
                                 int* resampler, int* bits);
        // Voices 1..4093, others refused; starts the output (FMOD_ERR_OUTPUT_INIT, closed again, when
        // it cannot) and, for a real-time one, the stream decoder's thread.
        RESULT init(int maxChannels, unsigned int flags, void* extraDriverData);
        // Stops the mixer and the output, ending every voice; init may run again.
        RESULT close();
        // Once a frame: a non-real-time output mixes one block on the calling thread.
        RESULT update();

        // Bytes or frames of decoded audio a stream keeps ahead, 256 and up; milliseconds are refused.
        RESULT setStreamBufferSize(unsigned int size, TIMEUNIT unit);
        RESULT getStreamBufferSize(unsigned int* size, TIMEUNIT* unit);
        // Kept, never called: the desktop's device list is not watched.
        RESULT setCallback(SYSTEM_CALLBACK callback);
        // Called by the mixer thread, with the mixer lock held; null removes it.
        RESULT set3DRolloffCallback(CB_3D_ROLLOFFCALLBACK callback);
        // Refused for a negative Doppler or roll-off scale or a distance factor of 0 or less.
        RESULT set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
        // Listener 0 only; any pointer may be null to keep its value.
        RESULT set3DListenerAttributes(int listener, const VECTOR* position, const VECTOR* velocity,
                                       const VECTOR* forward, const VECTOR* up);

        // The mixer lock: everything between lockDSP and unlockDSP sees one mixer clock. Recursive;
        // each lockDSP wants its unlockDSP on the same thread.
        RESULT lockDSP();
        RESULT unlockDSP();
        // Output samples mixed since init.
        RESULT getDSPClock(unsigned int* hi, unsigned int* lo);

        // nameOrData: a file path, the data (FMOD_OPENMEMORY), or anything for FMOD_OPENUSER / user files.
        // Data in memory (exinfo->length bytes; none is refused) is copied, so the caller may free it
        // at once; data that is not a whole file of a known type answers an error and makes no sound.
        RESULT createSound(const char* nameOrData, MODE mode, CREATESOUNDEXINFO* exinfo, Sound* sound);
        // As createSound with FMOD_CREATESTREAM: decoded as it plays, on the kit's stream thread.
        RESULT createStream(const char* nameOrData, MODE mode, CREATESOUNDEXINFO* exinfo, Sound* sound);
        // channelIndex must be FMOD_CHANNEL_FREE. A free voice, else the least important one no more
        // important than the sound (the quietest among equals); FMOD_ERR_CHANNEL_ALLOC when every
        // voice is more important.
        RESULT playSound(int channelIndex, Sound sound, bool paused, Channel* channel);
        // As playSound, with the unit's read callback as the voice's source.
        RESULT playDSP(int channelIndex, DSP dsp, bool paused, Channel* channel);
        RESULT getChannelsPlaying(int* playing);

        // The master group lives as long as the system and cannot be released.
        RESULT getMasterChannelGroup(ChannelGroup* group);
        // A new group under the master; the name is copied.
        RESULT createChannelGroup(const char* name, ChannelGroup* group);
        RESULT createDSPByType(DSP_TYPE type, DSP* dsp);
        // A description without a read callback is refused; the callback runs on the mixer thread.
        RESULT createDSP(const DSP_DESCRIPTION* description, DSP* dsp);
        RESULT createReverb(Reverb* reverb);

        // Record drivers: SDL2 capture devices, and a test tone (a 440 Hz sine) when there is none.
        // A driver index outside them is refused in every call below.
        RESULT getRecordNumDrivers(int* count);
        // Copies at most nameLength - 1 bytes and a terminating zero.
        RESULT getRecordDriverInfo(int id, char* name, int nameLength);
        RESULT getRecordDriverCaps(int id, unsigned int* caps, int* minFrequency, int* maxFrequency);
        // Records into a sample sound of this system (a stream or an empty sound is refused), from
        // its start, wrapping when loop is set and stopping at its end otherwise.
        RESULT recordStart(int id, Sound sound, bool loop);
        RESULT recordStop(int id);
        RESULT isRecording(int id, bool* recording);
        // The frame the next recorded sample goes to.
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
