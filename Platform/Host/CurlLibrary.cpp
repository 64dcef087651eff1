/*
 * Loads libcurl at run time and publishes a table of its functions. The first OpenCurlLibrary call
 * does the work under a once flag; success is a single pointer, stored last, that other threads
 * may read without a lock. A failure is final for the process, and its reason is kept for later
 * callers.
 */
#include "Platform/Host/CurlLibrary.h"
#include <atomic>
#include <dlfcn.h>
#include <mutex>

namespace host
{
    namespace
    {
        // Filled in by Open and reached by others only through s_Opened, so a partly filled table
        // is never seen.
        CurlLibrary s_Library;
        std::atomic<const CurlLibrary*> s_Opened { nullptr };
        // Written only inside Open. Readers come after call_once, which orders their read behind
        // that write.
        std::string s_Error;
        std::once_flag s_OpenOnce;

        template<typename Function>
        bool Find(void* handle, const char* name, Function& function)
        {
            // The type is deduced from the table's field, so each pointer gets the signature the
            // curl header declares.
            function = reinterpret_cast<Function>(dlsym(handle, name));
            if (function == nullptr)
                s_Error = std::string("libcurl lacks ") + name;
            return function != nullptr;
        }

        void Open()
        {
            // Never closed: handles, and the library's own threads, may outlive any owner.
            void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr)
            {
                const char* reason = dlerror();
                s_Error = reason != nullptr ? reason : "libcurl.so.4 could not be loaded";
                return;
            }
            CurlLibrary& l = s_Library;
            // Needed just once, so it has no place in the table.
            decltype(&curl_global_init) globalInit = nullptr;
            // The chain stops at the first missing entry, and the error names that one.
            if (!Find(handle, "curl_global_init", globalInit) || !Find(handle, "curl_easy_init", l.easy_init) ||
                !Find(handle, "curl_easy_setopt", l.easy_setopt) ||
                !Find(handle, "curl_easy_getinfo", l.easy_getinfo) ||
                !Find(handle, "curl_easy_strerror", l.easy_strerror) ||
                !Find(handle, "curl_easy_cleanup", l.easy_cleanup) ||
                !Find(handle, "curl_slist_append", l.slist_append) ||
                !Find(handle, "curl_slist_free_all", l.slist_free_all) ||
                !Find(handle, "curl_multi_init", l.multi_init) ||
                !Find(handle, "curl_multi_add_handle", l.multi_add_handle) ||
                !Find(handle, "curl_multi_remove_handle", l.multi_remove_handle) ||
                !Find(handle, "curl_multi_perform", l.multi_perform) ||
                !Find(handle, "curl_multi_info_read", l.multi_info_read) ||
                !Find(handle, "curl_multi_poll", l.multi_poll) || !Find(handle, "curl_multi_wakeup", l.multi_wakeup) ||
                !Find(handle, "curl_multi_cleanup", l.multi_cleanup) || !Find(handle, "curl_url", l.url) ||
                !Find(handle, "curl_url_set", l.url_set) || !Find(handle, "curl_url_get", l.url_get) ||
                !Find(handle, "curl_url_cleanup", l.url_cleanup) || !Find(handle, "curl_free", l.free))
                return;
            if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            {
                s_Error = "libcurl could not be initialised";
                return;
            }
            // The release store pairs with the acquire loads: whoever sees the pointer also sees
            // the filled table and an initialised library.
            s_Opened.store(&s_Library, std::memory_order_release);
        }
    }

    const CurlLibrary* OpenCurlLibrary(std::string& error)
    {
        // Threads that arrive during the first call wait here until Open has returned.
        std::call_once(s_OpenOnce, Open);
        const CurlLibrary* library = s_Opened.load(std::memory_order_acquire);
        if (library == nullptr)
            error = s_Error;
        return library;
    }

    // Never starts a load; it stays null before the first open and after a failed one.
    const CurlLibrary* GetOpenedCurlLibrary() { return s_Opened.load(std::memory_order_acquire); }
}
