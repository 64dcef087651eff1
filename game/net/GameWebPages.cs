using System;

// The addresses of the game's pages on the web, under its site. MORVASK_WEB_PAGES moves the site
// (to a server of one's own, as the play scripts' loopback one); a value that is no web address
// ending in "/" is reported and ignored.
public static class GameWebPages
{
    public const string Variable = "MORVASK_WEB_PAGES";
    public const string DefaultSite = "https://morvask.example/";

    static string site;

    public static string Site
    {
        get {
            if (site == null)
                site = Parse(Environment.GetEnvironmentVariable(Variable)) ?? DefaultSite;
            return site;
        }
    }

    // The help's page, beside its three pages in the game.
    public static string Help
    {
        get {
            return Site + "help/";
        }
    }

    // Null unless the text is an http or https address with a host that ends in "/".
    public static string Parse(string text)
    {
        if (string.IsNullOrEmpty(text))
            return null;
        Uri address;
        if (Uri.TryCreate(text, UriKind.Absolute, out address) &&
            (address.Scheme == Uri.UriSchemeHttp || address.Scheme == Uri.UriSchemeHttps) && address.Host.Length > 0 &&
            text.EndsWith("/", StringComparison.Ordinal) && text.IndexOfAny(new[] { '\n', '\r', '\0', '?', '#' }) < 0)
            return text;
        GameLog.LogWarning(Variable + " is not a web address ending in \"/\": " + text);
        return null;
    }
}
