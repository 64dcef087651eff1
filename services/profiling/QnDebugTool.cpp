#include "services/profiling/QnDebugTool.h"
#include "Platform/Host/DeviceFolders.h"
#include "services/quellonCircle/ServiceAlerts.h"
#include "services/quellonCircle/ServiceRunLoop.h"
#include "services/quellonCircle/quellonCircle.h"
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{
    const float kMegabyte = 1024.0f * 1024.0f;

    // A "Name: value kB" line of /proc/meminfo, in bytes; 0 when absent.
    float MemInfo(const char* name)
    {
        std::ifstream file("/proc/meminfo");
        std::string key;
        double kilobytes = 0;
        std::string unit;
        while (file >> key >> kilobytes >> unit)
            if (key == std::string(name) + ":")
                return float(kilobytes * 1024.0);
        return 0;
    }

    float FileSystem(bool free)
    {
        struct statvfs info
        {
        };
        const std::string caches = host::GetUserDirectory(host::kCachesDirectory);
        std::string folder = caches;
        // The nearest folder that exists holds the same file system.
        while (!folder.empty() && statvfs(folder.c_str(), &info) != 0)
            folder = folder.substr(0, folder.rfind('/'));
        if (folder.empty() && statvfs("/", &info) != 0)
            return 0;
        return float(double(free ? info.f_bavail : info.f_blocks) * double(info.f_frsize) / kMegabyte);
    }

    std::string Line(const std::string& text)
    {
        std::string line = "*     " + text;
        line.resize(79, ' ');
        return line + "*\n";
    }
}

QnDebugTool& QnDebugTool::shared()
{
    static QnDebugTool tool;
    return tool;
}

void QnDebugTool::SetLog(bool on, float seconds)
{
    QnDebugTool& tool = shared();
    if (!tool.ShowLogFlag && on)
        quellon::GetServiceRunLoop().PerformAfterDelay(seconds, "QnDebugTool", [] { shared().ShowLog(); });
    tool.ShowLogFlag = on;
    tool.ShowLogTime = seconds;
}

void QnDebugTool::Show(float width, float height)
{
    QnDebugTool& tool = shared();
    tool.debugView.reset();
    tool.debugView = std::make_unique<DebugView>(width, height);
    tool.debugView->makeDebugView();
}

void QnDebugTool::MemoryWarning()
{
    if (DebugView* view = shared().GetDebugView())
        view->MemoryWarning();
}

float QnDebugTool::GetTotalMemory() { return MemInfo("MemTotal") / kMegabyte; }
float QnDebugTool::GetAvailableMemory() { return MemInfo("MemFree") / kMegabyte; }
float QnDebugTool::GetUsedMemory() { return (MemInfo("MemTotal") - MemInfo("MemFree")) / kMegabyte; }

float QnDebugTool::GetAppUsedMemory()
{
    std::ifstream file("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(file >> pages >> resident))
        return 0;
    return float(double(resident) * double(sysconf(_SC_PAGESIZE)) / kMegabyte);
}

float QnDebugTool::GetPhysicalSpace() { return FileSystem(false); }
float QnDebugTool::GetFreePhysicalSpace() { return FileSystem(true); }

void QnDebugTool::ShowLog()
{
    if (!ShowLogFlag)
        return;
    const std::string frame(80, '*');
    char figures[256];
    std::string log = frame + "\n" + Line("DEVICE INFO");
    log += Line("Bundle Name : [Morvask]") + Line("OS version : [" + quellonCircle::getOsVersion() + "]") +
           Line("Platform : [" + quellonCircle::getPhoneModel() + "]");
    log += frame + "\n" + Line("MEMORY");
    std::snprintf(figures, sizeof(figures), "TotalMemory : [%08.2fMB]", GetTotalMemory());
    log += Line(figures);
    std::snprintf(figures, sizeof(figures), "AvailableMemory : [%08.2fMB]", GetAvailableMemory());
    log += Line(figures);
    std::snprintf(figures, sizeof(figures), "UsedMemory : [%08.2fMB]", GetUsedMemory());
    log += Line(figures);
    std::snprintf(figures, sizeof(figures), "TotalPhysical : [%08.2fMB]", GetPhysicalSpace());
    log += Line(figures);
    std::snprintf(figures, sizeof(figures), "FreePhysical : [%08.2fMB]", GetFreePhysicalSpace());
    log += Line(figures) + frame + "\n";
    std::fputs(log.c_str(), stdout);
    if (ShowLogTime != 0)
        quellon::GetServiceRunLoop().PerformAfterDelay(ShowLogTime, "QnDebugTool", [] { shared().ShowLog(); });
    const float used = GetAppUsedMemory();
    if (used > 100)
    {
        char message[256];
        std::snprintf(message, sizeof(message),
                      used > 230 ? "memory Warning !! \n Use Memory %8.2fMB \n 4GS & ipad 3G \n 230MB over Memeory "
                                   "should Crash !!!!!!!"
                                 : "memory Warning !! \n Use Memory %8.2fMB \n 3GS & ipod 4G & ipad 1G \n 100MB over "
                                   "Memeory should Crash !!!!!!!",
                      used);
        quellon::ShowAlert({ "Memory Warning", message, { "YES" }, 2, nullptr });
        // Dismissed after two seconds.
        quellon::GetServiceRunLoop().PerformAfterDelay(2.0, "QnDebugTool.alert", [] { quellon::AnswerAlert(2, -1); });
    }
}
