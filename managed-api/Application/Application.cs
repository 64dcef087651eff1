using System.Collections;
using System.Globalization;
using System.Text;

namespace VarurIzorov
{
    // The running player as a whole: quitting, levels, paths, the platform, the frame rate and the
    // log callback.
    public sealed partial class Application
    {
        // The same loads in the background over several frames; null for a level the build lacks.
        public static AsyncOperation LoadLevelAsync(int index) { return LoadLevelAsync(null, index, false, false); }

        public static AsyncOperation LoadLevelAsync(string levelName)
        {
            return LoadLevelAsync(levelName, -1, false, false);
        }

        public static AsyncOperation LoadLevelAdditiveAsync(int index)
        {
            return LoadLevelAsync(null, index, true, false);
        }

        public static AsyncOperation LoadLevelAdditiveAsync(string levelName)
        {
            return LoadLevelAsync(levelName, -1, true, false);
        }

        public static void LoadLevel(int index) { LoadLevelAsync(null, index, false, true); }

        public static void LoadLevel(string name) { LoadLevelAsync(name, -1, false, true); }

        public static void LoadLevelAdditive(int index) { LoadLevelAsync(null, index, true, true); }

        public static void LoadLevelAdditive(string name) { LoadLevelAsync(name, -1, true, true); }

        public static float GetStreamProgressForLevel(string levelName)
        {
            return GetStreamProgressForLevelByName(levelName);
        }

        public static bool CanStreamedLevelBeLoaded(string levelName)
        {
            return CanStreamedLevelBeLoadedByName(levelName);
        }

        public static bool isPlayer
        {
            get {
                return !isEditor;
            }
        }

        public static void CaptureScreenshot(string filename) { CaptureScreenshot(filename, 0); }

        public static string absoluteUrl
        {
            get {
                return absoluteURL;
            }
        }

        public static void ExternalCall(string functionName, params object[] args)
        {
            Internal_ExternalCall(BuildInvocation(functionName, args));
        }

        public static void ExternalEval(string script)
        {
            if (script.Length > 0 && script[script.Length - 1] != ';')
                script += ';';
            Internal_ExternalCall(script);
        }

        // A call of the hosting page's script function, its arguments as script literals.
        static string BuildInvocation(string functionName, object[] args)
        {
            var builder = new StringBuilder();
            builder.Append(functionName).Append('(');
            int count = args.Length;
            for (int i = 0; i < count; ++i)
            {
                if (i != 0)
                    builder.Append(", ");
                builder.Append(ToScriptLiteral(args[i]));
            }
            builder.Append(')').Append(';');
            return builder.ToString();
        }

        static string ToScriptLiteral(object o)
        {
            if (o == null)
                return "null";
            if (o is string)
            {
                string text = ((string)o).Replace("\"", "\\\"").Replace("\n", "\\n").Replace("\r", "\\r");
                return "\"" + text + "\"";
            }
            if (o is int || o is short || o is uint || o is ushort || o is byte)
                return o.ToString();
            if (o is float)
                return ((float)o).ToString(NumberFormatInfo.InvariantInfo);
            if (o is double)
                return ((double)o).ToString(NumberFormatInfo.InvariantInfo);
            if (o is char)
                return (char)o == '"' ? "\"\\\"\"" : "\"" + o + "\"";
            var list = o as IList;
            if (list != null)
            {
                var builder = new StringBuilder("new Array(");
                for (int i = 0; i < list.Count; ++i)
                {
                    if (i != 0)
                        builder.Append(", ");
                    builder.Append(ToScriptLiteral(list[i]));
                }
                return builder.Append(')').ToString();
            }
            return ToScriptLiteral(o.ToString());
        }

        public delegate void LogCallback(string condition, string stackTrace, LogType type);

        static volatile LogCallback s_LogCallback;

        // The handler hears every log entry on the main thread; entries of other threads wait for the
        // main thread's next entry or frame. The threaded registration is told apart for the engine.
        public static void RegisterLogCallback(LogCallback handler)
        {
            s_LogCallback = handler;
            SetLogCallbackDefined(handler != null, false);
        }

        public static void RegisterLogCallbackThreaded(LogCallback handler)
        {
            s_LogCallback = handler;
            SetLogCallbackDefined(handler != null, true);
        }

        static void CallLogCallback(string logString, string stackTrace, LogType type)
        {
            LogCallback handler = s_LogCallback;
            if (handler != null)
                handler(logString, stackTrace, type);
        }

        public static void ReplyToUserAuthorizationRequest(bool reply)
        {
            ReplyToUserAuthorizationRequest(reply, false);
        }

        public static UserAuthorization GetUserAuthorizationRequestMode()
        {
            return (UserAuthorization)GetUserAuthorizationRequestMode_Internal();
        }
    }
}
