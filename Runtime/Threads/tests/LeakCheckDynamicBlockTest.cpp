// The leak check at the exit of a process one of whose threads holds a library's dynamic
// thread-local block that the allocator placed 16 bytes past a page's start: the check must end
// with its verdict, not crash. Each attempt's thread takes blocks of the library block's size until
// the next in line starts 16 bytes past a page, then its first use of the library's block takes
// that one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

namespace
{
    const size_t kBlockSize = 48;
    const uintptr_t kPageSize = 4096;
    const uintptr_t kPastPage = 16;
    const int kProbes = 2048;
    const int kAttempts = 64;

    using BlockOf = char* (*)();
    BlockOf s_BlockOf;
    sem_t s_Tried;
    bool s_Placed;

    void* Attempt(void*)
    {
        static void* probes[kProbes];
        int taken = 0;
        while (taken < kProbes)
        {
            probes[taken] = malloc(kBlockSize);
            ++taken;
            if (taken < 2)
                continue;
            const intptr_t stride = static_cast<char*>(probes[taken - 1]) - static_cast<char*>(probes[taken - 2]);
            if ((reinterpret_cast<uintptr_t>(probes[taken - 1]) + stride) % kPageSize == kPastPage)
                break;
        }
        const uintptr_t block = reinterpret_cast<uintptr_t>(s_BlockOf());
        for (int i = 0; i < taken; ++i)
            free(probes[i]);
        s_Placed = block % kPageSize == kPastPage;
        sem_post(&s_Tried);
        // The placed block's thread lives on to the process's exit, where the check meets its block.
        while (s_Placed)
            pause();
        return nullptr;
    }
}

int main(int argc, char** argv)
{
    void* library = argc == 2 ? dlopen(argv[1], RTLD_NOW) : nullptr;
    s_BlockOf = library != nullptr ? reinterpret_cast<BlockOf>(dlsym(library, "BlockOfThisThread")) : nullptr;
    if (s_BlockOf == nullptr)
    {
        fprintf(stderr, "FAILED: no block library at %s\n", argc == 2 ? argv[1] : "(none given)");
        return 1;
    }
    sem_init(&s_Tried, 0, 0);
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        pthread_t thread;
        if (pthread_create(&thread, nullptr, &Attempt, nullptr) != 0)
            break;
        sem_wait(&s_Tried);
        if (s_Placed)
        {
            printf("A block placed 16 bytes past a page's start at attempt %d\n", attempt + 1);
            return 0;
        }
        pthread_join(thread, nullptr);
    }
    fprintf(stderr, "FAILED: no attempt placed the block 16 bytes past a page's start\n");
    return 1;
}
