#pragma once
#include <optional>
#include <string>

// The crash reporter: a fatal signal or an exception that reaches the terminate handler writes a
// report ("bug.txt" in the user's documents, owner-only) and the process then dies of its signal,
// never with status 0; the next start offers to mail the report and removes it either way. Only
// fatal signals are caught: the runtime's own uses of signals (null checks, the collector's thread
// stops) go to the runtime first, and a broken pipe is ignored. The report names the device and the
// build, never a user key or secret. Setting up and the question run on the main thread.
class Exception
{
public:
    static Exception& GetInst();

    // The report address is the default one unless an address is given; installs the handlers and
    // offers a report left by the previous run.
    void SetGameName(const std::string& gameName, const std::optional<std::string>& mailAddress = std::nullopt);
    void SetDevMessage(const std::string& message);
    void ClearDevMessage();
    static std::string GetBugReport();
    void SetupUncaughtSignals();
    void SendBugsIfPresent();
    // The "mailto:" address of a report.
    std::string MailAddress(const std::string& report) const;
    void SendMail();
    void alertViewDidDismiss(int button);

    // The report's opening (device block and build line) as a crash would write it now.
    std::string ReportHeader() const;
    // The name of a signal number in the report.
    static const char* SignalName(int number);

    static constexpr const char* kDefaultMailAddress = "support@quellon.example";

private:
    void PrepareHeader();

    std::string GameName;
    std::string MailAddr = kDefaultMailAddress;
    std::string DeveloperMessage;
    bool m_Installed = false;
};
