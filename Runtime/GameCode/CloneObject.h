#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"

class Object;

// The objects of one clone: (source instance ID, clone instance ID), sorted by source ID once the
// set is collected. A source inserted again keeps its first clone.
class TempRemapTable
{
public:
    struct Pair
    {
        int source;
        int clone;
    };

    TempRemapTable() : m_Pairs(kMemSerializationTemp) {}
    void Reserve(size_t count) { m_Pairs.reserve(count); }
    void Insert(int source, int clone);
    void Sort();
    // The clone of a source, or 0 when the source is not in the table. Needs the sorted table.
    int Find(int source) const;
    const Pair* begin() const { return m_Pairs.begin(); }
    const Pair* end() const { return m_Pairs.end(); }
    size_t size() const { return m_Pairs.size(); }

private:
    dynamic_array<Pair> m_Pairs;
};

// Points references into the copied set at the clones; others stay as they are.
class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}
    int GenerateInstanceID(int instanceID, uint32_t) override;

private:
    const TempRemapTable& m_Table;
};

// Copies an object: a game object, or any component of one, with the whole hierarchy below that
// game object; any other object alone. References inside the copied set point at the clones. The
// clone is a root named like the source with "(Clone)" appended, and is awakened. Main thread.
Object* CloneObject(Object& source);
// The same, with the clone's transform placed at the world position and rotation.
Object* CloneObjectAtPosition(Object& source, const Vector3f& position, const Quaternionf& rotation);

// The steps, for callers that awaken the clones themselves (networked instantiation).
Object* CloneAndRemapIsland(Object& source, TempRemapTable& table);
Object* CloneObjectImpl(Object& source, const Vector3f& position, const Quaternionf& rotation, TempRemapTable& table);
void AwakeAndActivateClonedObjects(TempRemapTable& table);
