using System;
using System.Globalization;

// The ports of the game server's login and account conversations (the login answer names the game
// conversation's). MORVASK_SERVER_PORTS ("login,game,account") moves all three, for a server
// started on ports of its own; a value that does not read as three ports is reported and ignored.
public static class GameServerPorts
{
    public const string Variable = "MORVASK_SERVER_PORTS";
    public const ushort DefaultLogin = 9997;
    public const ushort DefaultGame = 9996;
    public const ushort DefaultAccount = 9995;

    static ushort[] ports;

    public static ushort Login
    {
        get {
            return Ports[0];
        }
    }
    public static ushort Game
    {
        get {
            return Ports[1];
        }
    }
    public static ushort Account
    {
        get {
            return Ports[2];
        }
    }

    static ushort[] Ports
    {
        get {
            if (ports == null)
                ports = Parse(Environment.GetEnvironmentVariable(Variable)) ??
                        new[] { DefaultLogin, DefaultGame, DefaultAccount };
            return ports;
        }
    }

    // Null unless the text is three ports from 1 to 65535, separated by commas.
    public static ushort[] Parse(string text)
    {
        if (string.IsNullOrEmpty(text))
            return null;
        string[] cells = text.Split(',');
        var parsed = new ushort[3];
        bool valid = cells.Length == parsed.Length;
        for (int i = 0; valid && i < parsed.Length; ++i)
            valid = ushort.TryParse(cells[i].Trim(), NumberStyles.None, CultureInfo.InvariantCulture, out parsed[i]) &&
                    parsed[i] > 0;
        if (valid)
            return parsed;
        GameLog.LogWarning(Variable + " is not three ports (login,game,account): " + text);
        return null;
    }
}
