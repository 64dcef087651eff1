namespace VarurIzorov
{
    // Script logging into the engine's log, optionally naming the object an entry is about. The
    // line drawing is for a scene view the player does not have.
    public sealed partial class Debug
    {
        const int kLog = 0;
        const int kWarning = 1;
        const int kError = 2;

        public static void DrawLine(Vector3 start, Vector3 end, Color color, float duration)
        {
            DrawLine(start, end, color, duration, true);
        }

        public static void DrawLine(Vector3 start, Vector3 end, Color color)
        {
            DrawLine(start, end, color, 0.0f, true);
        }

        public static void DrawLine(Vector3 start, Vector3 end) { DrawLine(start, end, Color.white, 0.0f, true); }

        public static void DrawRay(Vector3 start, Vector3 dir, Color color, float duration, bool depthTest)
        {
            DrawLine(start, start + dir, color, duration, depthTest);
        }

        public static void DrawRay(Vector3 start, Vector3 dir, Color color, float duration)
        {
            DrawRay(start, dir, color, duration, true);
        }

        public static void DrawRay(Vector3 start, Vector3 dir, Color color) { DrawRay(start, dir, color, 0.0f, true); }

        public static void DrawRay(Vector3 start, Vector3 dir) { DrawRay(start, dir, Color.white, 0.0f, true); }

        public static void Log(object message)
        {
            Internal_Log(kLog, message != null ? message.ToString() : "Null", null);
        }

        public static void Log(object message, Object context)
        {
            Internal_Log(kLog, message != null ? message.ToString() : "Null", context);
        }

        public static void LogError(object message) { Internal_Log(kError, message.ToString(), null); }

        public static void LogError(object message, Object context)
        {
            Internal_Log(kError, message.ToString(), context);
        }

        public static void LogWarning(object message) { Internal_Log(kWarning, message.ToString(), null); }

        public static void LogWarning(object message, Object context)
        {
            Internal_Log(kWarning, message.ToString(), context);
        }
    }
}
