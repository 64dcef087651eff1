#include "Runtime/BaseClasses/ObjectMemory.h"
#include <new>

void* AllocateObjectMemory(size_t size, int)
{
    return ::operator new(size);
}

void FreeObjectMemory(void* memory, int)
{
    ::operator delete(memory);
}
