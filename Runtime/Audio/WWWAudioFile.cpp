/*
 * Presents a growing download to the audio kit as a file. Bind hands over the callbacks, Open
 * allocates an OpenFile that serves as the handle, Read and Seek move its position, and Close
 * deletes it. The size is fixed at Open, while the arrived count is asked for again on each read.
 * The record holds a bare pointer, so the download must outlive the handle.
 */
#include "Runtime/Audio/WWWAudioFile.h"
#include "PlatformDependent/CommonWebPlugin/WWW.h"
#include "Runtime/Audio/AudioClip.h"
#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
    struct OpenFile
    {
        WWW* download;
        uint32_t position;
        // What Open reported, possibly an estimate; it is not corrected as more bytes arrive.
        uint32_t size;
    };

    // The partial data stays put while the lock is held.
    class PartialDataLock
    {
    public:
        // Tied to a scope so that early returns, such as Read's not-ready one, also unlock.
        explicit PartialDataLock(WWW& download) : m_Download(download) { m_Download.LockPartialData(); }
        ~PartialDataLock() { m_Download.UnlockPartialData(); }
        PartialDataLock(const PartialDataLock&) = delete;
        PartialDataLock& operator=(const PartialDataLock&) = delete;

    private:
        WWW& m_Download;
    };
}

namespace WWWAudioFile
{
    void Bind(FMOD::CREATESOUNDEXINFO& info, WWW& download)
    {
        info.useropen = &Open;
        info.userclose = &Close;
        info.userread = &Read;
        info.userseek = &Seek;
        info.userdata = &download;
    }

    FMOD::RESULT Open(const char*, int, unsigned int* fileSize, void** handle, void** userdata)
    {
        // The kit passes the address of the user data, hence the extra dereference to reach the
        // download.
        auto* download = userdata != nullptr ? static_cast<WWW*>(*userdata) : nullptr;
        if (download == nullptr || fileSize == nullptr || handle == nullptr)
            return FMOD::FMOD_ERR_INVALID_PARAM;
        uint32_t arrived;
        {
            PartialDataLock lock(*download);
            arrived = download->GetPartialSize();
        }
        // Returns before a record is allocated, so a refused open leaves nothing to close.
        if (arrived == 0)
            return FMOD::FMOD_ERR_NOTREADY;
        const float progress = download->GetProgress();
        // 100 bytes at a progress of 0.25 give 400. The cap below matters because converting a
        // double beyond the range of uint32_t is undefined.
        const double estimate = progress > 0.0F ? double(arrived) / double(progress) : 0.0;
        const uint32_t unknown = std::numeric_limits<uint32_t>::max();
        *fileSize = progress > 0.0F ? uint32_t(std::min(estimate, double(unknown))) : unknown;
        // An ended download without a length reports no progress, but its size is known.
        if (download->IsDownloadingDone())
            *fileSize = arrived;
        *handle = new OpenFile { download, 0, *fileSize };
        return FMOD::FMOD_OK;
    }

    FMOD::RESULT Close(void* handle, void*)
    {
        if (handle == nullptr)
            return FMOD::FMOD_ERR_INVALID_PARAM;
        // Frees the record only; the download is left alone.
        delete static_cast<OpenFile*>(handle);
        return FMOD::FMOD_OK;
    }

    FMOD::RESULT Read(void* handle, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead, void*)
    {
        auto* file = static_cast<OpenFile*>(handle);
        if (file == nullptr || bytesRead == nullptr)
            return FMOD::FMOD_ERR_INVALID_PARAM;
        *bytesRead = 0;
        PartialDataLock lock(*file->download);
        const uint32_t arrived = file->download->GetPartialSize();
        // A seek may have gone past the arrived bytes. Without this test the unsigned subtraction
        // below would wrap to a huge count.
        if (file->position > arrived)
            return FMOD::FMOD_ERR_NOTREADY;
        // With 100 bytes arrived and the position at 60, a request for 60 yields 40.
        const uint32_t count = std::min<uint32_t>(sizeBytes, arrived - file->position);
        if (count > 0)
            std::memcpy(buffer, file->download->GetPartialData() + file->position, count);
        file->position += count;
        *bytesRead = count;
        // A short read reports the end even if more is still to come. The position has advanced by
        // what was copied, so a later read carries on from there.
        return count < sizeBytes ? FMOD::FMOD_ERR_FILE_EOF : FMOD::FMOD_OK;
    }

    FMOD::RESULT Seek(void* handle, unsigned int position, void*)
    {
        auto* file = static_cast<OpenFile*>(handle);
        if (file == nullptr)
            return FMOD::FMOD_ERR_INVALID_PARAM;
        // While the download runs, only what has arrived can be reached: the decoders skip chunks
        // by seeking, so seeks within the bytes at hand stay allowed.
        const AudioClip* clip = file->download->m_AudioClip;
        uint32_t reachable = file->size;
        // With a size of 400 and 100 arrived, a seek to 300 fails for a streaming clip but
        // succeeds otherwise, leaving Read to answer not ready.
        if (clip != nullptr && clip->IsStreamingWhileLoading())
        {
            PartialDataLock lock(*file->download);
            reachable = std::min(reachable, file->download->GetPartialSize());
        }
        // The bound itself is allowed, so a seek to the very end succeeds.
        if (position > reachable)
            return FMOD::FMOD_ERR_FILE_COULDNOTSEEK;
        file->position = position;
        return FMOD::FMOD_OK;
    }
}
