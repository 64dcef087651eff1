#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/BaseClasses/ObjectMemory.h"
#include <cstring>

namespace
{
    const double kEnlargeFactor = 0.5;
    const double kShrinkFactor = 0.2;
}

size_t InstanceIDMap::MinBuckets(size_t count, size_t wanted)
{
    size_t s = kMinBuckets;
    while (s < wanted || double(count) >= double(s) * kEnlargeFactor)
        s *= 2;
    return s;
}

InstanceIDMap::InstanceIDMap(size_t expectedCount, MemoryLabel memoryLabel)
    : m_DeletedCount(0), m_Keys(nullptr), m_Values(nullptr), m_BucketCount(0), m_ElementCount(0), m_ShrinkThreshold(0),
      m_EnlargeThreshold(0), m_ConsiderShrink(false), m_MemoryLabel(memoryLabel)
{
    AllocateEmpty(MinBuckets(0, expectedCount));
}

InstanceIDMap::~InstanceIDMap() { FreeObjectMemory(m_Keys, m_MemoryLabel); }

namespace
{
    size_t BlockSize(size_t bucketCount) { return bucketCount * (sizeof(int32_t) + sizeof(Object*)); }
}

void InstanceIDMap::AllocateEmpty(size_t bucketCount)
{
    m_Keys = static_cast<int32_t*>(AllocateObjectMemory(BlockSize(bucketCount), m_MemoryLabel));
    // At least 32 keys: the objects start on a 128-byte boundary of the block.
    m_Values = reinterpret_cast<Object**>(m_Keys + bucketCount);
    m_BucketCount = bucketCount;
    EmptyKeys();
    m_ElementCount = 0;
    m_DeletedCount = 0;
    m_EnlargeThreshold = size_t(double(bucketCount) * kEnlargeFactor);
    m_ShrinkThreshold = size_t(double(bucketCount) * kShrinkFactor);
}

void InstanceIDMap::EmptyKeys()
{
    // Every byte of the empty key is set.
    static_assert(kEmptyKey == -1);
    std::memset(m_Keys, 0xff, m_BucketCount * sizeof(int32_t));
}

size_t InstanceIDMap::Probe(int32_t key, size_t* insertAt) const
{
    const size_t mask = m_BucketCount - 1;
    size_t b = InstanceIDHash(key) & mask;
    size_t deletedBucket = kNotFound;
    for (size_t i = 1; m_Keys[b] != kEmptyKey; ++i)
    {
        if (m_DeletedCount > 0 && m_Keys[b] == kDeletedKey)
        {
            if (deletedBucket == kNotFound)
                deletedBucket = b;
        }
        else if (m_Keys[b] == key)
            return b;
        b = (b + i) & mask;
    }
    if (insertAt)
        *insertAt = deletedBucket != kNotFound ? deletedBucket : b;
    return kNotFound;
}

InstanceIDMap::iterator InstanceIDMap::find(int32_t key) const
{
    if (size() == 0)
        return end();
    size_t at = Probe(key, nullptr);
    return at == kNotFound ? end() : iterator(this, at);
}

Object* InstanceIDMap::Find(int32_t key) const
{
    if (size() == 0)
        return nullptr;
    size_t at = Probe(key, nullptr);
    return at == kNotFound ? nullptr : m_Values[at];
}

void InstanceIDMap::MakeRoomForOne()
{
    if (m_ConsiderShrink)
        ConsiderShrink();
    if (m_BucketCount > 0 && m_ElementCount + 1 <= m_EnlargeThreshold)
        return;
    if (MinBuckets(m_ElementCount + 1, 0) <= m_BucketCount)
        return; // the deleted buckets will be reused
    Rebuild(MinBuckets(size() + 1, 0));
}

void InstanceIDMap::Reserve(size_t count)
{
    if (count == 0)
        return;
    // Deleted buckets count against the threshold until a rebuild drops them.
    if (m_ElementCount + count > m_EnlargeThreshold)
        Rebuild(MinBuckets(size() + count, m_BucketCount));
    m_ConsiderShrink = false;
}

void InstanceIDMap::ConsiderShrink()
{
    const size_t live = size();
    if (live < m_ShrinkThreshold && m_BucketCount > kMinBuckets)
    {
        size_t s = m_BucketCount / 2;
        while (s > kMinBuckets && double(live) < double(s) * kShrinkFactor)
            s /= 2;
        Rebuild(s);
    }
    m_ConsiderShrink = false;
}

void InstanceIDMap::InsertAbsent(int32_t key, Object* value)
{
    const size_t mask = m_BucketCount - 1;
    size_t b = InstanceIDHash(key) & mask;
    for (size_t i = 1; m_Keys[b] != kEmptyKey; ++i)
        b = (b + i) & mask;
    m_Keys[b] = key;
    m_Values[b] = value;
}

void InstanceIDMap::Rebuild(size_t minBuckets)
{
    const size_t live = size();
    const size_t bucketCount = MinBuckets(live, minBuckets);
    // The live entries in bucket order, gathered without a branch: empty, deleted and live buckets
    // follow no order a predictor could learn. Every bucket is copied and only a live one kept, so
    // the copy has room for one more; an even count of keys keeps the objects after them aligned.
    const size_t slots = (live + 2) & ~size_t(1);
    int32_t* keys = static_cast<int32_t*>(AllocateObjectMemory(BlockSize(slots), m_MemoryLabel));
    Object** values = reinterpret_cast<Object**>(keys + slots);
    const int32_t* const oldKeys = m_Keys;
    Object* const* const oldValues = m_Values;
    const size_t oldBucketCount = m_BucketCount;
    size_t count = 0;
    for (size_t i = 0; i < oldBucketCount; ++i)
    {
        const int32_t key = oldKeys[i];
        keys[count] = key;
        // As bytes: an empty bucket's object was never written.
        std::memcpy(&values[count], &oldValues[i], sizeof(Object*));
        count += IsLiveKey(key);
    }
    // A rebuild at the same size (dropping deleted buckets) keeps the table, whose pages are warm.
    if (bucketCount == m_BucketCount)
    {
        EmptyKeys();
        m_DeletedCount = 0;
    }
    else
    {
        FreeObjectMemory(m_Keys, m_MemoryLabel);
        AllocateEmpty(bucketCount);
    }
    for (size_t j = 0; j < count; ++j)
        InsertAbsent(keys[j], values[j]);
    m_ElementCount = live;
    m_ConsiderShrink = false;
    FreeObjectMemory(keys, m_MemoryLabel);
}

bool InstanceIDMap::Insert(int32_t key, Object* value)
{
    if (key == kEmptyKey || key == kDeletedKey)
        return false;
    MakeRoomForOne();
    size_t insertAt = kNotFound;
    if (Probe(key, &insertAt) != kNotFound)
        return false;
    if (m_Keys[insertAt] == kDeletedKey && m_DeletedCount > 0)
        --m_DeletedCount;
    else
        ++m_ElementCount;
    m_Keys[insertAt] = key;
    m_Values[insertAt] = value;
    return true;
}

bool InstanceIDMap::Erase(int32_t key)
{
    if (key == kEmptyKey || key == kDeletedKey || size() == 0)
        return false;
    size_t at = Probe(key, nullptr);
    if (at == kNotFound)
        return false;
    m_Keys[at] = kDeletedKey;
    ++m_DeletedCount;
    m_ConsiderShrink = true;
    return true;
}

void InstanceIDMap::Clear()
{
    FreeObjectMemory(m_Keys, m_MemoryLabel);
    AllocateEmpty(kMinBuckets);
    m_ConsiderShrink = false;
}
