#pragma once
#include "services/profiling/DebugView.h"
#include <memory>

// The developer's memory figures, in megabytes, and their periodic log with its warnings past 100
// and 230 megabytes of the application's own memory. Main thread only.
class QnDebugTool
{
public:
    static QnDebugTool& shared();
    // Starts the log after the interval when it was off; the flag and interval are kept.
    static void SetLog(bool on, float seconds);

    static float GetTotalMemory();
    static float GetAvailableMemory();
    static float GetUsedMemory();
    static float GetAppUsedMemory();
    static float GetPhysicalSpace();
    static float GetFreePhysicalSpace();

    // Puts a new overlay over a view of the size given, in points, in place of an earlier one.
    static void Show(float width, float height);
    static void Hide() { shared().debugView.reset(); }
    static void MemoryWarning();
    // The overlay shown, if any.
    DebugView* GetDebugView() const { return debugView.get(); }

    void ShowLog();
    bool IsLogging() const { return ShowLogFlag; }

private:
    std::unique_ptr<DebugView> debugView;
    bool ShowLogFlag = false;
    float ShowLogTime = 0;
};
