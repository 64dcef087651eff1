using System;
using System.Collections;
using System.Collections.Generic;
using System.Text;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing
{
    // Downloads from the local test server (the script that ZIRUZ_HTTP_TEST_SERVER names, on
    // 127.0.0.1), driven as the player loop drives them.
    [TestFixture]
    public class WWWTests
    {
        LocalHttpServer m_Server;

        [TestFixtureSetUp]
        public void StartServer() { m_Server = new LocalHttpServer(); }

        [TestFixtureTearDown]
        public void StopServer() { m_Server.Dispose(); }

        string Url(string path) { return m_Server.Url(path); }

        static WWW Finish(WWW www)
        {
            DateTime end = DateTime.Now.AddSeconds(20);
            while (!www.isDone && DateTime.Now < end)
            {
                DownloadProbe.Update();
                System.Threading.Thread.Sleep(5);
            }
            Assert.IsTrue(www.isDone, "the download ends");
            return www;
        }

        [Test]
        public void BeforeTheEndBytesAreEmptyAndTextRefuses()
        {
            using (WWW www = new WWW(Url("/slow/100")))
            {
                Assert.IsFalse(www.isDone);
                Assert.AreEqual(0, www.bytes.Length);
                Assert.AreEqual(0, www.size);
                Assert.Throws<ZiruzException>(() =>
                                              { string unused = www.text; });
                Assert.Throws<ZiruzException>(() =>
                                              { var unused = www.responseHeaders; });
            }
        }

        [Test]
        public void DownloadsBytesTextAndHeaders()
        {
            using (WWW www = Finish(new WWW(Url("/bytes/1000"))))
            {
                Assert.IsNull(www.error);
                Assert.AreEqual(1000, www.size);
                Assert.AreEqual(250, www.bytes[250]);
                Assert.AreEqual(0, www.bytes[251]);
                Assert.AreEqual(1f, www.progress);
                Assert.AreEqual(1f, www.uploadProgress);
                Assert.AreEqual(Url("/bytes/1000"), www.url);
                Assert.AreEqual("1000", www.responseHeaders["CONTENT-LENGTH"]);
                StringAssert.StartsWith("HTTP/1.", www.responseHeaders["STATUS"]);
            }
        }

        [Test]
        public void PostsFormsAndHeaders()
        {
            WWWForm form = new WWWForm();
            form.AddField("greeting", "h\u00e9llo");
            Hashtable headers = new Hashtable();
            headers["X-Custom"] = "1";
            using (WWW posted = Finish(new WWW(Url("/echo"), form))) using (
                WWW raw = Finish(new WWW(Url("/echo"), new byte[] { 65 }, headers)))
            {
                StringAssert.StartsWith("POST\n", posted.text);
                StringAssert.Contains("Content-Type: application/x-www-form-urlencoded", posted.text);
                StringAssert.EndsWith("greeting=h%c3%a9llo", posted.text);
                StringAssert.Contains("X-Custom: 1", raw.text);
                StringAssert.EndsWith("\nA", raw.text);
            }
        }

        [Test]
        public void FailuresAreTheErrorText()
        {
            using (WWW www = Finish(new WWW(Url("/status/404")))) Assert.AreEqual("404 not found", www.error);
        }

        [Test]
        public void DisposedDownloadsRaiseTheirMessage()
        {
            WWW www = new WWW(Url("/slow/10"));
            www.Dispose();
            www.Dispose();
            NullReferenceException raised = Assert.Throws<NullReferenceException>(() =>
                                                                                  { bool unused = www.isDone; });
            Assert.AreEqual("WWW class has already been disposed.", raised.Message);
        }

        [Test]
        public void GetURLBlocksForTheText()
        {
#pragma warning disable 618
            Assert.AreEqual("", WWW.GetURL(Url("/status/404")), "a failure gives the empty text");
            StringAssert.StartsWith("GET\n", WWW.GetURL(Url("/echo")));
#pragma warning restore 618
        }
    }

    // The header parser and the text's encoding, over response texts made here.
    [TestFixture]
    public class WWWResponseHeaderTests
    {
        static Dictionary<string, string> Parse(string text)
        {
            return (Dictionary<string, string>)typeof(WWW)
                .GetMethod("ParseResponseHeaders",
                           System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static)
                .Invoke(null, new object[] { text });
        }

        [Test]
        public void OnlyTheFirstLineIsAStatusLine()
        {
            Dictionary<string, string> table = Parse("HTTP/1.1 200 OK\r\nHTTP/1.1 500 Again\nX-A:b\r" +
                                                     "X-B: \r\nContent-Type: text/html\ncontent-type: text/plain\r\n");
            Assert.AreEqual("HTTP/1.1 200 OK", table["STATUS"]);
            Assert.AreEqual("text/plain", table["CONTENT-TYPE"]);
            Assert.AreEqual("", table["X-B"]);
            Assert.IsFalse(table.ContainsKey("X-A"));
            Assert.AreEqual(3, table.Count, "the second status line has no \": \" after its first word");
        }

        [Test]
        public void NullTextIsRefused()
        {
            Exception raised = Assert.Throws<System.Reflection.TargetInvocationException>(() => Parse(null));
            Assert.IsInstanceOf<ArgumentException>(raised.InnerException);
        }
    }
}
