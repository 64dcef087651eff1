#pragma once
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Utilities/FlatHashMap.h"
#include <utility>
#include <vector>

// One file's local identifiers → their positive instance IDs. Files number their objects from 1
// up with few gaps: such identifiers index an array, which a load going through the file reads in
// order, where a hash map would scatter neighbours over its slots. An identifier far past those
// already entered (a file may claim any) goes to a hash map instead, so the array stays at most
// about twice as long as the table is full. Not thread-safe.
class LocalIdentifierTable
{
public:
    size_t Size() const { return m_DenseCount + m_Sparse.Size(); }

    // The identifier's ID, entered as instanceID (> 0) when it has none; the flag tells whether it
    // was added.
    std::pair<int, bool> TryEmplace(LocalIdentifierInFileType localIdentifier, int instanceID);
    void Erase(LocalIdentifierInFileType localIdentifier);
    // Empties the table and gives its memory back.
    void Clear();

    // Calls f(localIdentifier, instanceID) for every entry, in no particular order.
    template<class F>
    void ForEach(F&& f) const
    {
        for (size_t i = 0; i < m_Dense.size(); ++i)
            if (m_Dense[i] != kNone)
                f(LocalIdentifierInFileType(i), m_Dense[i]);
        m_Sparse.ForEach(f);
    }

private:
    static constexpr int kNone = 0;
    // How far past twice the entries an identifier may lie and still grow the array.
    static constexpr size_t kDenseSlack = 1024;

    bool InDense(LocalIdentifierInFileType localIdentifier) const
    {
        return localIdentifier >= 0 && size_t(localIdentifier) < m_Dense.size();
    }
    // Lengthens the array to hold the identifier when it is near enough the entries.
    bool GrowDenseFor(LocalIdentifierInFileType localIdentifier);

    std::vector<int> m_Dense;
    size_t m_DenseCount = 0;
    // Never holds an identifier the array covers.
    FlatHashMap<LocalIdentifierInFileType, int> m_Sparse;
};
