/*
 * Runs a test program around one object model start-up. TestClassRegistration objects collect
 * callbacks before main, which hands them to StartObjectModel and keeps the messages logged
 * meanwhile.
 */
#include "Runtime/TestSupport/ObjectModel/ObjectModelTestMain.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <gtest/gtest.h>

namespace
{
    std::vector<void (*)()>& ProgramClasses()
    {
        // A local static exists from its first use, so registrations in other source files can run
        // in whatever order their initialisers do.
        static std::vector<void (*)()> registrations;
        return registrations;
    }

    std::vector<std::string>& StartupMessages()
    {
        static std::vector<std::string> messages;
        return messages;
    }

    void RegisterProgramClasses()
    {
        for (void (*registerClasses)() : ProgramClasses())
            registerClasses();
    }
}

TestClassRegistration::TestClassRegistration(void (*registerClasses)()) { ProgramClasses().push_back(registerClasses); }

const std::vector<std::string>& ObjectModelStartupMessages() { return StartupMessages(); }

// The object model starts once, before the first test, and its classes are cleaned up after the last.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    {
        LogCapture log;
        // With no registrations the null pointer makes StartObjectModel leave the class ID limit
        // alone.
        StartObjectModel(ProgramClasses().empty() ? nullptr : &RegisterProgramClasses);
        for (const LogCapture::Entry& entry : log.Entries())
            StartupMessages().push_back(entry.message);
    }
    const int result = RUN_ALL_TESTS();
    Object::CleanupAllClasses();
    return result;
}
