using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Net;
using System.Security.Cryptography;
using System.Text;

// The protocol parameters of one OAuth 1.0 client (RFC 5849) with the HMAC-SHA1 method: the
// signature base, the "Authorization" header and the blocking token requests. Parameters are kept
// under their names without the "oauth_" prefix, which is added wherever one is written out. An
// instance is not shared between threads.
public class RkOAuth
{
    const string kPrefix = "oauth_";
    const string kHmacSha1 = "HMAC-SHA1";
    const string kUnreserved = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    const string kHexDigits = "0123456789ABCDEF";
    static readonly DateTime kEpoch = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc);
    static readonly bool[] kUnreservedTable = UnreservedTable();
    static readonly char[] kLineBreaks = { '\r', '\n', '\0' };

    // Array-backed, for walks in name order without an enumerator.
    readonly SortedList<string, string> parameters = new SortedList<string, string>(StringComparer.Ordinal);
    // Nonces come from a cryptographic source: a clock-seeded generator repeats them across
    // signers made in the same tick.
    readonly RandomNumberGenerator random = RandomNumberGenerator.Create();
    readonly byte[] draw = new byte[1];
    // The signing key's digest, made again only when a secret changes.
    HMACSHA1 hmac;
    string hmacKey;

    public RkOAuth()
    {
        parameters["consumer_key"] = "";
        parameters["consumer_secret"] = "";
        parameters["timestamp"] = MakeTimestamp();
        parameters["nonce"] = MakeNonce();
        parameters["signature_method"] = kHmacSha1;
        parameters["signature"] = "";
        parameters["token"] = "";
        parameters["token_secret"] = "";
        parameters["version"] = "1.0";
    }

    public RkOAuth(string consumerKey, string consumerSecret, string token, string tokenSecret) : this()
    {
        this["consumer_key"] = consumerKey;
        this["consumer_secret"] = consumerSecret;
        this["token"] = token;
        this["token_secret"] = tokenSecret;
    }

    public string this[string name]
    {
        get
        {
            string value;
            if (!parameters.TryGetValue(name, out value))
                throw new ArgumentException("No OAuth parameter is named " + name, name);
            return value;
        }
        set
        {
            if (!parameters.ContainsKey(name))
                throw new ArgumentException("No OAuth parameter is named " + name, name);
            parameters[name] = value ?? "";
        }
    }

    public void RefreshNonceAndTime()
    {
        parameters["nonce"] = MakeNonce();
        parameters["timestamp"] = MakeTimestamp();
    }

    public string MakeTimestamp()
    {
        return ((long)(DateTime.UtcNow - kEpoch).TotalSeconds).ToString(CultureInfo.InvariantCulture);
    }

    public string MakeNonce()
    {
        char[] nonce = new char[8];
        for (int i = 0; i < nonce.Length; ++i)
            nonce[i] = Draw(3) == 0 ? (char)('a' + Draw(26)) : (char)('0' + Draw(10));
        return new string(nonce);
    }

    // Uniform in [0, count), count at most 256: bytes past the last whole multiple are drawn again.
    int Draw(int count)
    {
        int limit = 256 - 256 % count;
        do
            random.GetBytes(draw);
        while (draw[0] >= limit);
        return draw[0] % count;
    }

    // Unreserved characters stand for themselves; every other character is written as "%" and two
    // upper-case hexadecimal digits per byte of its UTF-8 form.
    public static string PercentEncode(string text)
    {
        int plain = 0;
        while (plain < text.Length && IsUnreserved(text[plain]))
            ++plain;
        if (plain == text.Length)
            return text;
        StringBuilder encoded = new StringBuilder(text.Length * 3);
        encoded.Append(text, 0, plain);
        byte[] utf8 = null;
        for (int i = plain; i < text.Length; ++i)
        {
            char c = text[i];
            if (IsUnreserved(c))
                encoded.Append(c);
            else if (c < 128)
                AppendEscape(encoded, (byte)c);
            else
            {
                utf8 = utf8 ?? new byte[4];
                int length = char.IsHighSurrogate(c) && i + 1 < text.Length && char.IsLowSurrogate(text[i + 1]) ? 2 : 1;
                int count = Encoding.UTF8.GetBytes(text, i, length, utf8, 0);
                for (int b = 0; b < count; ++b)
                    AppendEscape(encoded, utf8[b]);
                i += length - 1;
            }
        }
        return encoded.ToString();
    }

    static bool IsUnreserved(char c) { return c < 128 && kUnreservedTable[c]; }

    static void AppendEscape(StringBuilder encoded, byte b)
    {
        encoded.Append('%').Append(kHexDigits[b >> 4]).Append(kHexDigits[b & 15]);
    }

    static bool[] UnreservedTable()
    {
        bool[] table = new bool[128];
        foreach (char c in kUnreserved)
            table[c] = true;
        return table;
    }

    public string BuildSignatureBase(string url, string httpMethod)
    {
        Uri uri = new Uri(url);
        string scheme = uri.Scheme;
        int port = uri.Port;
        StringBuilder normalised = new StringBuilder(url.Length);
        normalised.Append(scheme).Append("://").Append(uri.Host);
        if (!(scheme == "http" && port == 80) && !(scheme == "https" && port == 443))
            normalised.Append(':').Append(port.ToString(CultureInfo.InvariantCulture));
        normalised.Append(uri.AbsolutePath);

        // Each name and value is encoded before the pairs are sorted and joined, so that reserved
        // characters in them sort and sign as the provider sees them.
        List<KeyValuePair<string, string>> pairs = new List<KeyValuePair<string, string>>();
        foreach (KeyValuePair<string, string> piece in ParseQuery(uri.Query))
            pairs.Add(Encoded(FormDecode(piece.Key), FormDecode(piece.Value)));
        IList<string> names = parameters.Keys, values = parameters.Values;
        for (int i = 0; i < names.Count; ++i)
            if (values[i].Length > 0 && !IsSecret(names[i]) && names[i] != "signature")
                pairs.Add(Encoded(kPrefix + names[i], values[i]));
        pairs.Sort(ByNameThenValue);
        // The joined pairs, percent-encoded once more: only "%", "=" and "&" change.
        StringBuilder text = new StringBuilder(httpMethod.Length + 256);
        text.Append(httpMethod).Append('&').Append(PercentEncode(normalised.ToString())).Append('&');
        for (int i = 0; i < pairs.Count; ++i)
        {
            if (i > 0)
                text.Append("%26");
            AppendEncodedAgain(text, pairs[i].Key);
            text.Append("%3D");
            AppendEncodedAgain(text, pairs[i].Value);
        }
        return text.ToString();
    }

    static readonly Comparison<KeyValuePair<string, string>> ByNameThenValue = (a, b) =>
    {
        int byName = string.CompareOrdinal(a.Key, b.Key);
        return byName != 0 ? byName : string.CompareOrdinal(a.Value, b.Value);
    };

    // A percent-encoded text holds only unreserved characters and escapes.
    static void AppendEncodedAgain(StringBuilder text, string encoded)
    {
        int start = 0;
        for (int escape = encoded.IndexOf('%'); escape >= 0; escape = encoded.IndexOf('%', start))
        {
            text.Append(encoded, start, escape - start).Append("%25");
            start = escape + 1;
        }
        text.Append(encoded, start, encoded.Length - start);
    }

    static KeyValuePair<string, string> Encoded(string name, string value)
    {
        return new KeyValuePair<string, string>(PercentEncode(name), PercentEncode(value));
    }

    // A form-encoded (application/x-www-form-urlencoded) name or value as text.
    internal static string FormDecode(string text)
    {
        if (text.IndexOf('%') < 0 && text.IndexOf('+') < 0)
            return text;
        return Uri.UnescapeDataString(text.Replace('+', ' '));
    }

    static bool IsSecret(string name) { return name == "consumer_secret" || name == "token_secret"; }

    public void SignRequest(string url, string httpMethod)
    {
        if (parameters["signature_method"] != kHmacSha1)
            throw new NotSupportedException("The OAuth signature method " + parameters["signature_method"] +
                                            " is not supported; only " + kHmacSha1 + " is");
        string key = PercentEncode(parameters["consumer_secret"]) + "&" + PercentEncode(parameters["token_secret"]);
        if (hmac == null || key != hmacKey)
        {
            if (hmac != null)
                hmac.Clear();
            hmac = new HMACSHA1(Encoding.ASCII.GetBytes(key));
            hmacKey = key;
        }
        byte[] digest = hmac.ComputeHash(Encoding.ASCII.GetBytes(BuildSignatureBase(url, httpMethod)));
        parameters["signature"] = Convert.ToBase64String(digest);
    }

    public string MakeAuthorizationHeader(string url, string httpMethod, string realm)
    {
        RefreshNonceAndTime();
        return MakeAuthorizationHeaderKeepNonce(url, httpMethod, realm);
    }

    public string MakeAuthorizationHeaderKeepNonce(string url, string httpMethod, string realm)
    {
        foreach (string required in new[] { "consumer_key", "signature_method" })
            if (parameters[required].Length == 0)
                throw new ArgumentException("The OAuth parameter " + required + " is missing", required);
        // The URL and the values go into a request line and a header.
        RefuseLineBreaks(url, "url");
        RefuseLineBreaks(httpMethod, "httpMethod");
        IList<string> names = parameters.Keys, values = parameters.Values;
        for (int i = 0; i < names.Count; ++i)
            RefuseLineBreaks(values[i], names[i]);
        // The realm is written quoted and unescaped.
        if (realm != null)
            foreach (char c in realm)
                if (c == '"' || c == '\\' || char.IsControl(c))
                    throw new ArgumentException("The OAuth realm may hold no quote, backslash or control character",
                                                "realm");

        SignRequest(url, httpMethod);
        StringBuilder header = new StringBuilder("OAuth ");
        if (realm != null)
            header.Append("realm=\"").Append(realm).Append("\", ");
        for (int i = 0; i < names.Count; ++i)
            if (values[i].Length > 0 && !IsSecret(names[i]))
                header.Append(kPrefix).Append(names[i]).Append("=\"").Append(PercentEncode(values[i])).Append("\", ");
        return header.ToString().TrimEnd(' ', ',');
    }

    static void RefuseLineBreaks(string text, string name)
    {
        if (text.IndexOfAny(kLineBreaks) >= 0)
            throw new ArgumentException("The OAuth " + name + " holds a line break or NUL", name);
    }

    public RkOAuthResponse FetchRequestToken(string url, string httpMethod)
    {
        RefreshNonceAndTime();
        string header = MakeAuthorizationHeaderKeepNonce(url, httpMethod, null);
        HttpWebRequest request = (HttpWebRequest)WebRequest.Create(url);
        request.Method = httpMethod;
        request.Headers.Add("Authorization", header);
        string answer;
        using (WebResponse response = request.GetResponse()) using (
            StreamReader reader = new StreamReader(response.GetResponseStream())) answer = reader.ReadToEnd();
        RkOAuthResponse tokens = new RkOAuthResponse(answer);
        string value = tokens[kPrefix + "token"];
        if (value != null)
            parameters["token"] = value;
        value = tokens[kPrefix + "token_secret"];
        if (value != null)
            parameters["token_secret"] = value;
        return tokens;
    }

    public RkOAuthResponse FetchAccessToken(string url, string httpMethod, string verifier)
    {
        parameters["verifier"] = verifier ?? "";
        return FetchRequestToken(url, httpMethod);
    }

    // The pairs of a query or URL: a leading "?" dropped, pieces split at "&", empty pieces and
    // the protocol's own parameters skipped, name and value split at the first "="; a name given
    // twice keeps its last value.
    public static Dictionary<string, string> SplitTokenAnswer(string query)
    {
        Dictionary<string, string> pairs = new Dictionary<string, string>();
        foreach (KeyValuePair<string, string> piece in ParseQuery(query))
            pairs[piece.Key] = piece.Value;
        return pairs;
    }

    static List<KeyValuePair<string, string>> ParseQuery(string query)
    {
        List<KeyValuePair<string, string>> pairs = new List<KeyValuePair<string, string>>();
        if (query.StartsWith("?", StringComparison.Ordinal))
            query = query.Substring(1);
        foreach (string piece in query.Split('&'))
        {
            if (piece.Length == 0 || piece.StartsWith(kPrefix, StringComparison.Ordinal))
                continue;
            int equals = piece.IndexOf('=');
            pairs.Add(equals < 0
                          ? new KeyValuePair<string, string>(piece, "")
                          : new KeyValuePair<string, string>(piece.Substring(0, equals), piece.Substring(equals + 1)));
        }
        return pairs;
    }
}
