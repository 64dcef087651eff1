#pragma once
// A shared library opened by its first use in a scope of its own, with its entries looked up by name.
#include <dlfcn.h>
#include <string>

namespace host
{
    // Opens name with its symbols kept to itself and has find fill library from the handle, returning
    // the first entry it lacks or nothing; false with the reason in error when the library is missing
    // or lacks one. Never closed: what it made may outlive any owner.
    template<class Library, class Find>
    bool OpenScopedLibrary(const char* name, Library& library, std::string& error, Find find)
    {
        void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
        {
            const char* reason = dlerror();
            error = reason != nullptr ? reason : std::string(name) + " could not be loaded";
            return false;
        }
        const std::string missing = find(handle, library);
        if (!missing.empty())
        {
            error = std::string(name) + " lacks " + missing;
            return false;
        }
        return true;
    }

    template<class Entry>
    void FindScopedEntry(void* handle, const char* prefix, const char* name, Entry& entry, std::string& missing)
    {
        const std::string symbol = std::string(prefix) + name;
        entry = reinterpret_cast<Entry>(dlsym(handle, symbol.c_str()));
        if (entry == nullptr && missing.empty())
            missing = symbol;
    }
}

// The find of OpenScopedLibrary for a Library of the entries that entries(X) lists, each the symbol
// of prefix and its name.
#define ZIRUZ_SCOPED_LIBRARY_FIND(Library, entries, symbolPrefix) \
    [](void* handle, Library& library) {                          \
        const char* const prefix = symbolPrefix;                  \
        std::string missing;                                      \
        entries(ZIRUZ_SCOPED_LIBRARY_FIND_ENTRY) return missing;  \
    }
#define ZIRUZ_SCOPED_LIBRARY_FIND_ENTRY(name) ::host::FindScopedEntry(handle, prefix, #name, library.name, missing);
