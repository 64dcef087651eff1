#pragma once
#include "services/live/LiveWebPage.h"

// The portal's web view over the player's off-screen WebKitGTK page; its GTK events are dispatched
// from the services' run loop while a page lives. Installs itself as the web view factory.
void InstallWebKitLivePages();
// The pages alive, newest last, for the shell that draws them.
class WebKitLivePage;
namespace webview
{
    struct Picture;
}
struct LivePageView
{
    float x, y, width, height;
    bool hidden;
};
// Each live page's place and its latest picture; false when it has none yet.
bool GetLivePagePicture(size_t index, LivePageView& view, webview::Picture& picture);
size_t GetLivePageCount();
// A page's place without its picture; false past the last page.
bool GetLivePagePlace(size_t index, LivePageView& view);
// A tap at a point of the page, in its own points.
void TapLivePage(size_t index, float x, float y);
