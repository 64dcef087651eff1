#pragma once
#include "Runtime/BaseClasses/GameManager.h"
#include "math/Color.h"
#include "math/Rect.h"
#include <string>

// The project-wide player options: names, screen defaults and orientations, rendering path and
// colour space, background behaviour, and the options of other platforms that the record carries
// along unused. Loaded before the graphics device exists. Main thread only.
class PlayerSettings : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(PlayerSettings, GlobalGameManager, kPlayerSettingsClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    // Indices of m_SupportedAspectRatios in memory.
    enum
    {
        kAspectOthers = 0,
        kAspect4by3 = 1,
        kAspect5by4 = 2,
        kAspect16by10 = 3,
        kAspect16by9 = 4,
        kAspectRatioCount = 5,
    };

    PlayerSettings(MemoryLabel memoryLabel, ObjectCreationMode mode);

    // Registers the names older data gave the web screen size.
    static void InitializeClass();
    void CheckConsistency() override;

    // Index 0 to 3: portrait, portrait upside down, landscape right, landscape left.
    bool GetAllowedOrientation(int index) const;

    bool AndroidProfiler;
    int defaultScreenOrientation;
    int targetDevice;
    int targetPlatform;
    int targetResolution;
    int accelerometerFrequency;
    std::string companyName;
    std::string productName;
    std::string unusedName;
    int defaultScreenWidth;
    int defaultScreenHeight;
    int defaultScreenWidthWeb;
    int defaultScreenHeightWeb;
    int m_RenderingPath;
    int m_ActiveColorSpace;
    bool m_MTRendering;
    int iosShowActivityIndicatorOnLoading;
    int androidShowActivityIndicatorOnLoading;
    int displayResolutionDialog;
    bool allowedAutorotateToPortrait;
    bool allowedAutorotateToPortraitUpsideDown;
    bool allowedAutorotateToLandscapeRight;
    bool allowedAutorotateToLandscapeLeft;
    bool useOSAutorotation;
    bool use32BitDisplayBuffer;
    bool use24BitDepthBuffer;
    bool defaultIsFullScreen;
    bool runInBackground;
    bool captureSingleScreen;
    bool overrideIPodMusic;
    bool usePlayerLog;
    bool unusedSwitch;
    bool xboxSkinOnGPU;
    bool xboxEnableAvatar;
    bool xboxEnableKinect;
    bool xboxEnableKinectAutoTracking;
    bool xboxEnableSpeech;
    int wiiHio2Usage;
    int wiiLoadingScreenRectPlacement;
    ColorRGBAf wiiLoadingScreenBackground;
    int wiiLoadingScreenPeriod;
    std::string wiiLoadingScreenFileName;
    Rectf wiiLoadingScreenRect;
    bool m_SupportedAspectRatios[kAspectRatioCount];
    int debugUnloadMode;
    // Only a web page sets these; they stay empty here.
    std::string absoluteURL;
    std::string srcValue;

protected:
    ~PlayerSettings() override {}
};

PlayerSettings& GetPlayerSettings();
// Null before the managers are loaded.
PlayerSettings* GetPlayerSettingsPtr();
