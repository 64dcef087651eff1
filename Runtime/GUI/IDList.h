#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct GUIState;

// The control identifiers one script (or the in-game windows) handed out, in call order, each with
// the hint it was asked with, so a pass that asks again in the same order gets the same identifiers.
// Entries only grow. Main thread only.
class IDList
{
public:
    // The next search starts from the first entry again.
    void Reset() { m_Idx = 0; }
    // The identifier of the next entry from the current index on with this hint; a new one from the
    // state's counter, appended, when none follows.
    int CalculateNextFromHintList(GUIState& state, int hint);
    // Moves the current index onto the entry of id when it lies at or after it; otherwise nothing.
    void SkipToControlID(int id);

    uint32_t GetCurrentIndex() const { return m_Idx; }
    size_t GetEntryCount() const { return m_IDs.size(); }

private:
    struct Entry
    {
        int hint;
        int controlID;
    };

    uint32_t m_Idx = 0;
    std::vector<Entry> m_IDs;
};
