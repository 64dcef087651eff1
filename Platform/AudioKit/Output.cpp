/*
 * Carries mixed blocks to their destination and feeds captured sound back to the kit. CreateOutput
 * picks the kind: MixingOutput owns a block and an optional WavWriter, and its subclasses drive it
 * from Update or from a paced thread, while SdlOutput mixes inside SDL's callback. An output runs
 * only after Start succeeds, and destroying it stops its thread or device. The playback threads
 * take the kit lock for one block at a time, so other kit calls can get in between.
 */
#include "Platform/AudioKit/KitState.h"
#include "Platform/Host/SdlLibrary.h"
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>

// Where the mixer's blocks go: SDL2 audio, nothing, or a WAV file; in real time on a thread of their
// own (SDL's audio thread for SDL) or one block per System::update. SDL capture for recording.
namespace FMOD::detail
{
    namespace
    {
        // The library with its sound devices started, or null.
        const host::SdlLibrary* StartSdlAudio()
        {
            std::string error;
            const host::SdlLibrary* sdl = host::OpenSdlLibrary(error);
            // WasInit is asked first, so repeated calls don't raise SDL's count of subsystem
            // starts.
            return sdl != nullptr && (sdl->WasInit(SDL_INIT_AUDIO) != 0 || sdl->InitSubSystem(SDL_INIT_AUDIO) == 0)
                       ? sdl
                       : nullptr;
        }

        // 32-bit float stereo; the sizes are written when the file closes.
        class WavWriter
        {
        public:
            WavWriter(const std::string& path, int rate) : m_File(std::fopen(path.c_str(), "wb")), m_Rate(rate)
            {
                if (m_File != nullptr)
                    WriteHeader();
            }
            // Writes the header again over the first one, now with the final m_Bytes. Both are 44
            // bytes long, so no sample is overwritten.
            ~WavWriter()
            {
                if (m_File == nullptr)
                    return;
                std::fseek(m_File, 0, SEEK_SET);
                WriteHeader();
                std::fclose(m_File);
            }
            bool IsOpen() const { return m_File != nullptr; }
            void Write(const float* samples, size_t count)
            {
                if (m_File == nullptr)
                    return;
                // Counts what fwrite really wrote, so the sizes stay true after a short write.
                m_Bytes += uint32_t(std::fwrite(samples, sizeof(float), count, m_File) * sizeof(float));
                // The samples can be read while the kit runs; the sizes follow at the close.
                std::fflush(m_File);
            }

        private:
            // Lowest byte first, as WAV requires on any machine: 44 in four bytes is 2C 00 00 00.
            void Put(uint32_t value, int bytes)
            {
                for (int i = 0; i < bytes; ++i)
                    std::fputc(int((value >> (8 * i)) & 0xFF), m_File);
            }
            void WriteHeader()
            {
                std::fwrite("RIFF", 1, 4, m_File);
                // The RIFF size counts what follows it: the 44 header bytes less the first 8 make
                // 36, plus the samples.
                Put(36 + m_Bytes, 4);
                std::fwrite("WAVEfmt ", 1, 8, m_File);
                Put(16, 4);
                // Format 3 is floating point. For stereo at 48000 the byte rate below is 48000 * 2
                // * 4 = 384000.
                Put(3, 2);
                Put(kBusChannels, 2);
                Put(uint32_t(m_Rate), 4);
                Put(uint32_t(m_Rate) * kBusChannels * 4, 4);
                Put(kBusChannels * 4, 2);
                Put(32, 2);
                std::fwrite("data", 1, 4, m_File);
                Put(m_Bytes, 4);
            }
            FILE* m_File;
            int m_Rate;
            uint32_t m_Bytes = 0;
        };

        class MixingOutput : public Output
        {
        public:
            MixingOutput(Kit& kit, bool writeFile) : m_Kit(kit), m_WriteFile(writeFile) {}
            RESULT Start() override
            {
                m_Block.resize(size_t(m_Kit.blockLength) * kBusChannels);
                if (m_WriteFile)
                {
                    m_Writer = std::make_unique<WavWriter>(m_Kit.wavPath, m_Kit.sampleRate);
                    if (!m_Writer->IsOpen())
                        return FMOD_ERR_OUTPUT_INIT;
                }
                return FMOD_OK;
            }

