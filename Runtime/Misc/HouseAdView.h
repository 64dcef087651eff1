#pragma once

// The device's ads as the frame shows them, over the finished frame and below the on-screen
// keyboard: the shown banners in the GL view, and a banner's open page or a presented interstitial
// over the whole window with its close button. The ads lay out in points; they are drawn in the
// screen's pixels at the main screen's scale. Main thread only.
void DrawHouseAds();
// The frame while a full-screen ad pauses the player: the ad alone, as the shell shows it.
void DrawHouseAdFrame();
