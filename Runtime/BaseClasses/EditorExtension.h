#pragma once
#include "Runtime/BaseClasses/BaseObject.h"

// Common base of game objects, components and assets.
class EditorExtension : public Object
{
    REGISTER_DERIVED_CLASS(EditorExtension, Object, kEditorExtensionClassID)
public:
    EditorExtension(MemoryLabel memoryLabel, ObjectCreationMode mode) : Object(memoryLabel, mode) {}

    // Nothing in the player is a prefab.
    virtual bool IsPrefab() const { return false; }

protected:
    ~EditorExtension() override {}
};
