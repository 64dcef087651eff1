#pragma once
#include "Runtime/BaseClasses/BaseObject.h"

class Ray;

// Base of the engine-wide singletons; the player loop calls these hooks on the managers it takes
// from the manager context. All are empty here.
class GameManager : public Object
{
    REGISTER_DERIVED_CLASS(GameManager, Object, kGameManagerClassID)
public:
    GameManager(MemoryLabel memoryLabel, ObjectCreationMode mode) : Object(memoryLabel, mode) {}

    // Virtual operations added to those of Object, in slot order.
    virtual void FrameUpdate() {}
    virtual void BeginFixedUpdates() {}
    virtual void PrepareRendering() {}
    virtual void FixedUpdate() {}
    virtual void EndFixedUpdates() {}
    virtual void LevelCleanup() {}
    virtual bool Raycast(const Ray& ray, float maxDistance, int layerMask) { return false; }
    virtual void PausedUpdate() {}
    virtual void ApplicationQuit() {}
    virtual void NetworkUpdate() {}

protected:
    // Empties every context slot that holds this manager.
    ~GameManager() override;
};

// Holds project-wide settings; stored in the main data file.
class GlobalGameManager : public GameManager
{
    REGISTER_DERIVED_CLASS(GlobalGameManager, GameManager, kGlobalGameManagerClassID)
public:
    GlobalGameManager(MemoryLabel memoryLabel, ObjectCreationMode mode) : GameManager(memoryLabel, mode) {}
    std::string GetName() const override { return Object::ClassName(*this); }

protected:
    ~GlobalGameManager() override {}
};

// Belongs to a scene; stored in each level file.
class LevelGameManager : public GameManager
{
    REGISTER_DERIVED_CLASS(LevelGameManager, GameManager, kLevelGameManagerClassID)
public:
    LevelGameManager(MemoryLabel memoryLabel, ObjectCreationMode mode) : GameManager(memoryLabel, mode) {}
    std::string GetName() const override { return Object::ClassName(*this); }

protected:
    ~LevelGameManager() override {}
};
