using System;
using System.Diagnostics;
using System.Reflection;
using System.Text;

namespace VarurIzorov
{
    // Turns exceptions and call stacks into the texts the engine logs. Frames the runtime prints
    // read "at Ns.Type.Method (Params) [0x0001a] in /folder/File.cs:12"; frames made here read
    // "Ns.Type:Method(Params) (at File.cs:12)". Post-processing brings the first to the second's
    // location form and drops what only the engine's own frames or the runtime's plumbing show.
    public static class StackTraceUtility
    {
        const string kRethrowMarker = "Rethrow as ";
        const string kEditorFramePrefix = "ZiruzEditor.EditorGUIUtility:RenderGameViewCameras";
        const string kUnmanagedFrame = "in (unmanaged)";
        const string kAddressStart = "[0x";
        // What is left between a frame and its file once the address is gone.
        const string kLocationMarker = "  in ";
        const string kLocationStart = " (at ";
        static readonly string[] kPlumbingFrames = { "(wrapper managed-to-native)", "(wrapper delegate-invoke)",
                                                     "<0x00000> <unknown method>" };
        static readonly string[] kSystemNamespaces = { "ZiruzEditor.", "VarurIzorov.", "System.", "Mono.",
                                                       "Microsoft." };

        static string s_ProjectFolder;

        static StackTraceUtility() { s_ProjectFolder = ""; }

        static void SetProjectFolder(string folder) { s_ProjectFolder = folder; }

        public static string ExtractStackTrace() { return ExtractFormattedStackTrace(new StackTrace(1, true)); }

        static bool IsSystemStacktraceType(object name)
        {
            string text = (string)name;
            foreach (string prefix in kSystemNamespaces)
                if (text.StartsWith(prefix, StringComparison.Ordinal))
                    return true;
            return false;
        }

        public static string ExtractStringFromException(object exception)
        {
            string message = "";
            string stackTrace = "";
            ExtractStringFromExceptionInternal(exception, out message, out stackTrace);
            return message + "\n" + stackTrace;
        }

        static void ExtractStringFromExceptionInternal(object exceptionObject, out string message,
                                                       out string stackTrace)
        {
            if (exceptionObject == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with null exception");
            var exception = exceptionObject as Exception;
            if (exception == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with an object that is not an " +
                                            "exception");
            var builder = new StringBuilder(exception.StackTrace == null ? 512 : exception.StackTrace.Length * 2);
            message = "";
            string text = "";
            for (Exception e = exception; e != null; e = e.InnerException)
            {
                text = text.Length == 0 ? e.StackTrace ?? "" : e.StackTrace + "\n" + text;
                string name = e.GetType().Name;
                string description = e.Message ?? "";
                if (description.Trim().Length != 0)
                    name += ": " + description;
                message = name;
                if (e.InnerException != null)
                    text = kRethrowMarker + name + "\n" + text;
            }
            builder.Append(text + "\n");
            builder.Append(ExtractFormattedStackTrace(new StackTrace(1, true)));
            stackTrace = builder.ToString();
        }

        static string PostprocessStacktrace(string oldString, bool stripEngineInternalInformation)
        {
            if (oldString == null)
                return string.Empty;
            string[] lines = oldString.Split('\n');
            var builder = new StringBuilder(oldString.Length);
            for (int i = 0; i < lines.Length; ++i)
                lines[i] = lines[i].Trim();
            for (int i = 0; i < lines.Length; ++i)
            {
                string line = lines[i];
                if (line.Length == 0 || line[0] == '\n' || line.StartsWith(kUnmanagedFrame, StringComparison.Ordinal))
                    continue;
                if (stripEngineInternalInformation && line.StartsWith(kEditorFramePrefix, StringComparison.Ordinal))
                    break;
                if (stripEngineInternalInformation && i < lines.Length - 1 && IsSystemStacktraceType(line))
                {
                    if (IsSystemStacktraceType(lines[i + 1]))
                        continue;
                    int location = line.IndexOf(" (at", StringComparison.Ordinal);
                    if (location != -1)
                        line = line.Substring(0, location);
                }
                if (IsPlumbingFrame(line))
                    continue;
                if (stripEngineInternalInformation && line.StartsWith("[") && line.EndsWith("]"))
                    continue;
                builder.Append(ToLocationForm(line)).Append('\n');
            }
            return builder.ToString();
        }

        static bool IsPlumbingFrame(string line)
        {
            foreach (string marker in kPlumbingFrames)
                if (line.IndexOf(marker, StringComparison.Ordinal) != -1)
                    return true;
            return false;
        }

        static string ToLocationForm(string line)
        {
            if (line.StartsWith("at ", StringComparison.Ordinal))
                line = line.Substring(3);
            int address = line.IndexOf(kAddressStart, StringComparison.Ordinal);
            int addressEnd = address == -1 ? -1 : line.IndexOf(']', address);
            if (addressEnd != -1)
                line = line.Remove(address, addressEnd - address + 1);
            line = RemoveMissingLocation(line);
            // An empty folder would match everywhere: nothing is cut before the engine sets it.
            if (s_ProjectFolder.Length != 0)
                line = line.Replace(s_ProjectFolder, "");
            line = line.Replace('\\', '/');
            int marker = line.LastIndexOf(kLocationMarker, StringComparison.Ordinal);
            if (marker != -1)
                line = line.Remove(marker, kLocationMarker.Length).Insert(marker, kLocationStart) + ")";
            return line;
        }

        // Without debugging symbols the runtime names the module instead of a file:
        // "  in <1b6f3c0d9e...>:0".
        static string RemoveMissingLocation(string line)
        {
            int start = line.LastIndexOf(kLocationMarker + "<", StringComparison.Ordinal);
            if (start == -1 || !line.EndsWith(">:0", StringComparison.Ordinal))
                return line;
            return line.Substring(0, start);
        }

        static string ExtractFormattedStackTrace(StackTrace stackTrace)
        {
            var builder = new StringBuilder(255);
            for (int i = 0; i < stackTrace.FrameCount; ++i)
            {
                StackFrame frame = stackTrace.GetFrame(i);
                MethodBase method = frame.GetMethod();
                Type type = method == null ? null : method.DeclaringType;
                if (type == null)
                    continue;
                if (!string.IsNullOrEmpty(type.Namespace))
                    builder.Append(type.Namespace).Append('.');
                builder.Append(type.Name).Append(':').Append(method.Name).Append('(');
                ParameterInfo[] parameters = method.GetParameters();
                for (int p = 0; p < parameters.Length; ++p)
                    builder.Append(p == 0 ? "" : ", ").Append(parameters[p].ParameterType.Name);
                builder.Append(')');
                string file = frame.GetFileName();
                if (file != null && !(type.Name == "Debug" && type.Namespace == "VarurIzorov"))
                {
                    if (file.StartsWith(s_ProjectFolder, StringComparison.Ordinal))
                        file = file.Substring(s_ProjectFolder.Length);
                    builder.Append(" (at ").Append(file).Append(':').Append(frame.GetFileLineNumber()).Append(')');
                }
                builder.Append('\n');
            }
            return builder.ToString();
        }
    }
}
