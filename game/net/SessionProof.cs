using System;
using System.Globalization;
using System.Security.Cryptography;
using System.Text;

// The account server's login proves the device holds the user key it was bound to, without the
// key: the login's time in milliseconds and an HMAC-SHA256 of the device and that time under the
// key. The server takes each proof once and only later ones after it, so a seen proof opens nothing.
public static class SessionProof
{
    static readonly DateTime Epoch = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc);
    static long lastMilliseconds;

    // "<milliseconds>:<hex digest>"
    public static string For(string userKey, string device, long milliseconds)
    {
        string message = "morvask session\n" + device + "\n" + milliseconds.ToString(CultureInfo.InvariantCulture);
        using (var hmac = new HMACSHA256(Encoding.UTF8.GetBytes(userKey)))
        {
            byte[] digest = hmac.ComputeHash(Encoding.UTF8.GetBytes(message));
            var text = new StringBuilder(milliseconds.ToString(CultureInfo.InvariantCulture)).Append(':');
            foreach (byte b in digest)
                text.Append(b.ToString("x2", CultureInfo.InvariantCulture));
            return text.ToString();
        }
    }

    // A proof of now, later than any this process made before, as the server asks.
    public static string Now(string userKey, string device)
    {
        long now = (long)(DateTime.UtcNow - Epoch).TotalMilliseconds;
        lastMilliseconds = Math.Max(now, lastMilliseconds + 1);
        return For(userKey, device, lastMilliseconds);
    }
}
