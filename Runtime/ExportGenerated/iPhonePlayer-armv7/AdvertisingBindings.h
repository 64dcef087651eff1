#pragma once

typedef struct _MonoObject MonoObject;

// What a managed ADBannerView holds on a system without advertising: no view, only the layout
// settings scripts gave it.
struct BannerWrapper
{
    bool autoSize = false;
    // 0 placed by hand, 1 at the top, 2 at the bottom.
    int autoPosition = 0;
};

void InitBannerForScript(MonoObject* banner);
void DestroyBannerForScript(MonoObject* banner);
// A new empty ADSizeIdentifier array: no banner, no sizes.
MonoObject* EmptySizeIdentifiersForScript();
