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
