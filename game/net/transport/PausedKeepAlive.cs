using System.Threading;

// Sends one packet over a connection's stream at an interval from a thread of its own, while the
// connection's owner runs no frames (the application paused): the server goes on hearing from the
// client. A send that fails ends the thread; the owner finds the loss once its frames run again.
public class PausedKeepAlive
{
    readonly NetClient client;
    readonly ushort messageId;
    readonly byte[] payload;
    readonly int intervalMilliseconds;
    readonly ManualResetEvent stopping = new ManualResetEvent(false);
    readonly Thread thread;

    public PausedKeepAlive(NetClient client, ushort messageId, byte[] payload, float intervalSeconds)
    {
        this.client = client;
        this.messageId = messageId;
        this.payload = payload;
        intervalMilliseconds = (int)(intervalSeconds * 1000);
        thread = new Thread(Run) { IsBackground = true, Name = "Paused keep-alive" };
        thread.Start();
    }

    // Returns once the thread has ended, so no send of it follows.
    public void Stop()
    {
        stopping.Set();
        thread.Join();
        stopping.Close();
    }

    void Run()
    {
        while (!stopping.WaitOne(intervalMilliseconds))
            if (!client.Send(messageId, 0, payload, payload.Length, false))
                return;
    }
}
