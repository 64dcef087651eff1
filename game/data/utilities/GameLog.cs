using System;

// The one logger of the game code: every line carries the local time of the call.
// Information goes to the runtime's standard output, warnings and errors to its error output.
public static class GameLog
{
    const string TimePattern = "yy-MM-dd HH:mm:ss";
    const string LineTemplate = "[{0}] {1}";

    public static void Log(object message)
    {
        Console.Out.WriteLine(Line(message));
    }

    public static void LogWarning(object message)
    {
        Console.Error.WriteLine(Line(message));
    }

    public static void LogError(object message)
    {
        Console.Error.WriteLine(Line(message));
    }

    static string Line(object message)
    {
        return string.Format(LineTemplate, DateTime.Now.ToString(TimePattern), message);
    }
}
