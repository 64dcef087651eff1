#pragma once
#include <string>

// The publisher services' views over the frame, drawn by the shell as the device's views lie over
// the GL view: the portal's button, its pages (the web view's pictures), the toast, the loaded news
// banner, the server's pop-up and the services' alerts, their texts in the game's Korean, Japanese
// and Chinese face, and the game's own page viewer over them all. Artwork the bundles lack is drawn
// as plain shapes with their labels. Installing the view also installs the WebKitGTK web views the
// portal's pages show in. Main thread only.
void InstallPublisherOverlayView();
// The page viewer opens the web page over the frame; false when the address is no web page.
bool ShowWebPageOverFrame(const std::string& url);
// A touch at a point of the screen (points, landscape): true when a view took it, so it reaches
// nothing else; ended is the touch's end, which taps the view's control.
bool HandlePublisherOverlayTouch(float x, float y, bool ended);
// The keyboard's typing and keys while a portal or banner page tapped last shows: true when the page
// took them. A key's release always reaches the game, which may have seen it pressed.
bool HandlePublisherOverlayText(const std::string& text);
bool HandlePublisherOverlayKey(int keyCode, bool down);
