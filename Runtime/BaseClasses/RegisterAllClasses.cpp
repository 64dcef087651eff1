/*
 * Registers the engine's classes in one pass: first the class ID bound, then one class after
 * another. Classes with code of their own have a handwritten line, while the plain classes and the
 * unbuilt colliders come from two macro lists expanded between those lines. A new row in either
 * list is therefore registered without a change to the function, but a class outside them needs
 * both its header and a line here.
 */
#include "Runtime/BaseClasses/RegisterAllClasses.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/BaseClasses/PlainClasses.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/FixedJoint.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/RaycastCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Dynamics/UnbuiltColliders.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/ScriptMapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"

// Keeps no record of having run, so a second call would repeat every registration.
void RegisterAllClasses()
{
    // Comes ahead of the first class, so the bound is already known when class IDs start to
    // arrive.
    RegisterMaximumClassID(kPlayerClassIDCount);

    RegisterClassCallbacks<EditorExtension>();
    // Abstract classes are listed too: NamedObject is implemented with IMPLEMENT_ABSTRACT_CLASS
    // and still has its line. It also follows EditorExtension, the class it derives from.
    RegisterClassCallbacks<NamedObject>();
    RegisterClassCallbacks<TextAsset>();
    RegisterClassCallbacks<GameObject>();
    RegisterClassCallbacks<Component>();
    RegisterClassCallbacks<GameManager>();
    RegisterClassCallbacks<GlobalGameManager>();
    RegisterClassCallbacks<LevelGameManager>();
    RegisterClassCallbacks<TagManager>();
    RegisterClassCallbacks<NotificationManager>();
    // Behaviour is also a possible base of plain classes, whose template has a special case for
    // it, and it is registered ahead of the plain list.
    RegisterClassCallbacks<Behaviour>();
    RegisterClassCallbacks<Transform>();
    RegisterClassCallbacks<TimeManager>();
    RegisterClassCallbacks<InputManager>();
    RegisterClassCallbacks<BuildSettings>();
    RegisterClassCallbacks<AssetBundle>();
    RegisterClassCallbacks<PlayerSettings>();
    RegisterClassCallbacks<PreloadData>();
    RegisterClassCallbacks<QualitySettings>();
    RegisterClassCallbacks<ResourceManager>();
    RegisterClassCallbacks<ScriptMapper>();
    RegisterClassCallbacks<DelayedCallManager>();
    RegisterClassCallbacks<AnimationClip>();
    RegisterClassCallbacks<Animation>();
    RegisterClassCallbacks<AnimationManager>();
    RegisterClassCallbacks<AudioManager>();
    RegisterClassCallbacks<AudioClip>();
    RegisterClassCallbacks<AudioBehaviour>();
    RegisterClassCallbacks<AudioListener>();
    RegisterClassCallbacks<AudioSource>();
    RegisterClassCallbacks<AudioFilter>();
    RegisterClassCallbacks<AudioChorusFilter>();
    RegisterClassCallbacks<AudioDistortionFilter>();
    RegisterClassCallbacks<AudioEchoFilter>();
    RegisterClassCallbacks<AudioHighPassFilter>();
    RegisterClassCallbacks<AudioLowPassFilter>();
    RegisterClassCallbacks<AudioReverbFilter>();
    RegisterClassCallbacks<AudioReverbZone>();
    RegisterClassCallbacks<MonoManager>();
    RegisterClassCallbacks<MonoScript>();
    RegisterClassCallbacks<MonoBehaviour>();
    // Like Behaviour, Texture has its own case in the plain class template, and it too is
    // registered before that list is expanded.
    RegisterClassCallbacks<Texture>();
    RegisterClassCallbacks<Texture2D>();
    RegisterClassCallbacks<RenderTexture>();
    RegisterClassCallbacks<Cubemap>();
    RegisterClassCallbacks<Texture3D>();
    RegisterClassCallbacks<Mesh>();

// Turns one list row into one registration. Only TYPE is used, but all four parameters are needed
// because the lists pass four arguments per row. A row whose TYPE is Foo becomes
// RegisterClassCallbacks<Foo>(); and the ABSTRACT and TRACKING values take effect where the class
// itself is defined.
#define ZIRUZ_REGISTER_PLAIN_CLASS(TYPE, BASE, ABSTRACT, TRACKING) RegisterClassCallbacks<TYPE>();
    // No semicolon follows, as each expanded row brings its own. Every type in the list has to be
    // declared by the headers included above, so a row defined in a further header needs that
    // include here. When a plain class gets its own line, its row has to leave the list, or the
    // class would be registered twice.
    ZIRUZ_PLAIN_CLASSES(ZIRUZ_REGISTER_PLAIN_CLASS)
    RegisterClassCallbacks<PhysicsManager>();
    RegisterClassCallbacks<PhysicMaterial>();
    RegisterClassCallbacks<Rigidbody>();
    RegisterClassCallbacks<Collider>();
    RegisterClassCallbacks<BoxCollider>();
    RegisterClassCallbacks<SphereCollider>();
    RegisterClassCallbacks<CapsuleCollider>();
    RegisterClassCallbacks<MeshCollider>();
    RegisterClassCallbacks<CharacterController>();
    RegisterClassCallbacks<WheelCollider>();
    RegisterClassCallbacks<RaycastCollider>();
    RegisterClassCallbacks<ConstantForce>();
    // Reuses the same row macro, so this list must keep the four-argument row shape of the plain
    // class list.
    ZIRUZ_UNBUILT_COLLIDERS(ZIRUZ_REGISTER_PLAIN_CLASS)
    RegisterClassCallbacks<Joint>();
    RegisterClassCallbacks<HingeJoint>();
    RegisterClassCallbacks<FixedJoint>();
    RegisterClassCallbacks<SpringJoint>();
    RegisterClassCallbacks<CharacterJoint>();
    // The row macro is undefined right after this line, so a further class list has to be expanded
    // before that point.
    RegisterClassCallbacks<ConfigurableJoint>();
#undef ZIRUZ_REGISTER_PLAIN_CLASS
}
