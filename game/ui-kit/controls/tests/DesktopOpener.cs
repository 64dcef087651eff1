using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;

namespace Morvask.UIKit.Tests
{
    // Stands first on the search path as the desktop's opener ("xdg-open") and writes down the
    // addresses it is given instead of starting a browser.
    public sealed class DesktopOpener : IDisposable
    {
        readonly string folder = Path.Combine(Path.GetTempPath(), "kit-opener-" + Guid.NewGuid().ToString("N"));
        readonly string oldPath = Environment.GetEnvironmentVariable("PATH");
        string Record
        {
            get {
                return Path.Combine(folder, "opened.txt");
            }
        }

        public DesktopOpener()
        {
            Directory.CreateDirectory(folder);
            string opener = Path.Combine(folder, "xdg-open");
            File.WriteAllText(opener, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + Record + "'\n");
            Process.Start("chmod", "700 '" + opener + "'").WaitForExit();
            Environment.SetEnvironmentVariable("PATH", folder + ":" + oldPath);
        }

        // The addresses opened so far, waiting up to the time-out for at least that many (the
        // opener runs beside the player).
        public List<string> Opened(int atLeast, double seconds = 10)
        {
            var clock = Stopwatch.StartNew();
            List<string> lines;
            do
            {
                lines = File.Exists(Record) ? new List<string>(File.ReadAllLines(Record)) : new List<string>();
                if (lines.Count >= atLeast)
                    break;
                System.Threading.Thread.Sleep(20);
            } while (clock.Elapsed.TotalSeconds < seconds);
            return lines;
        }

        public void Dispose()
        {
            Environment.SetEnvironmentVariable("PATH", oldPath);
            Directory.Delete(folder, true);
        }
    }
}
