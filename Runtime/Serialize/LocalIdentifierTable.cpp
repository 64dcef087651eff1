/*
 * Maps identifiers to instance IDs, held either in an array indexed by identifier or in a hash
 * map. A new identifier beyond the array first tries to lengthen it, and goes to the map only if
 * it lies too far out. Size() sums both parts, so moving entries between them leaves it unchanged.
 */
#include "Runtime/Serialize/LocalIdentifierTable.h"
#include <algorithm>

std::pair<int, bool> LocalIdentifierTable::TryEmplace(LocalIdentifierInFileType localIdentifier, int instanceID)
{
    if (!InDense(localIdentifier))
    {
        if (const int* found = m_Sparse.Find(localIdentifier))
            return { *found, false };
        if (!GrowDenseFor(localIdentifier))
            return { instanceID, m_Sparse.TryEmplace(localIdentifier, instanceID).second };
    }
    int& entry = m_Dense[size_t(localIdentifier)];
    if (entry != kNone)
        return { entry, false };
    entry = instanceID;
    ++m_DenseCount;
    return { instanceID, true };
}

bool LocalIdentifierTable::GrowDenseFor(LocalIdentifierInFileType localIdentifier)
{
    // An empty table has a bound of 1024: identifier 1023 grows the array, 1024 goes to the map.
    const size_t bound = 2 * Size() + kDenseSlack;
    if (localIdentifier < 0 || size_t(localIdentifier) >= bound)
        return false;
    const size_t size = std::max(size_t(localIdentifier) + 1, std::min(2 * m_Dense.size(), bound));
    m_Dense.resize(size, kNone);
    // Gathered first so that the map is not changed while ForEach walks it. Each entry the array
    // now covers has to move, because lookups inside the array's length do not consult the map.
    std::vector<std::pair<LocalIdentifierInFileType, int>> covered;
    m_Sparse.ForEach([&](LocalIdentifierInFileType id, int instanceID) {
        if (InDense(id))
            covered.emplace_back(id, instanceID);
    });
    for (const auto& [id, instanceID] : covered)
    {
        m_Sparse.Erase(id);
        m_Dense[size_t(id)] = instanceID;
        ++m_DenseCount;
    }
    return true;
}

void LocalIdentifierTable::Erase(LocalIdentifierInFileType localIdentifier)
{
    if (!InDense(localIdentifier))
    {
        m_Sparse.Erase(localIdentifier);
        return;
    }
    int& entry = m_Dense[size_t(localIdentifier)];
    if (entry == kNone)
        return;
    entry = kNone;
    --m_DenseCount;
}

void LocalIdentifierTable::Clear()
{
    // Swapping with an empty vector releases the storage, which clear() would keep.
    std::vector<int>().swap(m_Dense);
    m_DenseCount = 0;
    m_Sparse.Clear();
}
