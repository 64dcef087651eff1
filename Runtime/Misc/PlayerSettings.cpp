#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/FieldNameConversion.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>

namespace
{
    const char* const kPlayerSettingsFile = "Runtime/Misc/ProjectSettings";

    // Stored order of the aspect ratios and their names; memory keeps "Others" first.
    struct StoredAspectRatio
    {
        const char* name;
        int index;
    };
    const StoredAspectRatio kStoredAspectRatios[] = {
        { "4:3", PlayerSettings::kAspect4by3 },      { "5:4", PlayerSettings::kAspect5by4 },
        { "16:10", PlayerSettings::kAspect16by10 },  { "16:9", PlayerSettings::kAspect16by9 },
        { "Others", PlayerSettings::kAspectOthers },
    };

    // The aspect ratios are a record of their own in the stored layout.
    struct AspectRatios
    {
        bool* values;
        static const char* GetTypeString() { return "AspectRatios"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            for (const StoredAspectRatio& ratio : kStoredAspectRatios)
                transfer.Transfer(values[ratio.index], ratio.name);
            transfer.Align();
        }
    };
}

IMPLEMENT_CLASS(PlayerSettings)
IMPLEMENT_OBJECT_SERIALIZE(PlayerSettings)

PlayerSettings::PlayerSettings(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : GlobalGameManager(memoryLabel, mode), AndroidProfiler(false), defaultScreenOrientation(0), targetDevice(2),
      targetPlatform(1), targetResolution(0), accelerometerFrequency(60), defaultScreenWidth(1024),
      defaultScreenHeight(768), defaultScreenWidthWeb(960), defaultScreenHeightWeb(600), m_RenderingPath(1),
      m_ActiveColorSpace(0), m_MTRendering(true), iosShowActivityIndicatorOnLoading(-1),
      androidShowActivityIndicatorOnLoading(-1), displayResolutionDialog(1), allowedAutorotateToPortrait(true),
      allowedAutorotateToPortraitUpsideDown(true), allowedAutorotateToLandscapeRight(true),
      allowedAutorotateToLandscapeLeft(true), useOSAutorotation(true), use32BitDisplayBuffer(false),
      use24BitDepthBuffer(false), defaultIsFullScreen(false), runInBackground(false), captureSingleScreen(false),
      overrideIPodMusic(false), usePlayerLog(true), unusedSwitch(false), xboxSkinOnGPU(true), xboxEnableAvatar(false),
      xboxEnableKinect(false), xboxEnableKinectAutoTracking(false), xboxEnableSpeech(false), wiiHio2Usage(-1),
      wiiLoadingScreenRectPlacement(0), wiiLoadingScreenBackground(1.0f, 1.0f, 1.0f, 1.0f),
      wiiLoadingScreenPeriod(1000), wiiLoadingScreenRect(0.0f, 0.0f, 0.0f, 0.0f), debugUnloadMode(0)
{
    std::fill(std::begin(m_SupportedAspectRatios), std::end(m_SupportedAspectRatios), true);
}

template<class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(AndroidProfiler, "AndroidProfiler");
    transfer.Align();
    transfer.Transfer(defaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(targetDevice, "targetDevice");
    transfer.Transfer(targetPlatform, "targetPlatform");
    transfer.Transfer(targetResolution, "targetResolution");
    transfer.Transfer(accelerometerFrequency, "accelerometerFrequency");
    transfer.Align();
    transfer.Transfer(companyName, "companyName");
    transfer.Align();
    transfer.Transfer(productName, "productName");
    transfer.Align();
    transfer.Transfer(unusedName, "m_UnusedText");
    transfer.Align();
    transfer.Transfer(defaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(defaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(defaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(defaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_ActiveColorSpace, "m_ActiveColorSpace");
    transfer.Transfer(m_MTRendering, "m_MTRendering");
    transfer.Align();
    transfer.Transfer(iosShowActivityIndicatorOnLoading, "iosShowActivityIndicatorOnLoading");
    transfer.Transfer(androidShowActivityIndicatorOnLoading, "androidShowActivityIndicatorOnLoading");
    transfer.Transfer(displayResolutionDialog, "displayResolutionDialog");
    transfer.Transfer(allowedAutorotateToPortrait, "allowedAutorotateToPortrait");
    transfer.Transfer(allowedAutorotateToPortraitUpsideDown, "allowedAutorotateToPortraitUpsideDown");
    transfer.Transfer(allowedAutorotateToLandscapeRight, "allowedAutorotateToLandscapeRight");
    transfer.Transfer(allowedAutorotateToLandscapeLeft, "allowedAutorotateToLandscapeLeft");
    transfer.Transfer(useOSAutorotation, "useOSAutorotation");
    transfer.Transfer(use32BitDisplayBuffer, "use32BitDisplayBuffer");
    transfer.Transfer(use24BitDepthBuffer, "use24BitDepthBuffer");
    transfer.Align();
    transfer.Transfer(defaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(runInBackground, "runInBackground");
    transfer.Transfer(captureSingleScreen, "captureSingleScreen");
    transfer.Transfer(overrideIPodMusic, "Override IPod Music");
    transfer.Transfer(usePlayerLog, "usePlayerLog");
    transfer.Transfer(unusedSwitch, "m_UnusedSwitch");
    transfer.Transfer(xboxSkinOnGPU, "xboxSkinOnGPU");
    transfer.Transfer(xboxEnableAvatar, "xboxEnableAvatar");
    transfer.Transfer(xboxEnableKinect, "xboxEnableKinect");
    transfer.Transfer(xboxEnableKinectAutoTracking, "xboxEnableKinectAutoTracking");
    transfer.Transfer(xboxEnableSpeech, "xboxEnableSpeech");
    transfer.Align();
    transfer.Transfer(wiiHio2Usage, "wiiHio2Usage");
    transfer.Transfer(wiiLoadingScreenRectPlacement, "wiiLoadingScreenRectPlacement");
    transfer.Transfer(wiiLoadingScreenBackground, "wiiLoadingScreenBackground");
    transfer.Transfer(wiiLoadingScreenPeriod, "wiiLoadingScreenPeriod");
    transfer.Transfer(wiiLoadingScreenFileName, "wiiLoadingScreenFileName");
    transfer.Align();
    transfer.Transfer(wiiLoadingScreenRect, "wiiLoadingScreenRect");
    AspectRatios ratios { m_SupportedAspectRatios };
    transfer.Transfer(ratios, "m_SupportedAspectRatios");
    transfer.Transfer(debugUnloadMode, "debugUnloadMode");
}

void PlayerSettings::InitializeClass()
{
    RegisterFieldNameConversion(GetClassStringStatic(), "defaultWebScreenWidth", "defaultScreenWidthWeb");
    RegisterFieldNameConversion(GetClassStringStatic(), "defaultWebScreenHeight", "defaultScreenHeightWeb");
}

void PlayerSettings::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, 0, 2);
    m_ActiveColorSpace = std::clamp(m_ActiveColorSpace, 0, 1);
}

bool PlayerSettings::GetAllowedOrientation(int index) const
{
    switch (index)
    {
    case 0: return allowedAutorotateToPortrait;
    case 1: return allowedAutorotateToPortraitUpsideDown;
    case 2: return allowedAutorotateToLandscapeRight;
    case 3: return allowedAutorotateToLandscapeLeft;
    default: ErrorStringAt("orientation out of range", kPlayerSettingsFile, __LINE__); return false;
    }
}

PlayerSettings* GetPlayerSettingsPtr()
{
    return static_cast<PlayerSettings*>(GetManagerPtrFromContext(ManagerContext::kPlayerSettings));
}

PlayerSettings& GetPlayerSettings() { return *GetPlayerSettingsPtr(); }
