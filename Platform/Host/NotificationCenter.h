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

        // The observer's token, for RemoveObserver.
        int AddObserver(const std::string& name, Observer observer);
        void RemoveObservers(const std::string& name);
        void RemoveObserver(int token);
        // An observer may add or remove observers: the post calls those there were when it began and
        // are still there.
        void Post(const std::string& name) const;
        bool IsObserved(const std::string& name) const;

    private:
        struct Entry
        {
            std::string name;
            Observer observer;
            int token;
        };
        std::vector<Entry> m_Observers;
        int m_NextToken = 1;
    };

    NotificationCenter& GetNotificationCenter();
}
