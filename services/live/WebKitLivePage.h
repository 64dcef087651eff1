#pragma once
#include "Platform/WebView/OffscreenWebView.h"
#include "services/live/LiveWebPage.h"

// The portal's web view over the player's off-screen WebKitGTK page; its GTK events are dispatched
// from the services' run loop while a page lives. Installs itself as the web view factory.
void InstallWebKitLivePages();
// The pages alive, newest last, for the shell that draws them.
class WebKitLivePage;
struct LivePageView
{
    float x, y, width, height;
    bool hidden;
};
// Each live page's place and its latest picture; false when it has none yet.
bool GetLivePagePicture(size_t index, LivePageView& view, webview::Picture& picture);
size_t GetLivePageCount();
// The index of a page among the live ones; the count when it is none of them.
size_t FindLivePage(const LiveWebPage* page);
// A page's place without its picture; false past the last page.
bool GetLivePagePlace(size_t index, LivePageView& view);
// A tap at a point of the page, in its own points; the page then takes the keyboard's typing.
void TapLivePage(size_t index, float x, float y);
// A tap beside every page: none takes the typing.
void BlurLivePages();
// Typing and the keys that edit it, to the page tapped last while it shows; false when none takes them.
bool TypeIntoLivePage(const std::string& text);
bool LivePageTakesTyping();
bool PressLivePageKey(webview::OffscreenWebView::Key key);
