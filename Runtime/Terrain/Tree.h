#pragma once
#include "Runtime/BaseClasses/GameObject.h"

// Carried by a tree prefab so that a tree placed as an ordinary game object sways: before its mesh
// renderer draws, the wind at the renderer's bounds goes to its shader as _Wind. No fields of its own.
class Tree : public Ziruz::Component
{
    REGISTER_DERIVED_CLASS(Tree, Component, kTreeClassID)
    DECLARE_OBJECT_SERIALIZE()
public:
    Tree(MemoryLabel memoryLabel, ObjectCreationMode mode);
    static void InitializeClass();

    // Asks the renderer to say when it is about to draw.
    int GetSupportedMessages() override { return kSupportsWillRenderObject; }
    void HandOverWind();

protected:
    ~Tree() override = default;
};
