#include "services/quellonCircle/ServiceRunLoop.h"
#include <algorithm>
#include <chrono>
#include <poll.h>

namespace quellon
{
    void ServiceRunLoop::PerformAfterDelay(double seconds, const std::string& target, Handler handler)
    {
        m_Performs.push_back({ Now() + std::max(0.0, seconds), m_NextOrder++, target, std::move(handler) });
    }

    void ServiceRunLoop::CancelPerforms(const std::string& target)
    {
        std::erase_if(m_Performs, [&](const Perform& perform) { return perform.target == target; });
    }

    bool ServiceRunLoop::HasPerforms(const std::string& target) const
    {
        return std::any_of(m_Performs.begin(), m_Performs.end(),
                           [&](const Perform& perform) { return perform.target == target; });
    }

    void ServiceRunLoop::Watch(int descriptor, bool read, bool write, Readiness readiness)
    {
        for (Watched& watched : m_Watched)
            if (watched.descriptor == descriptor)
            {
                watched = { descriptor, read, write, std::move(readiness) };
                return;
            }
        m_Watched.push_back({ descriptor, read, write, std::move(readiness) });
    }

    void ServiceRunLoop::Unwatch(int descriptor)
    {
        std::erase_if(m_Watched, [&](const Watched& watched) { return watched.descriptor == descriptor; });
    }

    double ServiceRunLoop::Now() const
    {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count() + m_ClockOffset;
    }

    void ServiceRunLoop::RunOnce(double timeoutSeconds)
    {
        std::vector<pollfd> descriptors;
        for (const Watched& watched : m_Watched)
            descriptors.push_back(
                { watched.descriptor, short((watched.read ? POLLIN : 0) | (watched.write ? POLLOUT : 0)), 0 });
        if (!descriptors.empty() || timeoutSeconds > 0)
            poll(descriptors.data(), descriptors.size(), int(timeoutSeconds * 1000));
        for (const pollfd& ready : descriptors)
        {
            if (ready.revents == 0)
                continue;
            // A handler may have dropped or replaced the descriptor's watch.
            auto found = std::find_if(m_Watched.begin(), m_Watched.end(),
                                      [&](const Watched& watched) { return watched.descriptor == ready.fd; });
            if (found == m_Watched.end())
                continue;
            Readiness readiness = found->readiness;
            readiness((ready.revents & POLLIN) != 0, (ready.revents & POLLOUT) != 0,
                      (ready.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0);
        }
        // The calls due when the pass began, earliest first, each taken out just before it runs: a call
        // may cancel others due in this pass, whose targets it may have destroyed. Calls added during
        // the pass wait for the next.
        const double now = Now();
        const uint64_t added = m_NextOrder;
        for (;;)
        {
            auto next = m_Performs.end();
            for (auto it = m_Performs.begin(); it != m_Performs.end(); ++it)
                if (it->due <= now && it->order < added &&
                    (next == m_Performs.end() || it->due < next->due ||
                     (it->due == next->due && it->order < next->order)))
                    next = it;
            if (next == m_Performs.end())
                break;
            Handler handler = std::move(next->handler);
            m_Performs.erase(next);
            handler();
        }
    }

    bool ServiceRunLoop::RunUntil(const std::function<bool()>& done, double timeoutSeconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        while (!done())
        {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            RunOnce(0.005);
        }
        return true;
    }

    ServiceRunLoop& GetServiceRunLoop()
    {
        // Never destroyed: the services' singletons ending at exit still cancel their calls.
        static ServiceRunLoop* loop = new ServiceRunLoop;
        return *loop;
    }
}
