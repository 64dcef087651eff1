/*
 * Turns the name of a scene object into a direction in the window, from the played character to
 * the nearest object of that name. The character is found by its script class, the target by world
 * distance, and both are projected by the main camera before they are subtracted. Nothing is kept
 * between calls: each one searches the objects again, so the answer follows whatever moves or is
 * switched off.
 */
#include "Classes/WalkDirection.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include <vector>

namespace
{
    const char kPlayedCharacterClass[] = "PlayerCharacterController";

    const Transform* PlayedCharacter()
    {
        std::vector<Object*> behaviours;
        Object::FindAllDerivedObjectPointers(kMonoBehaviourClassID, &behaviours, true);
        for (Object* object : behaviours)
        {
            const MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(object);
            // The first active, enabled match wins. One without a Transform gives null, which the
            // caller treats as no character.
            if (behaviour.IsActive() && behaviour.GetEnabled() &&
                behaviour.GetScriptClassName() == kPlayedCharacterClass)
                return behaviour.GetGameObject().QueryComponent<Transform>();
        }
        return nullptr;
    }

    const Transform* Nearest(const std::string& name, const Vector3f& from)
    {
        std::vector<Object*> gameObjects;
        Object::FindAllDerivedObjectPointers(kGameObjectClassID, &gameObjects, true);
        const Transform* nearest = nullptr;
        float best = 0;
        for (Object* object : gameObjects)
        {
            GameObject& gameObject = *static_cast<GameObject*>(object);
            const Transform* transform = gameObject.QueryComponent<Transform>();
            if (transform == nullptr || !gameObject.IsActive() || gameObject.GetName() != name)
                continue;
            // Squared distances order the same as real ones and spare the root. On a tie the
            // earlier object stays.
            const float distance = SqrMagnitude(transform->GetPosition() - from);
            if (nearest == nullptr || distance < best)
            {
                nearest = transform;
                best = distance;
            }
        }
        return nearest;
    }
}

bool FindWalkDirection(const std::string& object, float& dx, float& dy)
{
    const Transform* walker = PlayedCharacter();
    const Camera* camera = FindMainCamera();
    if (walker == nullptr || camera == nullptr)
        return false;
    const Transform* target = Nearest(object, walker->GetPosition());
    if (target == nullptr)
        return false;
    bool fromShown = false, toShown = false;
    const Vector3f from = camera->WorldToScreenPoint(walker->GetPosition(), &fromShown);
    const Vector3f to = camera->WorldToScreenPoint(target->GetPosition(), &toShown);
    // A point behind the camera would project mirrored and reverse the direction. The outputs are
    // untouched on every false return.
    if (!fromShown || !toShown || from.z <= 0 || to.z <= 0)
        return false;
    // The screen's y goes up, the window's down.
    dx = to.x - from.x;
    // From (100, 200) to (160, 260) on the screen gives (60, -60): right and up in the window.
    dy = from.y - to.y;
    return true;
}
