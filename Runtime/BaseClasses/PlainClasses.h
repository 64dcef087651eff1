#pragma once
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/GameCode/Behaviour.h"
#include <type_traits>

// The engine classes whose subsystems are not built yet: each is registered under its name, ID
// and base and derives from its base, but has no fields or behaviour of its own. A class that
// grows leaves this list for its own header and source, and its subsystem's library joins the
// class list's target; nothing else changes. Bases come before their subclasses.
//
// PLAIN(class, base, class ID, abstract, skipped in asset garbage tracking)
#define ZIRUZ_PLAIN_CLASSES(PLAIN)                                          \
    PLAIN(Scene, LevelGameManager, 29, false, kInheritTracking)             \
    PLAIN(RenderSettings, LevelGameManager, 104, false, kInheritTracking)   \
    PLAIN(HaloManager, LevelGameManager, 127, false, kInheritTracking)      \
    PLAIN(LightmapSettings, LevelGameManager, 157, false, kInheritTracking) \
    PLAIN(NavMeshSettings, LevelGameManager, 196, false, kInheritTracking)  \
    PLAIN(AudioManager, GlobalGameManager, 11, false, kInheritTracking)     \
    PLAIN(InputManager, GlobalGameManager, 13, false, kInheritTracking)     \
    PLAIN(RenderManager, GlobalGameManager, 30, false, kInheritTracking)    \
    PLAIN(QualitySettings, GlobalGameManager, 47, false, kInheritTracking)  \
    PLAIN(NotificationManager, GlobalGameManager, 52, false, kInheritTracking) \
    PLAIN(PhysicsManager, GlobalGameManager, 55, false, kInheritTracking)   \
    PLAIN(AnimationManager, GlobalGameManager, 71, false, kInheritTracking) \
    PLAIN(ScriptMapper, GlobalGameManager, 94, false, kSkipTracking)        \
    PLAIN(MonoManager, GlobalGameManager, 116, false, kInheritTracking)     \
    PLAIN(NavMeshLayers, GlobalGameManager, 126, false, kInheritTracking)   \
    PLAIN(PlayerSettings, GlobalGameManager, 129, false, kInheritTracking)  \
    PLAIN(ResourceManager, GlobalGameManager, 147, false, kSkipTracking)    \
    PLAIN(NetworkManager, GlobalGameManager, 149, false, kSkipTracking)     \
    PLAIN(MasterServerInterface, GlobalGameManager, 155, false, kInheritTracking) \
    PLAIN(ParticleAnimator, Component, 12, false, kInheritTracking)         \
    PLAIN(Pipeline, Component, 17, false, kInheritTracking)                 \
    PLAIN(MeshFilter, Component, 33, false, kInheritTracking)               \
    PLAIN(OcclusionPortal, Component, 41, false, kInheritTracking)          \
    PLAIN(Rigidbody, Component, 54, false, kInheritTracking)                \
    PLAIN(WorldParticleCollider, Component, 76, false, kInheritTracking)    \
    PLAIN(TextMesh, Component, 102, false, kInheritTracking)                \
    PLAIN(OffMeshLink, Component, 191, false, kInheritTracking)             \
    PLAIN(OcclusionArea, Component, 192, false, kInheritTracking)           \
    PLAIN(Tree, Component, 193, false, kInheritTracking)                    \
    PLAIN(ParticleSystem, Component, 198, false, kInheritTracking)          \
    PLAIN(LODGroup, Component, 205, false, kInheritTracking)                \
    PLAIN(LightProbeGroup, Component, 220, false, kInheritTracking)         \
    PLAIN(Camera, Behaviour, 20, false, kInheritTracking)                   \
    PLAIN(Skybox, Behaviour, 45, false, kInheritTracking)                   \
    PLAIN(ConstantForce, Behaviour, 75, false, kInheritTracking)            \
    PLAIN(GUILayer, Behaviour, 92, false, kInheritTracking)                 \
    PLAIN(Light, Behaviour, 108, false, kInheritTracking)                   \
    PLAIN(Animation, Behaviour, 111, false, kInheritTracking)               \
    PLAIN(MonoBehaviour, Behaviour, 114, false, kInheritTracking)           \
    PLAIN(Projector, Behaviour, 119, false, kInheritTracking)               \
    PLAIN(Halo, Behaviour, 122, false, kInheritTracking)                    \
    PLAIN(LensFlare, Behaviour, 123, false, kInheritTracking)               \
    PLAIN(FlareLayer, Behaviour, 124, false, kInheritTracking)              \
    PLAIN(HaloLayer, Behaviour, 125, false, kInheritTracking)               \
    PLAIN(NetworkView, Behaviour, 148, false, kInheritTracking)             \
    PLAIN(AudioReverbZone, Behaviour, 167, false, kInheritTracking)         \
    PLAIN(WindZone, Behaviour, 182, false, kInheritTracking)                \
    PLAIN(NavMeshAgent, Behaviour, 195, false, kInheritTracking)            \
    PLAIN(GUIElement, Behaviour, 133, true, kInheritTracking)               \
    PLAIN(GUITexture, GUIElement, 131, false, kInheritTracking)             \
    PLAIN(GUIText, GUIElement, 132, false, kInheritTracking)                \
    PLAIN(AudioBehaviour, Behaviour, 180, true, kInheritTracking)           \
    PLAIN(AudioListener, AudioBehaviour, 81, false, kInheritTracking)       \
    PLAIN(AudioSource, AudioBehaviour, 82, false, kInheritTracking)         \
    PLAIN(AudioFilter, Behaviour, 181, true, kInheritTracking)              \
    PLAIN(AudioReverbFilter, AudioFilter, 164, false, kInheritTracking)     \
    PLAIN(AudioHighPassFilter, AudioFilter, 165, false, kInheritTracking)   \
    PLAIN(AudioChorusFilter, AudioFilter, 166, false, kInheritTracking)     \
    PLAIN(AudioEchoFilter, AudioFilter, 168, false, kInheritTracking)       \
    PLAIN(AudioLowPassFilter, AudioFilter, 169, false, kInheritTracking)    \
    PLAIN(AudioDistortionFilter, AudioFilter, 170, false, kInheritTracking) \
    PLAIN(Cloth, Behaviour, 183, true, kInheritTracking)                    \
    PLAIN(InteractiveCloth, Cloth, 160, false, kInheritTracking)            \
    PLAIN(SkinnedCloth, Cloth, 163, false, kInheritTracking)                \
    PLAIN(Renderer, Component, 25, true, kInheritTracking)                  \
    PLAIN(MeshRenderer, Renderer, 23, false, kInheritTracking)              \
    PLAIN(ParticleRenderer, Renderer, 26, false, kInheritTracking)          \
    PLAIN(TrailRenderer, Renderer, 96, false, kInheritTracking)             \
    PLAIN(LineRenderer, Renderer, 120, false, kInheritTracking)             \
    PLAIN(SkinnedMeshRenderer, Renderer, 137, false, kInheritTracking)      \
    PLAIN(ClothRenderer, Renderer, 161, false, kInheritTracking)            \
    PLAIN(ParticleSystemRenderer, Renderer, 199, false, kInheritTracking)   \
    PLAIN(Collider, Component, 56, true, kInheritTracking)                  \
    PLAIN(MeshCollider, Collider, 64, false, kInheritTracking)              \
    PLAIN(BoxCollider, Collider, 65, false, kInheritTracking)               \
    PLAIN(SphereCollider, Collider, 135, false, kInheritTracking)           \
    PLAIN(CapsuleCollider, Collider, 136, false, kInheritTracking)          \
    PLAIN(RaycastCollider, Collider, 140, false, kInheritTracking)          \
    PLAIN(CharacterController, Collider, 143, false, kInheritTracking)      \
    PLAIN(WheelCollider, Collider, 146, false, kInheritTracking)            \
    PLAIN(TerrainCollider, Collider, 154, false, kInheritTracking)          \
    PLAIN(Joint, Component, 57, true, kInheritTracking)                     \
    PLAIN(HingeJoint, Joint, 59, false, kInheritTracking)                   \
    PLAIN(FixedJoint, Joint, 138, false, kInheritTracking)                  \
    PLAIN(CharacterJoint, Joint, 144, false, kInheritTracking)              \
    PLAIN(SpringJoint, Joint, 145, false, kInheritTracking)                 \
    PLAIN(ConfigurableJoint, Joint, 153, false, kInheritTracking)           \
    PLAIN(ParticleEmitter, Component, 88, true, kInheritTracking)           \
    PLAIN(EllipsoidParticleEmitter, ParticleEmitter, 15, false, kInheritTracking) \
    PLAIN(MeshParticleEmitter, ParticleEmitter, 87, false, kInheritTracking) \
    PLAIN(Mesh, NamedObject, 43, false, kSkipTracking)                      \
    PLAIN(AnimationClip, NamedObject, 74, false, kInheritTracking)          \
    PLAIN(AudioClip, NamedObject, 83, false, kInheritTracking)              \
    PLAIN(Flare, NamedObject, 121, false, kInheritTracking)                 \
    PLAIN(Font, NamedObject, 128, false, kInheritTracking)                  \
    PLAIN(PhysicMaterial, NamedObject, 134, false, kInheritTracking)        \
    PLAIN(AssetBundle, NamedObject, 142, false, kSkipTracking)              \
    PLAIN(PreloadData, NamedObject, 150, false, kSkipTracking)              \
    PLAIN(TerrainData, NamedObject, 156, false, kInheritTracking)           \
    PLAIN(SubstanceArchive, NamedObject, 184, false, kInheritTracking)      \
    PLAIN(NavMesh, NamedObject, 194, false, kInheritTracking)               \
    PLAIN(LightProbes, NamedObject, 197, false, kInheritTracking)           \
    PLAIN(Material, NamedObject, 21, false, kInheritTracking)               \
    PLAIN(ProceduralMaterial, Material, 185, false, kInheritTracking)       \
    PLAIN(Texture, NamedObject, 27, true, kSkipTracking)                    \
    PLAIN(RenderTexture, Texture, 84, false, kInheritTracking)              \
    PLAIN(WebCamTexture, Texture, 158, false, kInheritTracking)             \
    PLAIN(ProceduralTexture, Texture, 186, false, kTrackAgain)              \
    PLAIN(Texture2D, Texture, 28, false, kInheritTracking)                  \
    PLAIN(Cubemap, Texture2D, 89, false, kInheritTracking)                  \
    PLAIN(Texture3D, Texture2D, 117, false, kInheritTracking)               \
    PLAIN(TextAsset, NamedObject, 49, false, kInheritTracking)              \
    PLAIN(Shader, TextAsset, 48, false, kInheritTracking)                   \
    PLAIN(CGProgram, TextAsset, 109, false, kInheritTracking)               \
    PLAIN(MonoScript, TextAsset, 115, false, kSkipTracking)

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

#define ZIRUZ_DEFINE_PLAIN_CLASS(TYPE, BASE, ID, ABSTRACT, TRACKING)                                     \
    class TYPE : public PlainClassBase<BASE>                                                             \
    {                                                                                                    \
    public:                                                                                              \
        typedef BASE Super;                                                                              \
        static constexpr int kClassID = ID;                                                              \
        static const char* GetClassStringStatic() { return #TYPE; }                                      \
        static void RegisterClass() { RegisterObjectClass<TYPE, ABSTRACT>(); }                           \
        int GetClassID() const override { return ID; }                                                   \
        bool SkipInAssetGarbageTracking() const override                                                 \
        {                                                                                                \
            return TRACKING == kInheritTracking ? BASE::SkipInAssetGarbageTracking() : TRACKING == kSkipTracking; \
        }                                                                                                \
        TYPE(MemoryLabel memoryLabel, ObjectCreationMode mode) : PlainClassBase<BASE>(memoryLabel, mode) {}      \
                                                                                                         \
    protected:                                                                                           \
        ~TYPE() override {}                                                                              \
    };

ZIRUZ_PLAIN_CLASSES(ZIRUZ_DEFINE_PLAIN_CLASS)
