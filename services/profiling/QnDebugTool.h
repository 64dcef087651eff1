#pragma once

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

    void ShowLog();
    bool IsLogging() const { return ShowLogFlag; }

private:
    bool ShowLogFlag = false;
    float ShowLogTime = 0;
};
