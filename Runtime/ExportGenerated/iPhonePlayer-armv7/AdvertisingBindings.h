#pragma once
#include "PlatformDependent/iPhonePlayer/iPhoneAdvertising.h"

typedef struct _MonoObject MonoObject;

// The records of the managed ADBannerView and ADInterstitialAd, made with the managed object and
// handed to the main thread to go, and what crosses to scripts beyond plain values.
void InitBannerForScript(MonoObject* banner);
void DestroyBannerForScript(MonoObject* banner);
void InitInterstitialForScript(MonoObject* ad);
void DestroyInterstitialForScript(MonoObject* ad);
// A new managed ADError of the record, or null.
MonoObject* ADErrorForScript(const AdError* error);
// A new ADSizeIdentifier array.
MonoObject* RequiredSizeIdentifiersForScript(const BannerWrapper& banner);
// A null array requires no size.
void SetRequiredSizeIdentifiersForScript(BannerWrapper& banner, MonoObject* identifiers);
