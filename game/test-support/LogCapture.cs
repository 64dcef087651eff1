using System;
using System.Collections.Generic;
using System.Linq;
using VarurIzorov;

namespace Morvask.Testing
{
    // Hears what reaches the engine log while it is alive, on any thread: information lines in
    // Output, warnings and errors in Errors, each entry with its severity in Entries.
    public sealed class LogCapture : IDisposable
    {
        readonly object gate = new object();
        readonly List<KeyValuePair<LogType, string>> entries = new List<KeyValuePair<LogType, string>>();

        public LogCapture() { Application.RegisterLogCallbackThreaded(Heard); }

        void Heard(string condition, string stackTrace, LogType type)
        {
            lock (gate) entries.Add(new KeyValuePair<LogType, string>(type, condition));
        }

        public KeyValuePair<LogType, string>[] Entries
        {
            get {
                lock (gate) return entries.ToArray();
            }
        }

        public string Output
        {
            get {
                return Join(Entries.Where(e => e.Key == LogType.Log));
            }
        }

        public string Errors
        {
            get {
                return Join(Entries.Where(e => e.Key != LogType.Log));
            }
        }

        public string[] ErrorLines
        {
            get {
                return Entries.Where(e => e.Key != LogType.Log).Select(e => e.Value).ToArray();
            }
        }

        static string Join(IEnumerable<KeyValuePair<LogType, string>> selected)
        {
            return string.Concat(selected.Select(e => e.Value + Environment.NewLine));
        }

        public void Dispose() { Application.RegisterLogCallback(null); }
    }
}
