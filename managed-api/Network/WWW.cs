using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Text;

namespace VarurIzorov
{
    // One HTTP download: a GET, or a POST with a body and request headers. Its natives raise
    // "WWW class has already been disposed." once it is disposed.
    public sealed partial class WWW : IDisposable
    {
        // The key the status line is stored under in responseHeaders.
        const string kStatusKey = "STATUS";

#pragma warning disable 649, 169 // written and read by the engine
        IntPtr m_Ptr;
#pragma warning restore 649, 169

        public WWW(string url) { InitWWW(url, null, null); }

        public WWW(string url, byte[] postData) { InitWWW(url, postData, null); }

        public WWW(string url, byte[] postData, Hashtable headers) { InitWWW(url, postData, FlattenHeaders(headers)); }

        public WWW(string url, WWWForm form)
        {
            byte[] body = form.data;
            InitWWW(url, body, FlattenHeaders(form.headers));
        }

        public static WWW LoadFromCacheOrDownload(string url, int version) { return new WWW(url, version); }

        public void Dispose() { DestroyWWW(true); }

        ~WWW() { DestroyWWW(false); }

        static string[] FlattenHeaders(IDictionary headers)
        {
            if (headers == null)
                return null;
            string[] flattened = new string[headers.Count * 2];
            int i = 0;
            IDictionaryEnumerator entries = headers.GetEnumerator();
            try
            {
                while (entries.MoveNext())
                {
                    flattened[i++] = entries.Key.ToString();
                    flattened[i++] = entries.Value.ToString();
                }
            }
            finally
            {
                IDisposable disposable = entries as IDisposable;
                if (disposable != null)
                    disposable.Dispose();
            }
            return flattened;
        }

        public Dictionary<string, string> responseHeaders
        {
            get {
                if (!isDone)
                    throw new ZiruzException("WWW is not finished downloading yet");
                return ParseResponseHeaders(responseHeadersString);
            }
        }

        internal static Dictionary<string, string> ParseResponseHeaders(string input)
        {
            if (input == null)
                throw new ArgumentException("The response header text is null");
            Dictionary<string, string> table = new Dictionary<string, string>();
            using (StringReader reader = new StringReader(input))
            {
                int number = 0;
                for (string line = reader.ReadLine(); line != null; line = reader.ReadLine(), number++)
                {
                    if (number == 0 && line.StartsWith("HTTP"))
                    {
                        table[kStatusKey] = line;
                        continue;
                    }
                    int colon = line.IndexOf(": ", StringComparison.Ordinal);
                    if (colon < 0)
                        continue;
                    table[line.Substring(0, colon).ToUpper()] = line.Substring(colon + 2);
                }
            }
            return table;
        }

        public string text
        {
            get {
                if (!isDone)
                    throw new ZiruzException("WWW is not ready downloading yet");
                return ChooseTextEncoding().GetString(bytes);
            }
        }

        [Obsolete("Please use WWW.text instead")]
        public string data
        {
            get {
                return text;
            }
        }

        Encoding ChooseTextEncoding()
        {
            string contentType;
            if (!responseHeaders.TryGetValue("CONTENT-TYPE", out contentType))
                return Encoding.UTF8;
            int charset = contentType.IndexOf("charset", StringComparison.OrdinalIgnoreCase);
            if (charset < 0)
                return Encoding.UTF8;
            int equals = contentType.IndexOf('=', charset);
            if (equals < 0)
                return Encoding.UTF8;
            string name = contentType.Substring(equals + 1).Trim().Trim('\'', '"').Trim();
            try
            {
                return Encoding.GetEncoding(name);
            }
            catch (Exception)
            {
                Debug.Log("Unsupported encoding: '" + name + "'");
                return Encoding.UTF8;
            }
        }

        // A new texture of the received PNG or JPEG picture; the question-mark picture before the
        // end of the download and for bytes that are no picture.
        public Texture2D texture
        {
            get {
                return GetTexture(false);
            }
        }

        // The same, without the copy of its pixels in system memory.
        public Texture2D textureNonReadable
        {
            get {
                return GetTexture(true);
            }
        }

        [Obsolete(
            "All blocking WWW functions have been deprecated, please use one of the asynchronous functions instead.")]
        public static Texture2D GetTextureFromURL(string url)
        {
            return new WWW(url).texture;
        }

        // A 3D clip of the received sound, decoded once the download has ended.
        public AudioClip audioClip
        {
            get {
                return GetAudioClip(true);
            }
        }

        public AudioClip GetAudioClip(bool threeD) { return GetAudioClip(threeD, false); }

        public AudioClip GetAudioClip(bool threeD, bool stream)
        {
            return GetAudioClip(threeD, stream, AudioType.UNKNOWN);
        }

        public static string EscapeURL(string s) { return EscapeURL(s, Encoding.UTF8); }

        public static string EscapeURL(string s, Encoding e)
        {
            if (s == null)
                return null;
            if (s == "")
                return "";
            return WWWTranscoder.URLEncode(s, e);
        }

        public static string UnEscapeURL(string s) { return UnEscapeURL(s, Encoding.UTF8); }

        public static string UnEscapeURL(string s, Encoding e)
        {
            if (s == null)
                return null;
            if (s.IndexOf('%') == -1 && s.IndexOf('+') == -1)
                return s;
            return WWWTranscoder.URLDecode(s, e);
        }
    }
}
