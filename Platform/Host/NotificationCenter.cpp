#include "Platform/Host/NotificationCenter.h"
#include <algorithm>

namespace host
{
    void NotificationCenter::AddObserver(const std::string& name, Observer observer)
    {
        m_Observers.emplace_back(name, std::move(observer));
    }

    void NotificationCenter::RemoveObservers(const std::string& name)
    {
        std::erase_if(m_Observers, [&](const auto& entry) { return entry.first == name; });
    }

    void NotificationCenter::Post(const std::string& name) const
    {
        std::vector<Observer> heard;
        for (const auto& entry : m_Observers)
            if (entry.first == name)
                heard.push_back(entry.second);
        for (const Observer& observer : heard)
            observer();
    }

    bool NotificationCenter::IsObserved(const std::string& name) const
    {
        return std::any_of(m_Observers.begin(), m_Observers.end(),
                           [&](const auto& entry) { return entry.first == name; });
    }

    NotificationCenter& GetNotificationCenter()
    {
        static NotificationCenter center;
        return center;
    }
}
