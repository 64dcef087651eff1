using System;
using System.Globalization;

// The game server's ports: the standard ones, or those the environment names, so a player can be
// played against a server that took free ports (a test's). A value that is no port is reported and
// the standard one kept.
public static class ServerPorts
{
    public const string LoginVariable = "MORVASK_LOGIN_PORT";
    public const string AccountVariable = "MORVASK_ACCOUNT_PORT";

    public static ushort FromEnvironment(string variable, ushort standard)
    {
        string text = Environment.GetEnvironmentVariable(variable);
        if (string.IsNullOrEmpty(text))
            return standard;
        ushort port;
        if (ushort.TryParse(text, NumberStyles.None, CultureInfo.InvariantCulture, out port) && port != 0)
            return port;
        GameLog.LogError(string.Format("{0} is no port from 1 to 65535 (\"{1}\"): port {2} is used", variable, text, standard));
        return standard;
    }
}
