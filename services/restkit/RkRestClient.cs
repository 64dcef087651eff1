using System;
using System.Collections;
using System.Collections.Generic;
using System.Text;
using VarurIzorov;

// A small REST client over WWW: GET and form POST requests by path below one base URL, each a
// coroutine on the kit's host object, whose callback gets the error text or the answer, decoded
// into hash tables and array lists when it is JSON. Every step can be replaced by a subclass.
public class RkRestClient
{
    const string kMethodOverrideHeader = "X-HTTP-Method-Override";
    const string kContentTypeHeader = "content-type";
    static readonly string[] kJsonMarkers = { "json", "javascript" };
    static readonly char[] kLineBreaks = { '\r', '\n', '\0' };
    static readonly char[] kQueryStarts = { '?', '#' };

    public string baseUrl;
    public bool debug;
    public bool forceJson;

    GameObject hostObject;
    RkRequestHost hostComponent;

    public RkRestClient(string baseUrl) { this.baseUrl = baseUrl; }

    public Coroutine SendGet(string path, RkRequestCallback callback) { return SendGet(path, null, callback); }

    public Coroutine SendGet(string path, Dictionary<string, object> parameters, RkRequestCallback callback)
    {
        return Send(path, RkHttpVerb.GET, parameters, callback);
    }

    public Coroutine SendPost(string path, RkRequestCallback callback) { return SendPost(path, null, callback); }

    public Coroutine SendPost(string path, Dictionary<string, object> parameters, RkRequestCallback callback)
    {
        return Send(path, RkHttpVerb.POST, parameters, callback);
    }

    public Coroutine SendPut(string path, RkRequestCallback callback) { return SendPut(path, null, callback); }

    public Coroutine SendPut(string path, Dictionary<string, object> parameters, RkRequestCallback callback)
    {
        return Send(path, RkHttpVerb.PUT, parameters, callback);
    }

    Coroutine Send(string path, RkHttpVerb verb, Dictionary<string, object> parameters, RkRequestCallback callback)
    {
        return HostComponent().StartCoroutine(MakeRequestRoutine(path, verb, parameters, callback));
    }

    RkRequestHost HostComponent()
    {
        if (!hostComponent)
        {
            if (!hostObject)
                hostObject = FindHostObject();
            hostComponent = hostObject.GetComponent<RkRequestHost>() ?? hostObject.AddComponent<RkRequestHost>();
        }
        return hostComponent;
    }

    public virtual void HandleResponse(WWW request, RkRequestCallback callback)
    {
        if (request.error != null)
        {
            callback(request.error, null);
            return;
        }
        string text = request.text;
        if (!IsJson(request))
        {
            callback(null, text);
            return;
        }
        object decoded;
        try
        {
            decoded = RkJson.decodeUntyped(text);
        }
        catch (FormatException)
        {
            // A server's bad number fails the decode like any other bad JSON.
            Debug.Log("RkRestClient: the answer holds a bad JSON number: " + text);
            decoded = null;
        }
        callback(null, decoded ?? text);
    }

    // The extra headers a verb would need; the request builder does not send them.
    public virtual Hashtable ExtraHeaders(RkHttpVerb verb)
    {
        if (verb != RkHttpVerb.PUT)
            return null;
        Hashtable headers = new Hashtable();
        headers[kMethodOverrideHeader] = "PUT";
        return headers;
    }

    public virtual WWW MakeRequest(string path, RkHttpVerb verb, Dictionary<string, object> parameters)
    {
        StringBuilder url = new StringBuilder(baseUrl).Append(path);
        WWWForm form = null;
        if (verb == RkHttpVerb.GET)
        {
            bool hasQuery = url.ToString().IndexOf('?') >= 0;
            if (parameters != null)
                foreach (KeyValuePair<string, object> parameter in parameters)
                {
                    string value = parameter.Value as string;
                    if (value == null)
                        continue;
                    url.Append(hasQuery ? '&' : '?')
                        .Append(WWW.EscapeURL(parameter.Key))
                        .Append('=')
                        .Append(WWW.EscapeURL(value));
                    hasQuery = true;
                }
        }
        else
        {
            form = new WWWForm();
            if (parameters != null)
                foreach (KeyValuePair<string, object> parameter in parameters)
                {
                    if (parameter.Value is string)
                        form.AddField(parameter.Key, (string)parameter.Value);
                    else if (parameter.Value is byte[])
                        form.AddBinaryData(parameter.Key, (byte[])parameter.Value);
                }
        }
        // The query may carry a token or a password: the log shows where the request goes, not what it says.
        if (debug)
            Debug.Log("RkRestClient URL: " + WithoutQuery(url.ToString()));
        return form != null ? new WWW(url.ToString(), form) : new WWW(url.ToString());
    }

    public virtual IEnumerator MakeRequestRoutine(string path, RkHttpVerb verb, Dictionary<string, object> parameters,
                                                  RkRequestCallback callback)
    {
        if (path.StartsWith("/", StringComparison.Ordinal))
            path = path.Substring(1);
        // A line break would end the request line or a form part's header early.
        string refused = RefusedText(path, parameters);
        if (refused != null)
        {
            Debug.LogError("RkRestClient: " + refused);
            if (callback != null)
                callback(refused, null);
            yield break;
        }
        WWW request = MakeRequest(path, verb, parameters);
        try
        {
            yield return request;
            if (debug)
                LogExchange(request);
            if (callback != null)
                HandleResponse(request, callback);
        }
        finally
        {
            request.Dispose();
        }
    }

    static string WithoutQuery(string url)
    {
        int query = url.IndexOfAny(kQueryStarts);
        return query < 0 ? url : url.Substring(0, query);
    }

    static string RefusedText(string path, Dictionary<string, object> parameters)
    {
        if (path.IndexOfAny(kLineBreaks) >= 0)
            return "the path holds a line break or NUL; nothing was sent";
        if (parameters != null)
            foreach (string key in parameters.Keys)
                if (key.IndexOfAny(kLineBreaks) >= 0)
                    return "a parameter name holds a line break or NUL; nothing was sent";
        return null;
    }

    static void LogExchange(WWW request)
    {
        Debug.Log("RkRestClient error: " + request.error);
        Debug.Log("RkRestClient answer: " + request.text);
        StringBuilder headers = new StringBuilder("RkRestClient answer headers:\n");
        foreach (KeyValuePair<string, string> header in request.responseHeaders)
            headers.Append(header.Key).Append(": ").Append(header.Value).Append('\n');
        Debug.Log(headers.ToString());
    }

    public virtual GameObject FindHostObject() { return RkManagerBase.FindOrCreateHost(); }

    bool IsJson(WWW request)
    {
        if (forceJson)
            return true;
        foreach (KeyValuePair<string, string> header in request.responseHeaders)
        {
            if (header.Key.ToLowerInvariant() != kContentTypeHeader)
                continue;
            string type = header.Value.ToLowerInvariant();
            foreach (string marker in kJsonMarkers)
                if (type.Contains(marker))
                    return true;
        }
        return false;
    }
}
