using System.Collections.Generic;

// A provider's token answer: its text and the form-encoded pairs in it, decoded (a piece without
// "=" is skipped; a name given twice keeps its last value).
public sealed class RkOAuthResponse
{
    public readonly string responseText;
    readonly Dictionary<string, string> pairs = new Dictionary<string, string>();

    public RkOAuthResponse(string responseText)
    {
        this.responseText = responseText;
        foreach (string piece in responseText.Split('&'))
        {
            int equals = piece.IndexOf('=');
            if (equals < 0)
                continue;
            pairs[RkOAuth.FormDecode(piece.Substring(0, equals))] = RkOAuth.FormDecode(piece.Substring(equals + 1));
        }
    }

    // The value of the name, or null when the answer has none.
    public string this[string name]
    {
        get
        {
            string value;
            return pairs.TryGetValue(name, out value) ? value : null;
        }
    }

    public IDictionary<string, string> parameters
    {
        get {
            return pairs;
        }
    }
}
