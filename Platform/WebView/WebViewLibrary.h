#pragma once
#include "Platform/WebView/OffscreenWebView.h"
#include <string>

// What the view library (WebKitGTK, GTK and their closure) gives the player, which opens it with the
// first page: plain functions over a page of its own, so no type crosses the boundary but the
// handlers, the picture and strings.
namespace webview
{
    struct LibraryPage;

    struct Library
    {
        bool (*isAvailable)(std::string& error);
        LibraryPage* (*create)(int width, int height, Handlers handlers, std::string& error);
        void (*destroy)(LibraryPage* page);
        void (*load)(LibraryPage* page, const std::string& address);
        void (*postForm)(LibraryPage* page, const std::string& address, const std::string& fields);
        void (*loadFile)(LibraryPage* page, const std::string& path);
        void (*loadHtml)(LibraryPage* page, const std::string& html);
        void (*runScript)(LibraryPage* page, const std::string& script);
        void (*stop)(LibraryPage* page);
        void (*resize)(LibraryPage* page, int width, int height);
        std::string (*getAddress)(const LibraryPage* page);
        bool (*isLoading)(const LibraryPage* page);
        bool (*takeSnapshot)(LibraryPage* page, Picture& picture, double timeoutSeconds);
        void (*pump)();
    };
}

// The library's one exported symbol.
#define ZIRUZ_WEBVIEW_LIBRARY_ENTRY "ZiruzWebViewLibrary"
extern "C" const webview::Library* ZiruzWebViewLibrary();
