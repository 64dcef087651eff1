/*
 * Keeps every observer in one vector in the order they were added, where a name may cover several
 * entries and a token names one. A post runs from its own copy of the matching entries and looks
 * each token up again before calling it.
 */
#include "Platform/Host/NotificationCenter.h"
#include <algorithm>

namespace host
{
    int NotificationCenter::AddObserver(const std::string& name, Observer observer)
    {
        m_Observers.push_back({ name, std::move(observer), m_NextToken });
        // Counted up and not handed out again after a removal, so Post cannot take a later entry
        // for one removed during it.
        return m_NextToken++;
    }

    void NotificationCenter::RemoveObservers(const std::string& name)
    {
        std::erase_if(m_Observers, [&](const Entry& entry) { return entry.name == name; });
    }

    void NotificationCenter::RemoveObserver(int token)
    {
        std::erase_if(m_Observers, [&](const Entry& entry) { return entry.token == token; });
    }

    void NotificationCenter::Post(const std::string& name) const
    {
        // Holds copies of the functions, since an observer that adds or removes entries shifts or
        // reallocates m_Observers.
        std::vector<std::pair<int, Observer>> heard;
        for (const Entry& entry : m_Observers)
            if (entry.name == name)
                heard.emplace_back(entry.token, entry.observer);
        // An observer may remove others, which then hear no more of this post.
        for (const auto& [token, observer] : heard)
            if (std::any_of(m_Observers.begin(), m_Observers.end(),
                            [heardToken = token](const Entry& entry) { return entry.token == heardToken; }))
                observer();
    }

    bool NotificationCenter::IsObserved(const std::string& name) const
    {
        return std::any_of(m_Observers.begin(), m_Observers.end(),
                           [&](const Entry& entry) { return entry.name == name; });
    }

    NotificationCenter& GetNotificationCenter()
    {
        // Never destroyed: singletons ending at exit still remove their observers.
        static NotificationCenter* center = new NotificationCenter;
        return *center;
    }
}
