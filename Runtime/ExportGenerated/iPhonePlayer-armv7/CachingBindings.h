#pragma once
#include <mono/metadata/object.h>

// The native of Caching.index that builds its array of CacheIndex values.
extern "C"
{
    // One element per cache folder the caching manager lists: name, used bytes (low 32 bits), expiry.
    MonoArray* VarurIzorov_Caching_get_index();
}
