using System;
using System.Collections;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.RestKit.Tests
{
    // Requests through the client against the local server, on the running player.
    [TestFixture]
    public class RestClientTests
    {
        LocalHttpServer server;

        [TestFixtureSetUp]
        public void StartServer() { server = new LocalHttpServer(); }

        [TestFixtureTearDown]
        public void StopServer() { server.Dispose(); }

        [SetUp]
        public void ForgetTheLog() { RestKitPlayer.ForgetTheLog(); }

        sealed class Answer
        {
            public string error;
            public object result;
            public int calls;

            public void Take(string e, object r)
            {
                error = e;
                result = r;
                ++calls;
            }
        }

        RkRestClient Client() { return new RkRestClient(server.Url("/")); }

        static Answer Await(Func<RkRequestCallback, Coroutine> send)
        {
            Answer answer = new Answer();
            Assert.IsNotNull(send(answer.Take));
            RestKitPlayer.RunUntil(() => answer.calls > 0, "the callback");
            RestKitPlayer.Run(2);
            Assert.AreEqual(1, answer.calls, "one callback");
            Assert.IsTrue((answer.error == null) != (answer.result == null), "exactly one of error and result");
            return answer;
        }

        static List<string> Pairs(object answer)
        {
            Hashtable table = (Hashtable)answer;
            return ((ArrayList)table["pairs"]).Cast<ArrayList>().Select(pair => pair[0] + "=" + pair[1]).ToList();
        }

        [Test]
        public void OneSlashJoinsTheBaseAndThePath()
        {
            Answer answer = Await(done => Client().SendGet("/query", done));
            Hashtable table = (Hashtable)answer.result;
            Assert.AreEqual("GET", table["method"]);
            Assert.AreEqual("", table["query"]);
        }

        [Test]
        public void GetSendsTextParametersInTheQuery()
        {
            var parameters = new Dictionary<string, object> {
                { "a", "b c" }, { "n", 5 }, { "\u00e9", "&=?" }, { "bytes", new byte[1] }
            };
            Answer first = Await(done => Client().SendGet("query", parameters, done));
            CollectionAssert.AreEqual(new[] { "a=b c", "\u00e9=&=?" }, Pairs(first.result),
                                      "numbers and bytes are not sent");
            Answer joined = Await(done => Client().SendGet("query?x=1", parameters, done));
            CollectionAssert.AreEqual(new[] { "x=1", "a=b c", "\u00e9=&=?" }, Pairs(joined.result));
        }

        public static readonly object[] kRefusedRequests = {
            new object[] { "query\r\nX-Injected: 1", null },
            new object[] { "query\n", null },
            new object[] { "query\0.json", null },
            new object[] { "query", "na\r\nme" },
            new object[] { "query", "name\0" },
        };

        [TestCaseSource("kRefusedRequests")]
        public void LineBreaksInThePathOrANameAreRefusedBeforeAnyRequest(string path, string name)
        {
            var parameters = name == null ? null : new Dictionary<string, object> { { name, "v" } };
            foreach (Func<RkRestClient, RkRequestCallback, Coroutine>
                         send in new Func<RkRestClient, RkRequestCallback, Coroutine>[] {
                             (client, done) => client.SendGet(path, parameters, done),
                                      (client, done) => client.SendPost(path, parameters, done)
                         })
            {
                // Refused in the call itself: the request's coroutine ends before its first wait.
                Answer answer = new Answer();
                send(Client(), answer.Take);
                Assert.AreEqual(1, answer.calls);
                StringAssert.Contains("line break or NUL", answer.error);
                Assert.IsNull(answer.result);
            }
        }

        [Test]
        public void PostAndPutSendForms()
        {
            Answer text = Await(
                done => Client().SendPost("form", new Dictionary<string, object> { { "name", "\u00e4 b" }, { "n", 3 } },
                                          done));
            Hashtable table = (Hashtable)text.result;
            Assert.AreEqual("POST", table["method"]);
            StringAssert.StartsWith("application/x-www-form-urlencoded", (string)table["contentType"]);
            Assert.AreEqual(1, ((Hashtable)table["fields"]).Count);
            Assert.AreEqual("\u00e4 b", ((Hashtable)table["fields"])["name"]);

            var parameters = new Dictionary<string, object> { { "name", "x" }, { "blob", new byte[] { 1, 2, 255 } } };
            table = (Hashtable)Await(done => Client().SendPut("form", parameters, done)).result;
            Assert.AreEqual("POST", table["method"], "PUT goes as a POST");
            StringAssert.StartsWith("multipart/form-data", (string)table["contentType"]);
            Assert.AreEqual("x", ((Hashtable)table["fields"])["name"]);
            Assert.AreEqual("\u0001\u0002\u00ff", ((Hashtable)table["fields"])["blob"]);

            // The engine's download sends a body only when it has bytes, so the empty form goes out
            // with none.
            table = (Hashtable)Await(done => Client().SendPost("form", done)).result;
            Assert.AreEqual(0.0, table["length"]);
            Assert.AreEqual(0, ((Hashtable)table["fields"]).Count);
        }

        string Typed(string contentType, string body)
        {
            return "typed/" + WWW.EscapeURL(contentType) + "?body=" + WWW.EscapeURL(body);
        }

        [TestCase("application/json", "{\"a\":[1]}", true)]
        [TestCase("text/javascript; charset=utf-8", "[true]", true)]
        [TestCase("Application/JSON", "[1]", true)]
        [TestCase("text/html", "{\"a\":[1]}", false)]
        [TestCase("text/plain", "[1]", false)]
        public void OnlyJsonAnswersAreDecoded(string contentType, string body, bool decoded)
        {
            object result = Await(done => Client().SendGet(Typed(contentType, body), done)).result;
            if (decoded)
                Assert.IsInstanceOf<ICollection>(result);
            else
                Assert.AreEqual(body, result);
        }

        [Test]
        public void ForcedJsonDecodesAnyAnswer()
        {
            RkRestClient client = Client();
            client.forceJson = true;
            object result = Await(done => client.SendGet(Typed("text/html", "{\"a\":\"b\"}"), done)).result;
            Assert.AreEqual("b", ((Hashtable)result)["a"]);
        }

        public static readonly string[] kUndecodable = {
            "[1,", "[1-2]", "{\"deep\":" + new string('[', 600) + new string(']', 600) + "}"
        };

        [TestCaseSource("kUndecodable")]
        public void JsonThatDoesNotDecodeIsHandedOverAsText(string body)
        {
            Assert.AreEqual(body, Await(done => Client().SendGet(Typed("application/json", body), done)).result);
        }

        [Test]
        public void ErrorsPassThroughUnchanged()
        {
            Answer missing = Await(done => Client().SendGet("status/404", done));
            Assert.AreEqual("404 not found", missing.error);
            LocalHttpServer gone = new LocalHttpServer();
            string url = gone.Url("/");
            gone.Dispose();
            Answer refused = Await(done => new RkRestClient(url).SendGet("query", done));
            Assert.IsNotEmpty(refused.error);
        }

        [Test]
        public void DebuggingLogsTheExchangeEvenWithoutACallback()
        {
            RkRestClient client = Client();
            client.debug = true;
            client.SendGet("query", new Dictionary<string, object> { { "k", "v" }, { "token", "s3cret" } }, null);
            RestKitPlayer.RunUntil(() => RestKitPlayer.Logged("RkRestClient answer headers:").Length > 0,
                                   "the headers' entry");
            // Where the request went, without its query, which may hold a secret.
            string[] urls = RestKitPlayer.Logged("RkRestClient URL: ");
            Assert.AreEqual(1, urls.Length);
            StringAssert.Contains("RkRestClient URL: " + server.Url("/query"), urls[0]);
            StringAssert.DoesNotContain("k=v", urls[0]);
            StringAssert.DoesNotContain("s3cret", urls[0]);
            Assert.AreEqual(1, RestKitPlayer.Logged("RkRestClient answer: {").Length);
            StringAssert.Contains("\nCONTENT-TYPE: application/json\n",
                                  RestKitPlayer.Logged("RkRestClient answer headers:")[0]);
        }

        [Test]
        public void ManyRequestsInFlightAllComplete()
        {
            RkRestClient client = Client();
            var answers = new Dictionary<int, string>();
            for (int i = 0; i < 12; ++i)
            {
                int n = i;
                client.SendGet("query", new Dictionary<string, object> { { "n", n.ToString() } },
                               (error, result) => answers[n] = Pairs(result)[0]);
            }
            RestKitPlayer.RunUntil(() => answers.Count == 12, "every callback");
            for (int i = 0; i < 12; ++i)
                Assert.AreEqual("n=" + i, answers[i]);
        }

        [Test]
        public void RequestsRunOnTheKitsHostObject()
        {
            Await(done => Client().SendGet("query", done));
            Await(done => Client().SendGet("query", done));
            GameObject host = GameObject.Find(RkManagerBase.kHostName);
            Assert.IsNotNull(host);
            Assert.AreEqual(1, host.GetComponents(typeof(RkRequestHost)).Length, "clients share one host component");
        }

        [Test]
        public void OnlyPutHasAnExtraHeader()
        {
            RkRestClient client = Client();
            Assert.IsNull(client.ExtraHeaders(RkHttpVerb.GET));
            Assert.IsNull(client.ExtraHeaders(RkHttpVerb.POST));
            Assert.AreEqual("PUT", client.ExtraHeaders(RkHttpVerb.PUT)["X-HTTP-Method-Override"]);
        }
    }
}
