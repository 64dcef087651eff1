#pragma once
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Graphics/Texture2D.h"
#include <type_traits>

// The engine classes whose subsystems are not built yet: each is registered under its name, ID
// and base and derives from its base, but has no fields or behaviour of its own. A class that
// grows leaves this list for its own header and source, and its subsystem's library joins the
// class list's target; nothing else changes. Bases come before their subclasses.
//
// PLAIN(class, base, abstract, skipped in asset garbage tracking); the class ID is k<class>ClassID.
#define ZIRUZ_PLAIN_CLASSES(PLAIN)                                            \
    PLAIN(Scene, LevelGameManager, false, kInheritTracking)                   \
    PLAIN(RenderSettings, LevelGameManager, false, kInheritTracking)          \
    PLAIN(HaloManager, LevelGameManager, false, kInheritTracking)             \
    PLAIN(LightmapSettings, LevelGameManager, false, kInheritTracking)        \
    PLAIN(NavMeshSettings, LevelGameManager, false, kInheritTracking)         \
    PLAIN(RenderManager, GlobalGameManager, false, kInheritTracking)          \
    PLAIN(NavMeshLayers, GlobalGameManager, false, kInheritTracking)          \
    PLAIN(NetworkManager, GlobalGameManager, false, kSkipTracking)            \
    PLAIN(MasterServerInterface, GlobalGameManager, false, kInheritTracking)  \
    PLAIN(ParticleAnimator, Component, false, kInheritTracking)               \
    PLAIN(Pipeline, Component, false, kInheritTracking)                       \
    PLAIN(MeshFilter, Component, false, kInheritTracking)                     \
    PLAIN(OcclusionPortal, Component, false, kInheritTracking)                \
    PLAIN(WorldParticleCollider, Component, false, kInheritTracking)          \
    PLAIN(TextMesh, Component, false, kInheritTracking)                       \
    PLAIN(OffMeshLink, Component, false, kInheritTracking)                    \
    PLAIN(OcclusionArea, Component, false, kInheritTracking)                  \
    PLAIN(Tree, Component, false, kInheritTracking)                           \
    PLAIN(ParticleSystem, Component, false, kInheritTracking)                 \
    PLAIN(LODGroup, Component, false, kInheritTracking)                       \
    PLAIN(LightProbeGroup, Component, false, kInheritTracking)                \
    PLAIN(Camera, Behaviour, false, kInheritTracking)                         \
    PLAIN(Skybox, Behaviour, false, kInheritTracking)                         \
    PLAIN(GUILayer, Behaviour, false, kInheritTracking)                       \
    PLAIN(Light, Behaviour, false, kInheritTracking)                          \
    PLAIN(Projector, Behaviour, false, kInheritTracking)                      \
    PLAIN(Halo, Behaviour, false, kInheritTracking)                           \
    PLAIN(LensFlare, Behaviour, false, kInheritTracking)                      \
    PLAIN(FlareLayer, Behaviour, false, kInheritTracking)                     \
    PLAIN(HaloLayer, Behaviour, false, kInheritTracking)                      \
    PLAIN(NetworkView, Behaviour, false, kInheritTracking)                    \
    PLAIN(WindZone, Behaviour, false, kInheritTracking)                       \
    PLAIN(NavMeshAgent, Behaviour, false, kInheritTracking)                   \
    PLAIN(GUIElement, Behaviour, true, kInheritTracking)                      \
    PLAIN(GUITexture, GUIElement, false, kInheritTracking)                    \
    PLAIN(GUIText, GUIElement, false, kInheritTracking)                       \
    PLAIN(Cloth, Behaviour, true, kInheritTracking)                           \
    PLAIN(InteractiveCloth, Cloth, false, kInheritTracking)                   \
    PLAIN(SkinnedCloth, Cloth, false, kInheritTracking)                       \
    PLAIN(Renderer, Component, true, kInheritTracking)                        \
    PLAIN(MeshRenderer, Renderer, false, kInheritTracking)                    \
    PLAIN(ParticleRenderer, Renderer, false, kInheritTracking)                \
    PLAIN(TrailRenderer, Renderer, false, kInheritTracking)                   \
    PLAIN(LineRenderer, Renderer, false, kInheritTracking)                    \
    PLAIN(SkinnedMeshRenderer, Renderer, false, kInheritTracking)             \
    PLAIN(ClothRenderer, Renderer, false, kInheritTracking)                   \
    PLAIN(ParticleSystemRenderer, Renderer, false, kInheritTracking)          \
    PLAIN(ParticleEmitter, Component, true, kInheritTracking)                 \
    PLAIN(EllipsoidParticleEmitter, ParticleEmitter, false, kInheritTracking) \
    PLAIN(MeshParticleEmitter, ParticleEmitter, false, kInheritTracking)      \
    PLAIN(Flare, NamedObject, false, kInheritTracking)                        \
    PLAIN(Font, NamedObject, false, kInheritTracking)                         \
    PLAIN(TerrainData, NamedObject, false, kInheritTracking)                  \
    PLAIN(SubstanceArchive, NamedObject, false, kInheritTracking)             \
    PLAIN(NavMesh, NamedObject, false, kInheritTracking)                      \
    PLAIN(LightProbes, NamedObject, false, kInheritTracking)                  \
    PLAIN(Material, NamedObject, false, kInheritTracking)                     \
    PLAIN(ProceduralMaterial, Material, false, kInheritTracking)              \
    PLAIN(WebCamTexture, Texture, false, kInheritTracking)                    \
    PLAIN(ProceduralTexture, Texture, false, kTrackAgain)                     \
    PLAIN(Shader, TextAsset, false, kInheritTracking)                         \
    PLAIN(CGProgram, TextAsset, false, kInheritTracking)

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

ZIRUZ_PLAIN_CLASSES(ZIRUZ_DEFINE_PLAIN_CLASS)
