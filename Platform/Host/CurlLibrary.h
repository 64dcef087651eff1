#pragma once
// libcurl, the transport of downloads and streamed movies, opened with the first transfer rather than
// with the program: a player that fetches nothing loads neither it nor the two dozen libraries behind
// it, and the GL driver loaded later resolves its symbols past fewer of them.
#include <curl/curl.h>
#include <string>

namespace host
{
    struct CurlLibrary
    {
        decltype(&curl_easy_init) easy_init;
        decltype(&curl_easy_setopt) easy_setopt;
        decltype(&curl_easy_getinfo) easy_getinfo;
        decltype(&curl_easy_strerror) easy_strerror;
        decltype(&curl_easy_cleanup) easy_cleanup;
        decltype(&curl_slist_append) slist_append;
        decltype(&curl_slist_free_all) slist_free_all;
        decltype(&curl_multi_init) multi_init;
        decltype(&curl_multi_add_handle) multi_add_handle;
        decltype(&curl_multi_remove_handle) multi_remove_handle;
        decltype(&curl_multi_perform) multi_perform;
        decltype(&curl_multi_info_read) multi_info_read;
        decltype(&curl_multi_poll) multi_poll;
        decltype(&curl_multi_wakeup) multi_wakeup;
        decltype(&curl_multi_cleanup) multi_cleanup;
        decltype(&curl_url) url;
        decltype(&curl_url_set) url_set;
        decltype(&curl_url_get) url_get;
        decltype(&curl_url_cleanup) url_cleanup;
        decltype(&curl_free) free;
    };

    // Opens and initialises the library on the first call, from any thread; null when it is missing or
    // lacks an entry, with the reason in error.
    const CurlLibrary* OpenCurlLibrary(std::string& error);
    // The library if a call above opened it, else null: what only tends transfers already made asks
    // this.
    const CurlLibrary* GetOpenedCurlLibrary();
}
