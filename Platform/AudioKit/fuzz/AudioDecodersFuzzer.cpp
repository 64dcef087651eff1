// Arbitrary bytes as sound data in memory: the first byte picks the decoder (sniffed, WAV, MPEG,
// Vorbis or raw PCM with a layout from the next bytes). Creation may fail but never crash or hang,
// and a created sound's frames are all readable.
#include "Platform/AudioKit/AudioKit.h"
#include <cstdint>
#include <cstring>

namespace
{
    FMOD::System* Kit()
    {
        static FMOD::System* system = [] {
            FMOD::SetDefaultOutput(FMOD::FMOD_OUTPUTTYPE_NOSOUND_NRT, nullptr);
            FMOD::System* created = nullptr;
            FMOD::System_Create(&created);
            created->init(4, 0, nullptr);
            return created;
        }();
        return system;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const FMOD::SOUND_TYPE types[] = { FMOD::FMOD_SOUND_TYPE_UNKNOWN, FMOD::FMOD_SOUND_TYPE_WAV,
                                       FMOD::FMOD_SOUND_TYPE_MPEG, FMOD::FMOD_SOUND_TYPE_OGGVORBIS,
                                       FMOD::FMOD_SOUND_TYPE_RAW };
    FMOD::CREATESOUNDEXINFO info = {};
    info.cbsize = sizeof(info);
    info.suggestedsoundtype = types[data[0] % 5];
    info.format = FMOD::SOUND_FORMAT(data[1] % 7);
    info.numchannels = data[2] % 10;
    info.defaultfrequency = 8000 * (data[3] % 7);
    info.length = unsigned(size - 4);
    FMOD::MODE mode = FMOD::FMOD_2D | FMOD::FMOD_OPENMEMORY |
                      (info.suggestedsoundtype == FMOD::FMOD_SOUND_TYPE_RAW ? FMOD::FMOD_OPENRAW : 0);
    FMOD::Sound sound;
    if (size == 4 || Kit()->createSound(reinterpret_cast<const char*>(data + 4), mode, &info, &sound) != FMOD::FMOD_OK)
        return 0;
    unsigned int bytes = 0;
    sound.getLength(&bytes, FMOD::FMOD_TIMEUNIT_PCMBYTES);
    void *p1 = nullptr, *p2 = nullptr;
    unsigned int l1 = 0, l2 = 0;
    if (bytes != 0 && sound.lock(0, bytes, &p1, &p2, &l1, &l2) == FMOD::FMOD_OK)
    {
        volatile uint8_t sum = 0;
        for (unsigned int i = 0; i < l1; ++i)
            sum = uint8_t(sum + static_cast<const uint8_t*>(p1)[i]);
        sound.unlock(p1, p2, l1, l2);
    }
    sound.release();
    return 0;
}
