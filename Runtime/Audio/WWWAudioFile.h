#pragma once
#include "Platform/AudioKit/AudioKit.h"

class WWW;

// The kit's file callbacks over a download's bytes, so a clip decodes what has arrived so far. The
// file's size is estimated from the progress while the download runs. The kit's stream thread calls
// them; the bytes are read under the download's partial-data lock.
namespace WWWAudioFile
{
    // Fills the callbacks and names the download as their user data.
    void Bind(FMOD::CREATESOUNDEXINFO& info, WWW& download);

    FMOD::RESULT Open(const char* name, int unicode, unsigned int* fileSize, void** handle, void** userdata);
    FMOD::RESULT Close(void* handle, void* userdata);
    FMOD::RESULT Read(void* handle, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead, void* userdata);
    FMOD::RESULT Seek(void* handle, unsigned int position, void* userdata);
}
