#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The main thread's run loop as the publisher services see it: delayed calls (by target, so a
// target's pending calls can be cancelled) and file descriptors watched for reading and writing.
// The player runs one pass a frame; tests run passes until what they wait for has happened. A call
// or handler may add and remove others, itself included. Main thread only.
namespace quellon
{
    class ServiceRunLoop
    {
    public:
        using Handler = std::function<void()>;
        // What a watched descriptor is ready for.
        using Readiness = std::function<void(bool readable, bool writable, bool failed)>;

        void PerformAfterDelay(double seconds, const std::string& target, Handler handler);
        void CancelPerforms(const std::string& target);
        bool HasPerforms(const std::string& target) const;

        // The descriptor's handler hears each pass that finds it ready for what is asked.
        void Watch(int descriptor, bool read, bool write, Readiness readiness);
        void Unwatch(int descriptor);

        // One pass: waits up to timeout seconds for a watched descriptor, then runs the handlers of
        // those ready and the calls come due.
        void RunOnce(double timeoutSeconds = 0.0);
        // Passes until done answers true or the time is out; false when it ran out.
        bool RunUntil(const std::function<bool()>& done, double timeoutSeconds);

        // Seconds on the loop's clock; tests move it on to bring delayed calls due.
        double Now() const;
        void AdvanceClock(double seconds) { m_ClockOffset += seconds; }

    private:
        struct Perform
        {
            double due;
            uint64_t order;
            std::string target;
            Handler handler;
        };
        struct Watched
        {
            int descriptor;
            bool read, write;
            Readiness readiness;
        };
        std::vector<Perform> m_Performs;
        std::vector<Watched> m_Watched;
        uint64_t m_NextOrder = 0;
        double m_ClockOffset = 0.0;
    };

    ServiceRunLoop& GetServiceRunLoop();
}
