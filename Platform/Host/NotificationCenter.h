#pragma once
#include <functional>
#include <string>
#include <vector>

// Stands in for the application's notification centre: observers of a name hear each post of it,
// in the order they were added. Nothing on the desktop posts the publisher services' names, so only
// the shell's own callers and tests do. Main thread only.
namespace host
{
    class NotificationCenter
    {
    public:
        using Observer = std::function<void()>;

        void AddObserver(const std::string& name, Observer observer);
        void RemoveObservers(const std::string& name);
        // An observer that adds or removes observers is safe: the post calls those there were when it began.
        void Post(const std::string& name) const;
        bool IsObserved(const std::string& name) const;

    private:
        std::vector<std::pair<std::string, Observer>> m_Observers;
    };

    NotificationCenter& GetNotificationCenter();
}
