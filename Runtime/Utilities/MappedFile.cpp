#include "Runtime/Utilities/MappedFile.h"
#include "Runtime/Utilities/File.h"
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // The ranges the bus-error handler may mend; a free slot has begin 0. The handler only reads.
    struct MappingSlot
    {
        std::atomic<uintptr_t> begin { 0 };
        std::atomic<uintptr_t> end { 0 };
    };
    MappingSlot s_Slots[MappedFile::kMaxMappings];
    uintptr_t s_PageSize = 4096;
    struct sigaction s_PreviousAction;

    void OnBusError(int signal, siginfo_t* info, void* context)
    {
        const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
        for (MappingSlot& slot : s_Slots)
        {
            const uintptr_t begin = slot.begin.load(std::memory_order_acquire);
            const uintptr_t end = slot.end.load(std::memory_order_relaxed);
            if (begin == 0 || address < begin || address >= end)
                continue;
            // The file ends before this page, and so before every later one: zeros from here on.
            const uintptr_t page = address & ~(s_PageSize - 1);
            void* zeros = mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                               MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (zeros != MAP_FAILED)
                return;
            break;
        }
        if ((s_PreviousAction.sa_flags & SA_SIGINFO) != 0)
            s_PreviousAction.sa_sigaction(signal, info, context);
        else if (s_PreviousAction.sa_handler != SIG_DFL && s_PreviousAction.sa_handler != SIG_IGN)
            s_PreviousAction.sa_handler(signal);
        else
        {
            // Back to the default: the access runs again and ends the process as it would have.
            struct sigaction fallback = {};
            fallback.sa_handler = SIG_DFL;
            sigaction(SIGBUS, &fallback, nullptr);
        }
    }

    void InstallBusErrorHandler()
    {
        s_PageSize = uintptr_t(sysconf(_SC_PAGESIZE));
        struct sigaction action = {};
        action.sa_sigaction = &OnBusError;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &s_PreviousAction);
    }

    std::mutex s_SlotLock; // between mappings; never taken by the handler

    bool ClaimSlot(uintptr_t begin, uintptr_t end, size_t& index)
    {
        std::lock_guard<std::mutex> lock(s_SlotLock);
        for (size_t i = 0; i < MappedFile::kMaxMappings; ++i)
        {
            if (s_Slots[i].begin.load(std::memory_order_relaxed) != 0)
                continue;
            // The handler trusts end once it sees begin.
            s_Slots[i].end.store(end, std::memory_order_relaxed);
            s_Slots[i].begin.store(begin, std::memory_order_release);
            index = i;
            return true;
        }
        return false;
    }
}

bool MappedFile::Map(const std::string& path)
{
    Unmap();
    static std::once_flag installed;
    std::call_once(installed, InstallBusErrorHandler);
    int fd = open(PathToAbsolutePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status;
    void* data = MAP_FAILED;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        // Populated at once: its readers go through the whole file, and a fault on every first
        // touch costs more than filling the page tables in one pass.
        data = mmap(nullptr, size_t(status.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    close(fd);
    if (data == MAP_FAILED)
        return false;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(data);
    if (!ClaimSlot(begin, begin + size_t(status.st_size), m_Slot))
    {
        munmap(data, size_t(status.st_size));
        return false;
    }
    m_Data = static_cast<uint8_t*>(data);
    m_Size = size_t(status.st_size);
    return true;
}

void MappedFile::Unmap()
{
    if (m_Data == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(s_SlotLock);
        s_Slots[m_Slot].begin.store(0, std::memory_order_release);
    }
    munmap(m_Data, m_Size);
    m_Data = nullptr;
    m_Size = 0;
}
