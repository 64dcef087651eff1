#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include <cstddef>
#include <cstdint>

class Object;

// Robert Jenkins' 32-bit integer mix, the bucket hash of an instance ID.
inline uint32_t InstanceIDHash(int32_t key)
{
    uint32_t a = uint32_t(key);
    a = (a + 0x7ed55d16u) + (a << 12);
    a = (a ^ 0xc761c23cu) ^ (a >> 19);
    a = (a + 0x165667b1u) + (a << 5);
    a = (a + 0xd3a2646cu) ^ (a << 9);
    a = (a + 0xfd7046c5u) + (a << 3);
    a = (a ^ 0xb55a4f09u) ^ (a >> 16);
    return a;
}

// Instance ID → object. Open addressing over a power-of-two table (at least 32 buckets) with
// triangular probing; -1 marks an empty bucket and -2 a deleted one, so neither is a valid key.
// Grows past half full; an erase only flags the table, and the next insertion shrinks it when
// fewer than a fifth of the buckets are live. Iteration runs in bucket order, which callers observe.
// The keys lie apart from the objects: a probe reads keys alone, so a miss, as every object being
// loaded meets, touches a quarter of the bytes, and a table of a level's objects stays in the cache.
// Not locked: writers hold the object-registry mutex.
class InstanceIDMap
{
public:
    struct Entry
    {
        int32_t first;
        Object* second;
    };

    static const int32_t kEmptyKey = -1;
    static const int32_t kDeletedKey = -2;
    static const size_t kMinBuckets = 32;

    class iterator
    {
    public:
        // What operator-> points into: the entry is put together from the two arrays.
        struct Arrow
        {
            Entry entry;
            const Entry* operator->() const { return &entry; }
        };

        iterator(const InstanceIDMap* map, size_t index) : m_Map(map), m_Index(index) { Skip(); }
        Entry operator*() const { return Entry { m_Map->m_Keys[m_Index], m_Map->m_Values[m_Index] }; }
        Arrow operator->() const { return Arrow { **this }; }
        iterator& operator++()
        {
            ++m_Index;
            Skip();
            return *this;
        }
        bool operator==(const iterator& other) const { return m_Index == other.m_Index; }
        bool operator!=(const iterator& other) const { return m_Index != other.m_Index; }

    private:
        void Skip()
        {
            while (m_Index < m_Map->m_BucketCount && !IsLiveKey(m_Map->m_Keys[m_Index]))
                ++m_Index;
        }
        const InstanceIDMap* m_Map;
        size_t m_Index;
    };

    explicit InstanceIDMap(size_t expectedCount = 0, MemoryLabel memoryLabel = kMemBaseObject);
    ~InstanceIDMap();
    InstanceIDMap(const InstanceIDMap&) = delete;
    InstanceIDMap& operator=(const InstanceIDMap&) = delete;

    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, m_BucketCount); }
    iterator find(int32_t key) const;
    // The object under the key, or null.
    Object* Find(int32_t key) const;
    // Starts loading the key's first bucket into the cache: the table outgrows the caches, and a
    // caller that knows the next key early hides the miss behind the work before its insertion.
    // Inlined always: the compiler finds a separate prefetching function free of effects and drops its calls.
    [[gnu::always_inline]] void Prefetch(int32_t key) const
    {
        const size_t bucket = InstanceIDHash(key) & (m_BucketCount - 1);
        __builtin_prefetch(&m_Keys[bucket], 1);
        __builtin_prefetch(&m_Values[bucket], 1);
    }

    // False when the key is present (the present entry stays) or is one of the reserved keys.
    bool Insert(int32_t key, Object* value);
    bool Erase(int32_t key);
    void Clear();
    // Room for count more keys: the next count insertions neither grow nor shrink the table. A
    // bulk load asks first, so it neither regrows a table an unload has just emptied nor doubles
    // it over and over.
    void Reserve(size_t count);

    size_t size() const { return m_ElementCount - m_DeletedCount; }
    size_t bucket_count() const { return m_BucketCount; }
    size_t deleted_count() const { return m_DeletedCount; }
    size_t enlarge_threshold() const { return m_EnlargeThreshold; }
    size_t shrink_threshold() const { return m_ShrinkThreshold; }

    static size_t MinBuckets(size_t count, size_t wanted);

private:
    static const size_t kNotFound = ~size_t(0);

    // Neither reserved key: no bucket holds the deleted key unless it marks a deleted entry.
    static bool IsLiveKey(int32_t key) { return uint32_t(key) < uint32_t(kDeletedKey); }
    // Where the key is, or kNotFound with the bucket an insertion would take in insertAt.
    size_t Probe(int32_t key, size_t* insertAt) const;
    void MakeRoomForOne();
    void ConsiderShrink();
    void Rebuild(size_t minBuckets);
    void AllocateEmpty(size_t bucketCount);
    // Marks every bucket empty. An empty bucket's object is never read.
    void EmptyKeys();
    // Into a table that holds neither the key nor a deleted bucket.
    void InsertAbsent(int32_t key, Object* value);

    size_t m_DeletedCount;
    // One block: the keys, then the objects of the same buckets.
    int32_t* m_Keys;
    Object** m_Values;
    size_t m_BucketCount;
    size_t m_ElementCount; // deleted buckets included
    size_t m_ShrinkThreshold;
    size_t m_EnlargeThreshold;
    bool m_ConsiderShrink;
    MemoryLabel m_MemoryLabel;
};
