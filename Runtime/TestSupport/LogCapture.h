/*
 * Installs a static hook as the engine's log callback and stores each report in the one live
 * object, found through a static pointer. A mutex guards the list, and readers work on a copy of
 * it.
 */
#pragma once
#include "Runtime/Utilities/LogAssert.h"
#include <mutex>
#include <string>
#include <vector>

// Records every report made while it lives, from any thread, so a test can
// assert on the engine's own messages. Only one may live at a time.
class LogCapture
{
public:
    struct Entry
    {
        std::string message;
        std::string file;
        int line;
        int mode;
        int errorNum;
        int instanceID;
    };

    LogCapture()
    {
        // Set before the hook is installed, so the first report already finds its object; the
        // destructor undoes the two in reverse.
        s_Active = this;
        SetLogMessageCallback(&Hook);
    }
    ~LogCapture()
    {
        SetLogMessageCallback(nullptr);
        s_Active = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> Entries() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Entries;
    }
    // Entries takes the lock, which is not recursive, so neither this nor Contains may hold it
    // when calling.
    size_t Count() const { return Entries().size(); }
    bool Contains(const std::string& text) const
    {
        for (const Entry& e : Entries())
            if (e.message.find(text) != std::string::npos)
                return true;
        return false;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Entries.clear();
    }

private:
    static void Hook(const char* message, std::string&, std::string&, int errorNum, const char*& file, int& line,
                     int mode, int instanceID)
    {
        if (LogCapture* self = s_Active)
        {
            std::lock_guard<std::mutex> lock(self->m_Mutex);
            // A null file is stored as empty text, since a std::string cannot be built from null.
            self->m_Entries.push_back({ message, file ? file : "", line, mode, errorNum, instanceID });
        }
    }

    static inline LogCapture* s_Active = nullptr;
    mutable std::mutex m_Mutex;
    std::vector<Entry> m_Entries;
};
