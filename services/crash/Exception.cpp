/*
 * Records a crash in a text file and, at the next start, asks whether to mail it. Setup copies the
 * report header and file paths into static buffers and then installs the signal and terminate
 * handlers, which read those buffers rather than the Exception object. Both handlers write through
 * WriteReport, which lets one report through per process, and end in DieOf, so the parent process
 * sees a death by signal. A later setup call finds the file and raises an alert, whose answer
 * either mails the report or drops it, deleting the file in both cases.
 */
#include "services/crash/Exception.h"
#include "Platform/Host/DeviceFolders.h"
#include "Platform/Host/DeviceInfo.h"
#include "Platform/Host/NotificationCenter.h"
#include "services/quellonCircle/PublisherStore.h"
#include "services/quellonCircle/ServiceAlerts.h"
#include "services/quellonCircle/quellonCircle.h"
#include <atomic>
#include <csignal>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace
{
    // The signals that end the process and that the report covers. The runtime's collector stops
    // threads with SIGXCPU and SIGPWR and dumps them on SIGQUIT: those are left to it.
    const int kFatalSignals[] = { SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS, SIGXFSZ };
    // Signals the runtime turns into exceptions of managed code: its handler runs first, and when it
    // returns the fault was its own.
    bool IsRuntimeSignal(int number) { return number == SIGSEGV || number == SIGBUS || number == SIGFPE; }

    // The actions in force before setup, indexed by signal number; only the entries for
    // kFatalSignals are filled.
    struct sigaction s_Previous[NSIG];
    std::terminate_handler s_PreviousTerminate = nullptr;

    // What the handlers need, prepared on the main thread: no allocation happens in a handler.
    char s_Header[8192];
    // The header is written by this length, since the buffer holds no terminating zero.
    size_t s_HeaderLength = 0;
    char s_Path[4096];
    char s_TemporaryPath[4096];
    std::atomic<bool> s_Reporting { false };

    // Formats and writes with stack buffers and write() alone, so that it can run inside a signal
    // handler where stdio and std::string could allocate.
    struct Writer
    {
        int descriptor;
        void Text(const char* text) const
        {
            // write() may take only part of the text, so the loop moves on by what was taken and
            // gives up once a call fails or takes nothing.
            for (size_t length = std::strlen(text); length > 0;)
            {
                const ssize_t written = ::write(descriptor, text, length);
                if (written <= 0)
                    return;
                text += written;
                length -= size_t(written);
            }
        }
        // Pads on the left to width, with zeros for hex and blanks for decimal: Number(7, 4) gives
        // "   7" and Number(31, 8, true) gives "0000001F". A longer number is not cut. The width
        // must stay below 40, the size of the text buffer.
        void Number(long value, int width = 0, bool hex = false) const
        {
            char digits[32];
            int n = 0;
            // Negating in unsigned arithmetic keeps the lowest long defined, where a plain minus
            // would overflow. Hex prints the raw bits and so has no sign.
            unsigned long magnitude = value < 0 && !hex ? 0UL - (unsigned long)value : (unsigned long)value;
            const unsigned base = hex ? 16 : 10;
            // Digits come out lowest first and are reversed below; the do loop makes zero print
            // one digit.
            do
            {
                digits[n++] = "0123456789ABCDEF"[magnitude % base];
                magnitude /= base;
            } while (magnitude != 0 && n < 30);
            if (value < 0 && !hex)
                digits[n++] = '-';
            char text[40];
            int at = 0;
            for (int pad = width - n; pad > 0; --pad)
                text[at++] = hex ? '0' : ' ';
            while (n > 0)
                text[at++] = digits[--n];
            text[at] = 0;
            Text(text);
        }
    };

    void WriteFrames(const Writer& out)
    {
        void* frames[128];
        const int count = backtrace(frames, 128);
        for (int i = 0; i < count; ++i)
        {
            out.Number(i, 4);
            out.Text(" - ");
            // One symbolised line a frame, written straight to the file.
            backtrace_symbols_fd(&frames[i], 1, out.descriptor);
        }
    }

    // Writes the report beside its place and renames it there, so a half-written one never stands.
    template<typename Body>
    void WriteReport(Body body)
    {
        // The first caller wins and the flag is never reset. A fault while the report is being
        // written, or a crash on a second thread, therefore returns here instead of truncating the
        // file in progress.
        if (s_Reporting.exchange(true))
            return;
        const int descriptor = ::open(s_TemporaryPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (descriptor < 0)
            return;
        const Writer out { descriptor };
        ssize_t ignored = ::write(descriptor, s_Header, s_HeaderLength);
        (void)ignored;
        body(out);
        ::fsync(descriptor);
        ::close(descriptor);
        ::rename(s_TemporaryPath, s_Path);
    }

    void ReportSignal(int number, siginfo_t* info)
    {
        WriteReport([&](const Writer& out) {
            out.Text("Uncaught Signal\nsi_signame    ");
            out.Text(Exception::SignalName(number));
            out.Text("\nsi_code     ");
            out.Number(info != nullptr ? info->si_code : 0);
            out.Text("\nsi_value    ");
            out.Number(info != nullptr ? info->si_value.sival_int : 0);
            out.Text("\nsi_errno    ");
            out.Number(info != nullptr ? info->si_errno : 0);
            out.Text("\nsi_addr     0x");
            // At least eight hex digits; a wider address prints all of its digits.
            out.Number(info != nullptr ? long(reinterpret_cast<uintptr_t>(info->si_addr)) : 0, 8, true);
            out.Text("\nsi_status   ");
            out.Number(info != nullptr ? info->si_status : 0);
            out.Text("\n\n**\tStack trace::\n\n");
            WriteFrames(out);
        });
    }

    // Dies of the signal as if no handler had been there.
    [[noreturn]] void DieOf(int number)
    {
        // The default action has to be back before raise(), or OnSignal would run again. The
        // signal is also blocked while its own handler runs, so without the unblocking below
        // raise() would only leave it pending.
        signal(number, SIG_DFL);
        sigset_t unblock;
        sigemptyset(&unblock);
        sigaddset(&unblock, number);
        sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
        raise(number);
        // Reached only if raise() returns; the status follows the shell's convention, so signal 6
        // gives 134.
        _exit(128 + number);
    }

    // Runs the handler that setup replaced and tells whether there was one. SA_SIGINFO decides
    // which of the two function pointers is valid, and SIG_DFL and SIG_IGN are markers that must
    // not be called.
    bool CallPrevious(int number, siginfo_t* info, void* context)
    {
        const struct sigaction& previous = s_Previous[number];
        if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr)
        {
            previous.sa_sigaction(number, info, context);
            return true;
        }
        if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN)
        {
            previous.sa_handler(number);
            return true;
        }
        return false;
    }

    // For SIGSEGV, SIGBUS and SIGFPE the earlier handler goes first, and its return means the
    // fault is dealt with and the thread resumes. The other signals are reported first, because
    // the earlier handler may not return. Once a report has begun, the earlier handler is passed
    // over for the runtime signals too, so a fault inside the report leads straight to DieOf.
    void OnSignal(int number, siginfo_t* info, void* context)
    {
        // The runtime's own faults are handled when its handler returns.
        if (IsRuntimeSignal(number) && !s_Reporting.load() && CallPrevious(number, info, context))
            return;
        ReportSignal(number, info);
        if (!IsRuntimeSignal(number))
            CallPrevious(number, info, context);
        DieOf(number);
    }

    // DieOf restores the default action first, so this SIGABRT does not come back through
    // OnSignal.
    void OnTerminate()
    {
        WriteReport([](const Writer& out) {
            out.Text("Uncaught C++ Exception\nStack trace:\n\n");
            WriteFrames(out);
        });
        // Abort, which the reporter has already covered.
        DieOf(SIGABRT);
    }

    // Works byte by byte, so a multi-byte UTF-8 character becomes several codes: bytes C3 A9 give
    // "%C3%A9". The unsigned char keeps bytes above 127 from turning negative, which std::isalnum
    // does not accept.
    std::string PercentEscape(const std::string& text)
    {
        std::string escaped;
        for (unsigned char c : text)
            if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
                escaped += char(c);
            else
            {
                char code[4];
                std::snprintf(code, sizeof(code), "%%%02X", c);
                escaped += code;
            }
        return escaped;
    }

    void Post(const char* name)
    {
        std::printf("%s\n", name);
        host::GetNotificationCenter().Post(name);
    }
}

