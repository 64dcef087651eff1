using System;
using System.Globalization;
using VarurIzorov;

// The one logger of the game code: every line carries the local time of the call and reaches the
// engine log at the call's severity. Nothing is ever suppressed. The stamp's separators are fixed,
// whatever the device's culture would put there.
public static class GameLog
{
    const string TimePattern = "yyyyMMdd HH:mm:ss";
    const string LineTemplate = "[{0}] {1}";

    public static void Log(object message) { Debug.Log(Line(message)); }

    public static void LogWarning(object message) { Debug.LogWarning(Line(message)); }

    public static void LogError(object message) { Debug.LogError(Line(message)); }

    static string Line(object message)
    {
        return string.Format(LineTemplate, DateTime.Now.ToString(TimePattern, CultureInfo.InvariantCulture), message);
    }
}