        protected:
            // Caller holds the kit lock.
            void MixOne()
            {
                m_Kit.MixBlock(m_Block.data());
                if (m_Writer)
                    m_Writer->Write(m_Block.data(), m_Block.size());
            }
            Kit& m_Kit;

        private:
            bool m_WriteFile;
            std::vector<float> m_Block;
            std::unique_ptr<WavWriter> m_Writer;
        };

        class NonRealTimeOutput : public MixingOutput
        {
        public:
            using MixingOutput::MixingOutput;
            // One block for each call, so sound time advances with the updates and not with the
            // clock on the wall.
            void Update() override { MixOne(); }
        };

        class ThreadedOutput : public MixingOutput
        {
        public:
            using MixingOutput::MixingOutput;
            // The thread is joined here because the base class then destroys the block and the
            // writer it uses. The kit lock must not be held by the caller: the thread may be
            // waiting for it, and join would never return.
            ~ThreadedOutput() override
            {
                {
                    std::lock_guard<std::mutex> lock(m_StopMutex);
                    m_Stop = true;
                }
                // Woken at once: a close waits for no rest of a block, which can last seconds.
                m_Woken.notify_all();
                if (m_Thread.joinable())
                    m_Thread.join();
            }
            RESULT Start() override
            {
                RESULT result = MixingOutput::Start();
                if (result != FMOD_OK)
                    return result;
                // A block of 1024 frames at 48000 lasts about 21.3 ms.
                auto blockTime = std::chrono::duration<double>(double(m_Kit.blockLength) / m_Kit.sampleRate);
                m_Thread = std::thread([this, blockTime] {
                    auto next = std::chrono::steady_clock::now();
                    for (;;)
                    {
                        {
                            std::lock_guard<std::recursive_mutex> guard(m_Kit.lock);
                            MixOne();
                        }
                        // Added to the last deadline, not to the present time, so delays don't
                        // pile up; after a slow block the next ones run without a wait until they
                        // have caught up.
                        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(blockTime);
                        std::unique_lock<std::mutex> lock(m_StopMutex);
                        if (m_Woken.wait_until(lock, next, [this] { return m_Stop; }))
                            return;
                    }
                });
                return FMOD_OK;
            }

        private:
            std::mutex m_StopMutex;
            std::condition_variable m_Woken;
            bool m_Stop = false;
            std::thread m_Thread;
        };

        class SdlOutput : public Output
        {
        public:
            explicit SdlOutput(Kit& kit) : m_Kit(kit) {}
            ~SdlOutput() override
            {
                // Closing waits for a running callback, which may itself be waiting for the kit
                // lock, so that lock must not be held here.
                if (m_Device != 0)
                    host::OpenedSdlLibrary().CloseAudioDevice(m_Device);
            }
            RESULT Start() override
            {
                const host::SdlLibrary* sdl = StartSdlAudio();
                if (sdl == nullptr)
                    return FMOD_ERR_OUTPUT_INIT;
                SDL_AudioSpec want = {};
                want.freq = m_Kit.sampleRate;
                want.format = AUDIO_F32SYS;
                want.channels = kBusChannels;
                want.samples = Uint16(m_Kit.blockLength);
                want.callback = &Callback;
                want.userdata = this;
                // SDL gives null for an index out of range, and a null name opens the default
                // device.
                const char* name = sdl->GetAudioDeviceName(m_Kit.driver, 0);
                m_Block.resize(size_t(m_Kit.blockLength) * kBusChannels);
                // No changes are allowed, so SDL converts for the device itself and Callback can
                // count on the format asked for. The device opens paused and asks for nothing
                // until it is released below.
                m_Device = sdl->OpenAudioDevice(name, 0, &want, nullptr, 0);
                if (m_Device == 0)
                    return FMOD_ERR_OUTPUT_INIT;
                sdl->PauseAudioDevice(m_Device, 0);
                return FMOD_OK;
            }

