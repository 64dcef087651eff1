#include "Runtime/ExportGenerated/iPhonePlayer-armv7/Transform.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include <vector>

Transform* GetChildChecked(Transform& transform, int index)
{
    if (index < 0 || index >= transform.GetChildrenCount())
    {
        RaiseZiruzException("Transform child out of bounds");
        return nullptr;
    }
    return transform.GetChildrenInternal()[size_t(index)].Get();
}

bool IsChildOfChecked(const Transform& transform, const Transform* parent)
{
    if (parent == nullptr)
    {
        RaiseNullReferenceException();
        return false;
    }
    return transform.IsChildOf(*parent);
}

void DetachChildren(Transform& transform)
{
    // Each child is asked once, so one that refuses to leave (it is being destroyed) cannot keep a
    // take-the-first loop going; one destroyed by what an earlier move set off is passed over.
    std::vector<GuardedObjectPtr<Transform>> children;
    for (LazyObjectPtr<Transform>& child : transform.GetChildrenInternal())
        if (Transform* resolved = child.Get())
            children.emplace_back(resolved);
    for (GuardedObjectPtr<Transform>& child : children)
        if (Transform* detached = child.Get())
            detached->SetParent(nullptr);
}

void LookAt(Transform& transform, const Vector3f& worldPosition, const Vector3f& worldUp)
{
    Quaternionf rotation;
    if (LookRotationOrTurnToQuaternion(worldPosition - transform.GetPosition(), worldUp, &rotation))
        transform.SetRotation(rotation);
}
