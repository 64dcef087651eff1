#pragma once
#include "Runtime/Animation/Animation.h"
#include "Runtime/Serialize/TypeTree.h"
#include <map>

// What one curve animates, by name. Equal when hash, class, path, attribute and script agree.
struct CurveID
{
    const char* path = "";
    int classID = 0;
    const char* attribute = "";
    int script = 0; // instance ID of the script class, 0 for none
    uint32_t hash = 0;
    mutable int index = 0; // binding index, in order of first insertion

    bool operator==(const CurveID& other) const;
};

uint32_t ElfHash(const char* text);
// 0 and 1 are kept free: 0 means not computed yet.
uint32_t CurveIDHash(const char* path, const char* attribute, int classID);

// Script components' fields live in managed instances that the collector moves, so they are bound
// by a handle to the instance and a byte offset inside it, and found again at every write. The
// script bridge installs these; without them no script field binds.
struct ScriptFieldAccess
{
    // Whether the script component runs the script class (or one derived from it).
    bool (*runsScript)(Component& component, int scriptInstanceID);
    // A "float" or bool field of the component's live instance: its handle, offset and type.
    bool (*bindField)(Component& component, const char* attribute, uint32_t& gcHandle, int& offset, int& type);
    // The field's current address, null when the instance is gone.
    void* (*resolveField)(uint32_t gcHandle, int offset);
};
void SetScriptFieldAccess(const ScriptFieldAccess* access);
const ScriptFieldAccess* GetScriptFieldAccess();

// Turns curve identities into targets once per binding. Caches each class's type tree (script
// classes excepted). One per process, main thread only.
class AnimationBinder
{
public:
    struct Target
    {
        BoundCurve curve;
        Transform* transform = nullptr; // for the transform types
    };

    static AnimationBinder& Get();

    bool BindCurve(const CurveID& id, Transform& root, Target& out);
    bool BindAttribute(int classID, Component& component, const char* attribute, BoundCurve& out);
    // Fills the component's bound curves, affected transforms and change mask; identities that do
    // not bind leave the set and the others are renumbered densely.
    template<class IDSet>
    void BindCurves(IDSet& ids, Transform& root, Animation& animation);

private:
    const TypeTree& TypeTreeOf(Component& component);

    std::map<int, TypeTree> m_TypeTrees;
};