        private:
            // SDL asks for any amount; the mixer makes whole blocks, the rest waits for the next call.
            static void Callback(void* self, Uint8* stream, int length)
            {
                auto& output = *static_cast<SdlOutput*>(self);
                auto* out = reinterpret_cast<float*>(stream);
                size_t wanted = size_t(length) / sizeof(float);
                while (wanted > 0)
                {
                    // With blocks of 2048 floats and the last one used up, a request for 3000
                    // copies one whole block and 952 floats of a second, leaving 1096 for the next
                    // call.
                    if (output.m_Used == output.m_Block.size())
                    {
                        std::lock_guard<std::recursive_mutex> guard(output.m_Kit.lock);
                        output.m_Kit.MixBlock(output.m_Block.data());
                        output.m_Used = 0;
                    }
                    size_t count = std::min(wanted, output.m_Block.size() - output.m_Used);
                    std::memcpy(out, output.m_Block.data() + output.m_Used, count * sizeof(float));
                    output.m_Used += count;
                    out += count;
                    wanted -= count;
                }
            }
            Kit& m_Kit;
            SDL_AudioDeviceID m_Device = 0;
            std::vector<float> m_Block;
            // The block starts out zeroed and counts as unplayed, so one block of silence comes
            // before the first mix.
            size_t m_Used = 0;
        };

        // Never waits for the mixer lock: the lock's holder may be closing this device.
        void CaptureCallback(void* userdata, Uint8* stream, int length)
        {
            auto& recording = *static_cast<Recording*>(userdata);
            // When the lock is busy, the samples of this call are dropped.
            std::unique_lock<std::recursive_mutex> guard(recording.kit->lock, std::try_to_lock);
            if (guard.owns_lock())
                recording.kit->WriteRecorded(recording, reinterpret_cast<const float*>(stream),
                                             size_t(length) / sizeof(float));
        }
    }

    std::unique_ptr<Output> CreateOutput(Kit& kit, OUTPUTTYPE type)
    {
        // The flag chooses whether a WAV file is written; types not listed go to SDL.
        switch (type)
        {
        case FMOD_OUTPUTTYPE_NOSOUND: return std::make_unique<ThreadedOutput>(kit, false);
        case FMOD_OUTPUTTYPE_WAVWRITER: return std::make_unique<ThreadedOutput>(kit, true);
        case FMOD_OUTPUTTYPE_NOSOUND_NRT: return std::make_unique<NonRealTimeOutput>(kit, false);
        case FMOD_OUTPUTTYPE_WAVWRITER_NRT: return std::make_unique<NonRealTimeOutput>(kit, true);
        default: return std::make_unique<SdlOutput>(kit);
        }
    }

    namespace
    {
        int CountDevices(int capture)
        {
            const host::SdlLibrary* sdl = StartSdlAudio();
            // SDL answers with a negative number when it can't list the devices, which counts as
            // none here.
            return sdl != nullptr ? std::max(sdl->GetNumAudioDevices(capture), 0) : 0;
        }
    }

    int CountPlaybackDevices() { return CountDevices(0); }

    int CountCaptureDevices() { return CountDevices(1); }

    // The string belongs to SDL: copy it to keep it, and don't free it. Null when SDL can't start
    // or the index is bad.
    const char* CaptureDeviceName(int index)
    {
        const host::SdlLibrary* sdl = StartSdlAudio();
        return sdl != nullptr ? sdl->GetAudioDeviceName(index, 1) : nullptr;
    }

    // Returns the SDL device id, or 0 on failure. The callback gets recording by address, so it
    // must neither move nor be destroyed before CloseCaptureDevice.
    uint32_t OpenCaptureDevice(Recording& recording, int index, int frequency)
    {
        SDL_AudioSpec want = {};
        want.freq = frequency;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 1024;
        want.callback = &CaptureCallback;
        want.userdata = &recording;
        const host::SdlLibrary* sdl = StartSdlAudio();
        if (sdl == nullptr)
            return 0;
        SDL_AudioDeviceID device = sdl->OpenAudioDevice(sdl->GetAudioDeviceName(index, 1), 1, &want, nullptr, 0);
        if (device != 0)
            sdl->PauseAudioDevice(device, 0);
        return device;
    }

    // Accepts the 0 of a failed OpenCaptureDevice and does nothing with it.
    void CloseCaptureDevice(uint32_t device)
    {
        if (device != 0)
            host::OpenedSdlLibrary().CloseAudioDevice(device);
    }
}
