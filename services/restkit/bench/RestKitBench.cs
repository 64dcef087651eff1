using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Net;
using System.Security.Cryptography;
using System.Text;
using System.Threading;
using Newtonsoft.Json;
using Newtonsoft.Json.Linq;

namespace Morvask.RestKit.Bench
{
    // The managed half of the REST kit's benchmark: each call returns the nanoseconds its passes took,
    // the kit's side and the reference's over the same input.
    public static class RestKitBench
    {
        static string s_Json;
        static object s_Decoded;

        // About 1 MB: records with escaped and non-ASCII texts, integers, fractions and nested lists.
        public static int MakeDocument(int records)
        {
            var list = new List<object>();
            for (int i = 0; i < records; ++i)
                list.Add(new Dictionary<string, object> {
                    { "id", i },
                    { "name", "Player \"" + i + "\"\tof the caf\u00e9 \\ guild\n" },
                    { "score", i * 1.25 - 3000.5 },
                    { "ratio", 1.0 / (i + 3) },
                    { "active", i % 3 == 0 },
                    { "guild", i % 7 == 0 ? null : "g" + (i % 50) },
                    { "position", new List<object> { i * 0.5, -i * 0.25, 1e-3 * i } },
                    { "items", new List<object> { new List<object> { "sword", 3, true },
                                                  new List<object> { "\u2603 shield", 1, false } } },
                });
            s_Json = JsonConvert.SerializeObject(list);
            s_Decoded = RkJson.decode(s_Json, true);
            if (RkJson.encode(s_Decoded) == null)
                throw new InvalidOperationException("the document does not encode");
            return Encoding.UTF8.GetByteCount(s_Json);
        }

        static long Time(Action pass, int passes)
        {
            var watch = Stopwatch.StartNew();
            for (int n = 0; n < passes; ++n)
                pass();
            return watch.Elapsed.Ticks * 100;
        }

        public static long DecodeKit(int passes) { return Time(() => RkJson.decode(s_Json, true), passes); }

        public static long DecodeNewtonsoft(int passes) { return Time(() => JToken.Parse(s_Json), passes); }

        public static long EncodeKit(int passes) { return Time(() => RkJson.encode(s_Decoded), passes); }

        public static long EncodeNewtonsoft(int passes)
        {
            return Time(() => JsonConvert.SerializeObject(s_Decoded), passes);
        }

        const string kSignedUrl = "http://api.example.com:8080/v1/players/42?fields=name%2Cscore&page=3";

        // Seven protocol parameters and the realm.
        static RkOAuth Signer()
        {
            RkOAuth oauth = new RkOAuth("dpf43f3p2l4k3l03", "kd94hf93k423kf44", "nnch734d00sl2jdk", "pfkkdhi9sl3r4s00");
            oauth["nonce"] = "kllo9940pd9333jh";
            oauth["timestamp"] = "1191242096";
            return oauth;
        }

        public static long HeaderKit(int passes)
        {
            RkOAuth oauth = Signer();
            return Time(() => oauth.MakeAuthorizationHeaderKeepNonce(kSignedUrl, "GET", "Players"), passes);
        }

        public static long HeaderHmacAlone(int passes)
        {
            RkOAuth oauth = Signer();
            byte[] signatureBase = Encoding.ASCII.GetBytes(oauth.BuildSignatureBase(kSignedUrl, "GET"));
            // One key schedule for all passes, as the signer keeps its own while the secrets stay.
            using (HMACSHA1 hmac = new HMACSHA1(Encoding.ASCII.GetBytes(
                       "kd94hf93k423kf44&pfkkdhi9sl3r4s00"))) return Time(() => hmac.ComputeHash(signatureBase),
                                                                          passes);
        }

        // The client's GETs: the driver runs frames until Completed reaches the total.
        static RkRestClient s_Client;
        static int s_Started, s_Completed, s_Failed, s_Total;
        static string s_Path;

        public static void StartGets(string baseUrl, string path, int total, int inFlight)
        {
            s_Client = new RkRestClient(baseUrl);
            s_Path = path;
            s_Total = total;
            s_Started = s_Completed = s_Failed = 0;
            for (int i = 0; i < inFlight; ++i)
                NextGet();
        }

        static void NextGet()
        {
            if (s_Started == s_Total)
                return;
            ++s_Started;
            s_Client.SendGet(s_Path, (error, result) =>
                                     {
                                         if (error != null || !(result is System.Collections.ArrayList))
                                             ++s_Failed;
                                         ++s_Completed;
                                         NextGet();
                                     });
        }

        public static int CompletedGets() { return s_Completed; }

        public static int FailedGets() { return s_Failed; }

        // The same GETs by HttpWebRequest on as many threads as the client keeps in flight, each
        // reading the whole answer as text.
        public static long ReferenceGets(string url, int total, int threads)
        {
            ServicePointManager.DefaultConnectionLimit = threads;
            int next = 0, failed = 0;
            var workers = new Thread[threads];
            var watch = Stopwatch.StartNew();
            for (int t = 0; t < threads; ++t)
            {
                workers[t] = new Thread(() =>
                {
                    while (Interlocked.Increment(ref next) <= total)
                    {
                        var request = (HttpWebRequest)WebRequest.Create(url);
                using (WebResponse response = request.GetResponse()) using (
                    var reader = new StreamReader(response.GetResponseStream())) if (reader.ReadToEnd().Length == 0)
                    Interlocked.Increment(ref failed);
            }
        });
        workers[t].Start();
    }
    foreach (Thread worker in workers)
        worker.Join();
    long nanoseconds = watch.Elapsed.Ticks * 100;
    if (failed > 0)
        throw new InvalidOperationException(failed + " reference GETs failed");
    return nanoseconds;
}
}
}
