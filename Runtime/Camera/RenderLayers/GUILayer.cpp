/*
 * Draws the GUI elements for one camera and finds the one under a point, both from a single
 * element set shared by the layers. Rendering first applies the queued changes, then sorts by
 * depth and draws; hit testing reads the set as the last render left it. Both use the same depth
 * and mask helpers, so what is drawn on top is also what is hit.
 */
#include "Runtime/Camera/RenderLayers/GUILayer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLayers/GUIElement.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include <algorithm>
#include <limits>
#include <memory>

namespace
{
    std::unique_ptr<GUIElementManager> g_Manager;

    const uint32_t kIgnoreRaycastLayer = 2;

    float Depth(const GUIElement& element)
    {
        const Transform* transform = element.QueryComponent<Transform>();
        return transform != nullptr ? transform->GetLocalPosition().z : 0.0F;
    }

    bool InMask(const GUIElement& element, uint32_t mask)
    {
        // An element without a game object has no layer, so no mask keeps it.
        const GameObject* gameObject = element.GetGameObjectPtr();
        return gameObject != nullptr && (mask & (1U << gameObject->GetLayer())) != 0;
    }
}

IMPLEMENT_CLASS(GUILayer)

GUIElementManager* GetGUIElementManager() { return g_Manager.get(); }

void GUILayer::InitializeClass() { g_Manager = std::make_unique<GUIElementManager>(); }

void GUILayer::CleanupClass() { g_Manager.reset(); }

void GUILayer::RenderGUILayer()
{
    if (g_Manager == nullptr)
        return;
    // Must come before the empty test: with an empty set, the first queued element would otherwise
    // never get in.
    g_Manager->ApplyPendingChanges();
    if (g_Manager->GetElements().empty())
        return;
    Camera* camera = QueryComponent<Camera>();
    if (camera == nullptr)
        return;
    // A copy, so that no iterator into the set is held while elements draw.
    std::vector<int> ids(g_Manager->GetElements().begin(), g_Manager->GetElements().end());
    std::vector<std::pair<float, int>> order;
    order.reserve(ids.size());
    // Depth is read once per element here, which keeps the sort keys fixed; IDs that no longer
    // resolve drop out.
    for (const int id : ids)
        if (GUIElement* element = PPtr<GUIElement>(id))
            order.emplace_back(Depth(*element), id);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Mask and rectangle are read before the loop, as the camera may be gone after the first draw.
    const uint32_t mask = camera->GetCullingMask();
    const Rectf cameraRect = camera->GetPixelViewportRect();
    // An element may destroy others (or the camera) while it draws: each is found again by its ID.
    for (const auto& [depth, id] : order)
        if (GUIElement* element = PPtr<GUIElement>(id); element != nullptr && InMask(*element, mask))
            element->RenderGUIElement(cameraRect);
}

GUIElement* GUILayer::HitTest(float x, float y)
{
    Camera* camera = QueryComponent<Camera>();
    if (camera == nullptr || g_Manager == nullptr)
        return nullptr;
    const Vector3f viewport = camera->ScreenToViewportPoint(Vector3f(x, y, 0));
    // Written as a negated range test so that a NaN coordinate is rejected too.
    if (!(viewport.x >= 0 && viewport.x < 1 && viewport.y >= 0 && viewport.y < 1))
        return nullptr;
    const Rectf window = GetRenderManager().GetWindowRect();
    const float px = viewport.x * window.width, py = viewport.y * window.height;
    const Rectf cameraRect = camera->GetPixelViewportRect();
    const uint32_t mask = camera->GetCullingMask() & ~(1U << kIgnoreRaycastLayer);
    GUIElement* best = nullptr;
    float bestDepth = -std::numeric_limits<float>::infinity();
    for (const int id : g_Manager->GetElements())
    {
        GUIElement* element = PPtr<GUIElement>(id);
        if (element == nullptr || !InMask(*element, mask) || !element->HitTest(px, py, cameraRect))
            continue;
        const float depth = Depth(*element);
        // The greatest depth wins whatever the ID order: of depths 0 and 5, the element at 5 is
        // returned.
        if (depth > bestDepth)
        {
            best = element;
            bestDepth = depth;
        }
    }
    return best;
}
