#include "Runtime/BaseClasses/RegisterAllClasses.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/BaseClasses/PlainClasses.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"

void RegisterAllClasses()
{
    RegisterMaximumClassID(kPlayerClassIDCount);

    RegisterClassCallbacks<EditorExtension>();
    RegisterClassCallbacks<NamedObject>();
    RegisterClassCallbacks<GameObject>();
    RegisterClassCallbacks<Component>();
    RegisterClassCallbacks<GameManager>();
    RegisterClassCallbacks<GlobalGameManager>();
    RegisterClassCallbacks<LevelGameManager>();
    RegisterClassCallbacks<TagManager>();
    RegisterClassCallbacks<NotificationManager>();
    RegisterClassCallbacks<Behaviour>();
    RegisterClassCallbacks<Transform>();
    RegisterClassCallbacks<TimeManager>();
    RegisterClassCallbacks<BuildSettings>();
    RegisterClassCallbacks<PlayerSettings>();
    RegisterClassCallbacks<PreloadData>();
    RegisterClassCallbacks<QualitySettings>();
    RegisterClassCallbacks<ResourceManager>();
    RegisterClassCallbacks<DelayedCallManager>();
    RegisterClassCallbacks<Mesh>();

#define ZIRUZ_REGISTER_PLAIN_CLASS(TYPE, BASE, ABSTRACT, TRACKING) RegisterClassCallbacks<TYPE>();
    ZIRUZ_PLAIN_CLASSES(ZIRUZ_REGISTER_PLAIN_CLASS)
#undef ZIRUZ_REGISTER_PLAIN_CLASS
}