Exception& Exception::GetInst()
{
    static Exception reporter;
    return reporter;
}

// Returns string literals, so a handler can call it without allocating. It knows more signals than
// the reporter catches.
const char* Exception::SignalName(int number)
{
    switch (number)
    {
    case SIGQUIT: return "SIGQUIT";
    case SIGILL: return "SIGILL";
    case SIGTRAP: return "SIGTRAP";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    case SIGBUS: return "SIGBUS";
    case SIGSEGV: return "SIGSEGV";
    case SIGSYS: return "SIGSYS";
    case SIGPIPE: return "SIGPIPE";
    case SIGALRM: return "SIGALRM";
    case SIGXCPU: return "SIGXCPU";
    case SIGXFSZ: return "SIGXFSZ";
    default: return "UNKNOWN";
    }
}

std::string Exception::GetBugReport() { return host::GetUserDirectory(host::kDocumentDirectory) + "/bug.txt"; }

std::string Exception::ReportHeader() const
{
    std::string report;
    if (!DeveloperMessage.empty())
        report += "DeveloperTraceMassage\nTrace: " + DeveloperMessage + "\n\n\n";
    report += "Device Property\n";
    report += std::string("Bundle ID = ") + quellon::ApplicationInfo::kBundleIdentifier + "\n";
    report += std::string("AppVersion = ") + quellon::ApplicationInfo::kBundleVersion + "\n";
    report += "Model = " + host::GetMachineModel() + "\n";
    report += "LocalizedModel = " + host::GetMachineModel() + "\n";
    report += "SystemName = " + host::GetSystemName() + "\n";
    report += "SystemVersion = " + host::GetSystemVersion() + "\n\n\n";
    report += std::string("VEvid version ") + quellon::ApplicationInfo::kBundleVersion + " build " +
              quellon::ApplicationInfo::kBuildNumber + "\n\n";
    return report;
}

