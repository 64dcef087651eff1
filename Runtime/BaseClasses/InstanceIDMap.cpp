#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/BaseClasses/ObjectMemory.h"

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
    : m_DeletedCount(0), m_Buckets(nullptr), m_BucketCount(0), m_ElementCount(0), m_ShrinkThreshold(0),
      m_EnlargeThreshold(0), m_ConsiderShrink(false), m_MemoryLabel(memoryLabel)
{
    AllocateEmpty(MinBuckets(0, expectedCount));
}

InstanceIDMap::~InstanceIDMap() { FreeObjectMemory(m_Buckets, m_MemoryLabel); }

void InstanceIDMap::AllocateEmpty(size_t bucketCount)
{
    m_Buckets = static_cast<Entry*>(AllocateObjectMemory(bucketCount * sizeof(Entry), m_MemoryLabel));
    for (size_t i = 0; i < bucketCount; ++i)
        m_Buckets[i] = Entry { kEmptyKey, nullptr };
    m_BucketCount = bucketCount;
    m_ElementCount = 0;
    m_DeletedCount = 0;
    m_EnlargeThreshold = size_t(double(bucketCount) * kEnlargeFactor);
    m_ShrinkThreshold = size_t(double(bucketCount) * kShrinkFactor);
}

size_t InstanceIDMap::Probe(int32_t key, size_t* insertAt) const
{
    const size_t mask = m_BucketCount - 1;
    size_t b = InstanceIDHash(key) & mask;
    size_t deletedBucket = kNotFound;
    for (size_t i = 1; m_Buckets[b].first != kEmptyKey; ++i)
    {
        if (m_DeletedCount > 0 && m_Buckets[b].first == kDeletedKey)
        {
            if (deletedBucket == kNotFound)
                deletedBucket = b;
        }
        else if (m_Buckets[b].first == key)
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
    return at == kNotFound ? nullptr : m_Buckets[at].second;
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

void InstanceIDMap::Rebuild(size_t minBuckets)
{
    const size_t live = size();
    const size_t bucketCount = MinBuckets(live, minBuckets);
    // A rebuild at the same size (dropping deleted buckets) keeps the table, whose pages are warm,
    // and empties it in the pass that gathers its live entries.
    const bool keepTable = bucketCount == m_BucketCount;
    // The live entries in bucket order, gathered without a branch: empty, deleted and live buckets
    // follow no order a predictor could learn. Every bucket is copied and only a live one kept, so
    // the copy has room for one more.
    Entry* entries = static_cast<Entry*>(AllocateObjectMemory((live + 1) * sizeof(Entry), m_MemoryLabel));
    size_t count = 0;
    for (size_t i = 0; i < m_BucketCount; ++i)
    {
        entries[count] = m_Buckets[i];
        count += IsLiveKey(m_Buckets[i].first);
        if (keepTable)
            m_Buckets[i] = Entry { kEmptyKey, nullptr };
    }
    if (keepTable)
    {
        m_ElementCount = 0;
        m_DeletedCount = 0;
    }
    else
    {
        FreeObjectMemory(m_Buckets, m_MemoryLabel);
        AllocateEmpty(bucketCount);
    }
    const size_t mask = m_BucketCount - 1;
    for (size_t j = 0; j < count; ++j)
    {
        size_t b = InstanceIDHash(entries[j].first) & mask;
        for (size_t i = 1; m_Buckets[b].first != kEmptyKey; ++i)
            b = (b + i) & mask;
        m_Buckets[b] = entries[j];
    }
    m_ElementCount = live;
    m_ConsiderShrink = false;
    FreeObjectMemory(entries, m_MemoryLabel);
}

bool InstanceIDMap::Insert(int32_t key, Object* value)
{
    if (key == kEmptyKey || key == kDeletedKey)
        return false;
    MakeRoomForOne();
    size_t insertAt = kNotFound;
    if (Probe(key, &insertAt) != kNotFound)
        return false;
    if (m_Buckets[insertAt].first == kDeletedKey && m_DeletedCount > 0)
        --m_DeletedCount;
    else
        ++m_ElementCount;
    m_Buckets[insertAt] = Entry { key, value };
    return true;
}

bool InstanceIDMap::Erase(int32_t key)
{
    if (key == kEmptyKey || key == kDeletedKey || size() == 0)
        return false;
    size_t at = Probe(key, nullptr);
    if (at == kNotFound)
        return false;
    m_Buckets[at] = Entry { kDeletedKey, nullptr };
    ++m_DeletedCount;
    m_ConsiderShrink = true;
    return true;
}

void InstanceIDMap::Clear()
{
    FreeObjectMemory(m_Buckets, m_MemoryLabel);
    AllocateEmpty(kMinBuckets);
    m_ConsiderShrink = false;
}
