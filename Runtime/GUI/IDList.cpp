/*
 * Hands out control identifiers by searching forward for a matching hint, sharing the current
 * index between search and skip.
 */
#include "Runtime/GUI/IDList.h"
#include "Runtime/GUI/GUIState.h"

int IDList::CalculateNextFromHintList(GUIState& state, int hint)
{
    for (size_t i = m_Idx; i < m_IDs.size(); ++i)
    {
        if (m_IDs[i].hint != hint)
            continue;
        m_Idx = uint32_t(i + 1);
        if (m_IDs[i].controlID != 0)
            return m_IDs[i].controlID;
        break;
    }
    const int id = state.m_NextControlID++;
    m_IDs.push_back({ hint, id });
    m_Idx = uint32_t(m_IDs.size());
    return id;
}

void IDList::SkipToControlID(int id)
{
    for (size_t i = m_Idx; i < m_IDs.size(); ++i)
    {
        if (m_IDs[i].controlID == id)
        {
            // Stops on the entry itself, so the next search can still return id.
            m_Idx = uint32_t(i);
            return;
        }
    }
}