// Freezes the header and paths for the handlers, so it must run again whenever something in the
// header changes. A header beyond 8192 bytes is cut. The paths are copied only if both fit with
// their terminating zero.
void Exception::PrepareHeader()
{
    const std::string header = ReportHeader();
    s_HeaderLength = std::min(header.size(), sizeof(s_Header));
    std::memcpy(s_Header, header.data(), s_HeaderLength);
    const std::string path = GetBugReport(), temporary = path + ".new";
    if (path.size() < sizeof(s_Path) && temporary.size() < sizeof(s_TemporaryPath))
    {
        std::strcpy(s_Path, path.c_str());
        std::strcpy(s_TemporaryPath, temporary.c_str());
        host::CreateParentFolders(path);
    }
}

// Without an address the current one stays. Each call also looks for a leftover report, even when
// the handlers are already in place.
void Exception::SetGameName(const std::string& gameName, const std::optional<std::string>& mailAddress)
{
    GameName = gameName;
    if (mailAddress)
        MailAddr = *mailAddress;
    SetupUncaughtSignals();
}

// Rebuilding the header here puts the message into a later crash report; an empty message removes
// the trace block.
void Exception::SetDevMessage(const std::string& message)
{
    DeveloperMessage = message;
    PrepareHeader();
}

void Exception::ClearDevMessage() { SetDevMessage(std::string()); }

void Exception::SetupUncaughtSignals()
{
    PrepareHeader();
    // Installing twice would store OnSignal as its own predecessor, and CallPrevious would then
    // call it without end.
    if (!m_Installed)
    {
        m_Installed = true;
        // backtrace() loads the unwinder on its first call, and loading allocates: in the handler, a
        // crash inside the allocator would wait there for the allocator's own lock.
        void* frame = nullptr;
        backtrace(&frame, 1);
        s_PreviousTerminate = std::set_terminate(&OnTerminate);
        struct sigaction action
        {
        };
        action.sa_sigaction = &OnSignal;
        // SA_ONSTACK uses the thread's alternate stack where one is set, which a handler needs
        // after a stack overflow.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (int number : kFatalSignals)
            sigaction(number, &action, &s_Previous[number]);
        // With SIGPIPE ignored, writing to a closed pipe or socket fails with EPIPE instead of
        // ending the process.
        signal(SIGPIPE, SIG_IGN);
    }
    SendBugsIfPresent();
}

void Exception::SendBugsIfPresent()
{
    if (access(GetBugReport().c_str(), F_OK) != 0)
        return;
    quellon::ShowAlert({ "Unexpected exception",
                         "An unexpected exception was caught the last time this program ran. Send the developer a bug "
                         "report by e-mail?",
                         { "Cancel", "Send Report" },
                         0,
                         [](int button) { GetInst().alertViewDidDismiss(button); } });
    Post("EXCEPTION_SHOW");
}

// The number is the index into the alert's buttons: 1 is "Send Report", and any other value
// discards the file.
void Exception::alertViewDidDismiss(int button)
{
    std::puts("Crash Mail Alert");
    if (button == 1)
        SendMail();
    else
        std::remove(GetBugReport().c_str());
    Post("EXCEPTION_HIDE");
}

// The brackets around the game name are written already escaped as %5B and %5D, and an empty name
// becomes "Unknown". An empty MailAddr falls back to the default address.
std::string Exception::MailAddress(const std::string& report) const
{
    const std::string address = MailAddr.empty() ? kDefaultMailAddress : MailAddr;
    return "mailto:" + address + "?subject=%5B" + PercentEscape(GameName.empty() ? "Unknown" : GameName) +
           "%5D%20Bug%20Report&body=" + PercentEscape(report);
}

// The text is read into memory before the file is removed, so the next start does not offer it
// again. If the file cannot be opened, the mail has an empty body.
void Exception::SendMail()
{
    std::puts("SendMail");
    std::ifstream file(GetBugReport(), std::ios::binary);
    std::ostringstream report;
    if (file)
        report << file.rdbuf();
    file.close();
    std::remove(GetBugReport().c_str());
    host::OpenURL(MailAddress(report.str()));
}
