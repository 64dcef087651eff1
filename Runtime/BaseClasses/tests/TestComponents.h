#pragma once
#include "Runtime/BaseClasses/GameObject.h"
#include <string>
#include <vector>

// Components made for the object-model tests, registered in the test class IDs. Each records what
// happens to it as "label:event" lines in one shared log.
std::vector<std::string>& Events();

class RecordingComponent : public Component
{
    REGISTER_DERIVED_CLASS(RecordingComponent, Component, kFirstTestClassID)
public:
    RecordingComponent(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}

    void AwakeAfterLoad(AwakeFromLoadMode mode) override { Record("awake" + std::to_string(mode)); }
    void Deactivate(DeactivateOperation operation) override { Record("deactivate" + std::to_string(operation)); }
    void WillDestroyComponent() override { Record("willdestroy"); }
    int GetSupportedMessages() override { return supported; }
    void SupportedMessagesDidChange(int mask) override { Record("supported" + std::to_string(mask)); }
    void Record(const std::string& what) { Events().push_back(label + ":" + what); }

    // OnDidAddComponent, OnLayersChanged and OnTransformChanged.
    static void InitializeClass();
    static int s_InitializeCount;

    std::string label;
    int supported = 0;

protected:
    ~RecordingComponent() override {}
};

// Registers nothing: inherits every handler of RecordingComponent.
class InheritingComponent : public RecordingComponent
{
    REGISTER_DERIVED_CLASS(InheritingComponent, RecordingComponent, kFirstTestClassID + 1)
public:
    InheritingComponent(MemoryLabel memoryLabel, ObjectCreationMode mode) : RecordingComponent(memoryLabel, mode) {}

protected:
    ~InheritingComponent() override {}
};

// Replaces the OnLayersChanged handler only.
class OverridingComponent : public RecordingComponent
{
    REGISTER_DERIVED_CLASS(OverridingComponent, RecordingComponent, kFirstTestClassID + 2)
public:
    OverridingComponent(MemoryLabel memoryLabel, ObjectCreationMode mode) : RecordingComponent(memoryLabel, mode) {}
    static void InitializeClass();

protected:
    ~OverridingComponent() override {}
};

// Only a catch-all handler, as script components have.
class CatchAllComponent : public Component
{
    REGISTER_DERIVED_CLASS(CatchAllComponent, Component, kFirstTestClassID + 3)
public:
    CatchAllComponent(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
    static void InitializeClass();
    std::string label;
    bool willHandle = true;

protected:
    ~CatchAllComponent() override {}
};

// Expects an integer with OnLayersChanged, which carries nothing; its subclass inherits the fault.
class MismatchComponent : public Component
{
    REGISTER_DERIVED_CLASS(MismatchComponent, Component, kFirstTestClassID + 4)
public:
    MismatchComponent(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
    static void InitializeClass();

protected:
    ~MismatchComponent() override {}
};

class MismatchChild : public MismatchComponent
{
    REGISTER_DERIVED_CLASS(MismatchChild, MismatchComponent, kFirstTestClassID + 5)
public:
    MismatchChild(MemoryLabel memoryLabel, ObjectCreationMode mode) : MismatchComponent(memoryLabel, mode) {}

protected:
    ~MismatchChild() override {}
};

// Adds a RecordingComponent labelled "spawned" to its game object when the layers change.
class SpawningComponent : public Component
{
    REGISTER_DERIVED_CLASS(SpawningComponent, Component, kFirstTestClassID + 6)
public:
    SpawningComponent(MemoryLabel memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}
    static void InitializeClass();
    bool spawned = false;

protected:
    ~SpawningComponent() override {}
};
