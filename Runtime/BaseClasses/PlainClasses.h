#pragma once
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/BaseClasses/PlainClassList.h"
#include <type_traits>

// The engine classes whose subsystems are not built yet: each is registered under its name, ID
// and base and derives from its base, but has no fields or behaviour of its own. Their lines in
// Runtime/BaseClasses/ClassTable.txt are flagged plain and name the header that defines them; this
// one defines those of ZIRUZ_PLAIN_CLASSES_PlainClasses.

// Whether a plain class's SkipInAssetGarbageTracking answers as its base, true, or false again.
enum PlainTracking
{
    kInheritTracking,
    kSkipTracking,
    kTrackAgain,
};

// A plain behaviour joins no update list: it has no update operations yet.
template<class Base, bool IsBehaviour = std::is_base_of_v<Behaviour, Base>>
class PlainClassBase : public Base
{
public:
    using Base::Base;
};

template<class Base>
class PlainClassBase<Base, true> : public Base
{
public:
    using Base::Base;
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

// A plain texture holds no image yet.
template<>
class PlainClassBase<Texture, false> : public Texture
{
public:
    using Texture::Texture;
    int GetDimension() const override { return kTexDimNone; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return 0; }
    int GetDataHeight() const override { return 0; }
    bool HasMipMap() const override { return false; }
};

#define ZIRUZ_DEFINE_PLAIN_CLASS(TYPE, BASE, ABSTRACT, TRACKING)                                                  \
    class TYPE : public PlainClassBase<BASE>                                                                      \
    {                                                                                                             \
    public:                                                                                                       \
        typedef BASE Super;                                                                                       \
        static constexpr int kClassID = k##TYPE##ClassID;                                                         \
        static const char* GetClassStringStatic() { return #TYPE; }                                               \
        static void RegisterClass() { RegisterObjectClass<TYPE, ABSTRACT>(); }                                    \
        int GetClassID() const override { return kClassID; }                                                      \
        bool SkipInAssetGarbageTracking() const override                                                          \
        {                                                                                                         \
            return TRACKING == kInheritTracking ? BASE::SkipInAssetGarbageTracking() : TRACKING == kSkipTracking; \
        }                                                                                                         \
        TYPE(MemoryLabel memoryLabel, ObjectCreationMode mode) : PlainClassBase<BASE>(memoryLabel, mode) {}       \
                                                                                                                  \
    protected:                                                                                                    \
        ~TYPE() override {}                                                                                       \
    };

ZIRUZ_PLAIN_CLASSES_PlainClasses(ZIRUZ_DEFINE_PLAIN_CLASS)
