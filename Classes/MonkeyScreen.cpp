#include "Classes/MonkeyScreen.h"
#include "PlatformDependent/iPhonePlayer/iPhoneKeyboard.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include <algorithm>
#include <cfloat>
#include <set>
#include <string>

namespace
{
    // The game's own objects that tell the screen.
    const char kHomePanel[] = "Home Panel(Clone)";
    const char kModalBlocker[] = "Modal Blocker(Clone)";
    // A control covering more of the screen than this is a backdrop.
    const float kBackdropShare = 0.5F;

    std::vector<Object*> All(int classID)
    {
        std::vector<Object*> found;
        Object::FindAllDerivedObjectPointers(classID, &found, true);
        return found;
    }

    // The corners of what a collider covers: a box's own, as it lies (the physics' bounds of a small
    // box grow by a margin as big as the box), or else its bounds'.
    void Corners(Collider& collider, Vector3f corners[8])
    {
        const bool box = collider.GetClassID() == kBoxColliderClassID;
        const AABB bounds = collider.GetBounds();
        const Vector3f low =
            box ? static_cast<BoxCollider&>(collider).GetCenter() - static_cast<BoxCollider&>(collider).GetSize() * 0.5F
                : bounds.GetMin();
        const Vector3f high = box ? low + static_cast<BoxCollider&>(collider).GetSize() : bounds.GetMax();
        for (int corner = 0; corner < 8; ++corner)
        {
            const Vector3f at(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z);
            corners[corner] = box ? collider.GetTransform().TransformPoint(at) : at;
        }
    }

    // The window rectangle a camera shows the corners in, and their depth from it; false when the
    // camera does not show them.
    bool Covered(const Camera& camera, const Vector3f corners[8], float heightPixels, float scale,
                 host::ShownControl& shown, float& depth)
    {
        float left = FLT_MAX, right = -FLT_MAX, bottom = FLT_MAX, top = -FLT_MAX;
        depth = 0;
        for (int corner = 0; corner < 8; ++corner)
        {
            bool ok = false;
            const Vector3f screen = camera.WorldToScreenPoint(corners[corner], &ok);
            // An orthographic camera shows the UI whatever its depth; another only what lies before it.
            if (!ok || (!camera.GetOrthographic() && screen.z <= 0))
                return false;
            left = std::min(left, screen.x);
            right = std::max(right, screen.x);
            bottom = std::min(bottom, screen.y);
            top = std::max(top, screen.y);
            depth += screen.z / 8;
        }
        shown.x = left / scale;
        shown.y = (heightPixels - top) / scale;
        shown.width = (right - left) / scale;
        shown.height = (top - bottom) / scale;
        return true;
    }
}

host::MonkeyScreen ReadMonkeyScreen(float widthPixels, float heightPixels, float contentScale)
{
    host::MonkeyScreen screen;
    const float scale = contentScale > 0 ? contentScale : 1.0F;
    screen.width = widthPixels / scale;
    screen.height = heightPixels / scale;
    std::string dialogName;
    for (Object* object : All(kGameObjectClassID))
    {
        GameObject& gameObject = *static_cast<GameObject*>(object);
        screen.menu = screen.menu || gameObject.GetName() == kHomePanel;
        if (!gameObject.IsActive())
            continue;
        screen.homePanel = screen.homePanel || gameObject.GetName() == kHomePanel;
        if (gameObject.GetName() != kModalBlocker)
            continue;
        screen.modal = true;
        const Transform* transform = gameObject.QueryComponent<Transform>();
        const Transform* dialog = transform == nullptr ? nullptr : transform->GetParent();
        dialogName = dialog == nullptr ? "" : dialog->GetName();
    }
    screen.home = screen.homePanel && !screen.modal;
    std::vector<const Camera*> cameras;
    for (Object* object : All(kCameraClassID))
    {
        const Camera& camera = *static_cast<Camera*>(object);
        if (camera.GetEnabled() && camera.IsActive() && camera.GetTargetTexture() == nullptr)
            cameras.push_back(&camera);
    }
    // Each collider on the screen, with the camera that shows it and its distance from that camera.
    struct Seen
    {
        host::ShownControl shown;
        const Camera* camera;
        float depth;
    };
    std::vector<Seen> seen;
    const Seen* blocker = nullptr;
    for (Object* object : All(kColliderClassID))
    {
        Collider& collider = *static_cast<Collider*>(object);
        if (!collider.GetEnabled() || !collider.IsActive())
            continue;
        const uint32_t layer = 1U << collider.GetGameObject().GetLayer();
        Vector3f corners[8];
        Corners(collider, corners);
        for (const Camera* camera : cameras)
        {
            host::ShownControl shown;
            float depth = 0;
            if ((camera->GetCullingMask() & layer) == 0 ||
                !Covered(*camera, corners, heightPixels, scale, shown, depth))
                continue;
            shown.name = collider.GetGameObject().GetName();
            seen.push_back({ std::move(shown), camera, depth });
            break;
        }
    }
    for (const Seen& one : seen)
        if (one.shown.name == kModalBlocker)
            blocker = &one;
    // The on-screen keyboard and its toolbar lie over the frame, laid out in pixels: what they cover
    // takes no tap.
    const KeyboardInputView keyboard = GetKeyboardInputView();
    const host::KeyboardRect keys = GetKeyboardArea();
    float covered = screen.height;
    if (keyboard.control != nullptr)
        covered = std::min(keys.height > 0 ? keys.y / scale : covered,
                           keyboard.toolbarHidden ? covered : keyboard.toolbar.y / scale);
    for (Seen& one : seen)
    {
        host::ShownControl& shown = one.shown;
        if (shown.y + shown.height / 2 >= covered)
            continue;
        // Only what lies on the screen, cut to it; what a modal dialog's blocker hides is out of reach.
        const float right = std::min(shown.x + shown.width, screen.width);
        const float bottom = std::min(shown.y + shown.height, screen.height);
        shown.x = std::max(shown.x, 0.0F);
        shown.y = std::max(shown.y, 0.0F);
        shown.width = right - shown.x;
        shown.height = bottom - shown.y;
        if (shown.width < 1 || shown.height < 1 ||
            shown.width * shown.height > kBackdropShare * screen.width * screen.height)
            continue;
        if (blocker != nullptr && one.camera == blocker->camera)
        {
            if (one.depth >= blocker->depth)
                continue;
            shown.onDialog = true;
        }
        screen.controls.push_back(std::move(shown));
    }
    // The screen and its dialog as their controls tell them: the UI's, drawn by orthographic cameras
    // (a fight's figures come and go under a perspective one).
    std::set<std::string> uiControls;
    for (const Seen& one : seen)
        if (one.camera->GetOrthographic())
            uiControls.insert(one.shown.name);
    screen.shown = screen.modal ? "dialog " + dialogName + ":" : "screen:";
    for (const std::string& name : uiControls)
        screen.shown += " " + name;
    if (keyboard.control != nullptr && !keyboard.toolbarHidden)
    {
        screen.keyboardDone = true;
        screen.doneX = (keyboard.doneButton.x + keyboard.doneButton.width / 2) / scale;
        screen.doneY = (keyboard.doneButton.y + keyboard.doneButton.height / 2) / scale;
    }
    return screen;
}
