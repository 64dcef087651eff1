using System;
using System.Diagnostics;
using System.Text;

namespace VarurIzorov
{
    // Turns exceptions into the message and stack-trace texts the engine logs, one frame a line
    // as "Class:Method (Parameters) (at file:line)".
    public static class StackTraceUtility
    {
        static string s_ProjectFolder = "";

        static void SetProjectFolder(string folder)
        {
            s_ProjectFolder = folder ?? "";
        }

        static void ExtractStringFromExceptionInternal(object exceptionObject, out string message,
                                                       out string stackTrace)
        {
            var exception = exceptionObject as Exception;
            if (exception == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with null exception");
            var trace = new StringBuilder();
            string text = exception.GetType().Name;
            if (!string.IsNullOrEmpty(exception.Message))
                text += ": " + exception.Message;
            for (Exception inner = exception; inner != null; inner = inner.InnerException)
            {
                if (inner != exception)
                    trace.Append("Rethrow as ").Append(inner.GetType().Name).Append(": ").Append(inner.Message)
                        .Append('\n');
                AppendFrames(trace, new StackTrace(inner, true));
            }
            message = text;
            stackTrace = trace.ToString();
        }

        static string PostprocessStacktrace(string trace, bool stripEngineInternalInformation)
        {
            if (string.IsNullOrEmpty(s_ProjectFolder) || trace == null)
                return trace;
            return trace.Replace("(at " + s_ProjectFolder, "(at ");
        }

        static void AppendFrames(StringBuilder trace, StackTrace stack)
        {
            for (int i = 0; i < stack.FrameCount; ++i)
            {
                StackFrame frame = stack.GetFrame(i);
                var method = frame.GetMethod();
                if (method == null)
                    continue;
                trace.Append(method.DeclaringType != null ? method.DeclaringType.FullName : "").Append(':')
                    .Append(method.Name).Append(" (");
                var parameters = method.GetParameters();
                for (int p = 0; p < parameters.Length; ++p)
                    trace.Append(p == 0 ? "" : ", ").Append(parameters[p].ParameterType.Name);
                trace.Append(')');
                string file = frame.GetFileName();
                if (file != null)
                    trace.Append(" (at ").Append(file.Replace('\\', '/')).Append(':').Append(frame.GetFileLineNumber())
                        .Append(')');
                trace.Append('\n');
            }
        }
    }
}
