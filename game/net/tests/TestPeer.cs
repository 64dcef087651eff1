using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Threading;
using Newtonsoft.Json.Linq;
using NUnit.Framework;
using Ziruz.Testing;

namespace Morvask.Tests
{
    // The Python loopback peer in its own process on 127.0.0.1: the tests send it control lines
    // and read its events while the player runs frames. Every wait ends after TimeoutMs, and
    // disposing ends the process whatever state it is in.
    public sealed class TestPeer : IDisposable
    {
        // Only a hang runs this long: a loaded two-core machine may keep the peer's process from
        // starting or answering for seconds.
        public const int TimeoutMs = 30000;
        const string Python = "/usr/bin/python3";

        readonly Process process;
        readonly object gate = new object();
        readonly List<JObject> events = new List<JObject>();
        int seen;
        public readonly ushort TcpPort;
        public readonly ushort UdpPort;

        public TestPeer()
        {
            string folder =
                Path.Combine(Path.GetDirectoryName(typeof(TestPeer).Assembly.Location), "../../game/net/tests/peer");
            var start = new ProcessStartInfo(Python, string.Format("\"{0}\" \"{1}\"", Path.Combine(folder, "peer.py"),
                                                                   folder)) {
                UseShellExecute = false,
                RedirectStandardInput = true,
                RedirectStandardOutput = true,
                RedirectStandardError = true,
            };
            process = Process.Start(start);
            var first = new ManualResetEvent(false);
            string ports = null;
            var reader = new Thread(() =>
            {
                ports = process.StandardOutput.ReadLine();
            first.Set();
            string line;
            while ((line = process.StandardOutput.ReadLine()) != null)
                lock (gate) events.Add(JObject.Parse(line));
        }) { IsBackground = true };
        reader.Start();
        process.ErrorDataReceived += (sender, e) =>
        {
            if (e.Data != null)
                lock (gate) events.Add(new JObject { ["event"] = "stderr", ["text"] = e.Data });
        };
        process.BeginErrorReadLine();
        if (!first.WaitOne(TimeoutMs) || ports == null || !ports.StartsWith("ports "))
        {
            Dispose();
            Assert.Fail("the peer did not start: " + ports);
        }
        string[] parts = ports.Split(' ');
        TcpPort = ushort.Parse(parts[1]);
        UdpPort = ushort.Parse(parts[2]);
    }

    public void Command(object command)
    {
        process.StandardInput.WriteLine(JObject.FromObject(command).ToString(Newtonsoft.Json.Formatting.None));
        process.StandardInput.Flush();
    }

    // Answers each of the next `times` packets of that identifier with the replies.
    public void On(int id, int times, params object[] replies)
    {
        Command(new { cmd = "on", id, times, reply = replies });
        Expect(e => (string)e["event"] == "done", "on " + id);
    }

    public void Send(int id, object record, int room = 0, string channel = "stream")
    {
        Command(new { cmd = "send", id, record, room, channel });
    }

    public static object Message(int id, object record, int room = 0, string channel = "stream")
    {
        return new { id, record, room, channel };
    }

    // Runs player frames until an event matches, taking it and every event before it off the queue.
    public JObject Expect(Func<JObject, bool> match, string what)
    {
        JObject found = Await(match, TimeoutMs);
        if (found == null)
            Assert.Fail("no " + what + " from the peer; it said: " + string.Join(" | ", Unseen()));
        return found;
    }

    public JObject Received(int id)
    {
        return Expect(e => (string)e["event"] == "recv" && (int)e["id"] == id, "packet " + id);
    }

    public JObject Await(Func<JObject, bool> match, int milliseconds)
    {
        DateTime end = DateTime.Now.AddMilliseconds(milliseconds);
        do
        {
            lock (gate)
            {
                for (int i = seen; i < events.Count; i++)
                {
                    if (!match(events[i]))
                        continue;
                    seen = i + 1;
                    return events[i];
                }
            }
            PlayerProbe.RunFrames(1, 0.02f);
            Thread.Sleep(2);
        } while (DateTime.Now < end);
        return null;
    }

    // Runs frames for a while so that whatever is under way arrives.
    public void Settle(int milliseconds) { Await(e => false, milliseconds); }

    // Every header check that failed so far: none is allowed in a test that does not ask for one.
    public List<string> Complaints()
    {
        var bad = new List<string>();
        lock (gate) foreach (JObject e in events) if ((string)e["event"] == "bad" || (string)e["event"] == "error" ||
                                                      (string)e["event"] == "stderr")
            bad.Add(e.ToString(Newtonsoft.Json.Formatting.None));
        return bad;
    }

    public List<JObject> All(int id)
    {
        var found = new List<JObject>();
        lock (gate) foreach (JObject e in events) if ((string)e["event"] == "recv" && (int)e["id"] == id) found.Add(e);
        return found;
    }

    List<string> Unseen()
    {
        var lines = new List<string>();
        lock (gate) for (int i = seen; i < events.Count; i++)
            lines.Add(events[i].ToString(Newtonsoft.Json.Formatting.None));
        return lines;
    }

    public void Dispose()
    {
        try
        {
            if (!process.HasExited)
            {
                Command(new { cmd = "quit" });
                if (!process.WaitForExit(TimeoutMs))
                    process.Kill();
            }
        }
        catch (Exception)
        {
            if (!process.HasExited)
                process.Kill();
        }
        process.WaitForExit(TimeoutMs);
        process.Dispose();
    }
}
}
