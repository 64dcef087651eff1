/*
 * Holds the installed texture device in a plain pointer and draws identifiers from an atomic
 * counter.
 */
#include "Runtime/GfxDevice/TextureDevice.h"
#include <atomic>

namespace
{
    TextureDevice* s_Device = nullptr;
    std::atomic<int> s_LastTextureID { 0 };
}

TextureDevice* GetTextureDevice() { return s_Device; }
void SetTextureDevice(TextureDevice* device) { s_Device = device; }
int CreateTextureID() { return ++s_LastTextureID; }
