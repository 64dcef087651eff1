#pragma once

// The publisher services' views over the frame, drawn by the shell as the device's views lie over
// the GL view: the portal's button, its pages (the web view's pictures), the toast, the loaded news
// banner, the server's pop-up and the services' alerts. The services' artwork is not part of this
// system, so their buttons and bars are drawn as plain shapes with their labels. The portal's pages
// show when web views are installed (InstallWebKitLivePages): the player leaves them out, since the
// engine's frames stop changing once a WebKitGTK view lives in its process. Main thread only.
void InstallPublisherOverlayView();
