using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Net;
using System.Security.Cryptography;
using System.Text;
using NUnit.Framework;
using Ziruz.Testing;

namespace Morvask.RestKit.Tests
{
    [TestFixture]
    public class OAuthTests
    {
        // OAuth Core 1.0, Appendix A.
        static RkOAuth AppendixA()
        {
            RkOAuth oauth = new RkOAuth("dpf43f3p2l4k3l03", "kd94hf93k423kf44", "nnch734d00sl2jdk", "pfkkdhi9sl3r4s00");
            oauth["nonce"] = "kllo9940pd9333jh";
            oauth["timestamp"] = "1191242096";
            return oauth;
        }

        const string kPhotos = "http://photos.example.net/photos?file=vacation.jpg&size=original";

        [Test]
        public void SignsTheStandardsExample()
        {
            RkOAuth oauth = AppendixA();
            Assert.AreEqual(
                "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%3Ddpf43f3p2l4k3l03" +
                    "%26oauth_nonce%3Dkllo9940pd9333jh%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D1191242096" +
                    "%26oauth_token%3Dnnch734d00sl2jdk%26oauth_version%3D1.0%26size%3Doriginal",
                oauth.BuildSignatureBase(kPhotos, "GET"));
            string header = oauth.MakeAuthorizationHeaderKeepNonce(kPhotos, "GET", "http://photos.example.net/");
            Assert.AreEqual("tR3+Ty81lMeYAr/Fid0kMTYa/WM=", oauth["signature"]);
            Assert.AreEqual(
                "OAuth realm=\"http://photos.example.net/\", oauth_consumer_key=\"dpf43f3p2l4k3l03\", " +
                    "oauth_nonce=\"kllo9940pd9333jh\", oauth_signature=\"tR3%2BTy81lMeYAr%2FFid0kMTYa%2FWM%3D\", " +
                    "oauth_signature_method=\"HMAC-SHA1\", oauth_timestamp=\"1191242096\", " +
                    "oauth_token=\"nnch734d00sl2jdk\", oauth_version=\"1.0\"",
                header);
            StringAssert.DoesNotContain("kd94hf93k423kf44", header);
            StringAssert.DoesNotContain("pfkkdhi9sl3r4s00", header);
            StringAssert.StartsWith("OAuth oauth_consumer_key=",
                                    oauth.MakeAuthorizationHeaderKeepNonce(kPhotos, "GET", null));
        }

        // RFC 2202's HMAC-SHA1 cases, as the signer's digest computes them.
        [TestCase("0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b", "4869205468657265",
                  "b617318655057264e28bc0b6fb378c8ef146be00")]
        [TestCase("4a656665", "7768617420646f2079612077616e7420666f72206e6f7468696e673f",
                  "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79")]
        [TestCase("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "dd*50", "125d7342b9ac11cd91a39af48aa17b4f63f175d3")]
        [TestCase("0102030405060708090a0b0c0d0e0f10111213141516171819", "cd*50",
                  "4c9007f4026250c6bc8414f9bf50c86c2d7235da")]
        [TestCase("0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c0c", "546573742057697468205472756e636174696f6e",
                  "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04")]
        [TestCase(
            "aa*80",
            "54657374205573696e67204c6172676572205468616e20426c6f636b2d53697a65204b6579202d2048617368204b6579204669727374",
            "aa4ae5e15272d00e95705637ce8a3b55ed402112")]
        public void TheDigestMeetsRfc2202(string key, string data, string digest)
        {
            using (HMACSHA1 hmac = new HMACSHA1(Bytes(key)))
                Assert.AreEqual(digest, string.Concat(hmac.ComputeHash(Bytes(data)).Select(b => b.ToString("x2"))));
        }

        // Hexadecimal, or "xx*N" for N bytes xx.
        static byte[] Bytes(string hex)
        {
            int star = hex.IndexOf('*');
            if (star > 0)
                return Enumerable.Repeat(Convert.ToByte(hex.Substring(0, star), 16), int.Parse(hex.Substring(star + 1)))
                    .ToArray();
            return Enumerable.Range(0, hex.Length / 2)
                .Select(i => Convert.ToByte(hex.Substring(2 * i, 2), 16))
                .ToArray();
        }

        // Each text and what Python's urllib.parse.quote(text, safe="") gives for it.
        [TestCase("", "")]
        [TestCase("abcXYZ019", "abcXYZ019")]
        [TestCase("-._~", "-._~")]
        [TestCase(" ", "%20")]
        [TestCase("\u00e9", "%C3%A9")]
        [TestCase("!*'();:@&=+$,/?#[]", "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%23%5B%5D")]
        [TestCase("%", "%25")]
        [TestCase("\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D")]
        [TestCase("\u20ac\U0001f600", "%E2%82%AC%F0%9F%98%80")]
        [TestCase("a b+c", "a%20b%2Bc")]
        [TestCase("x\u00e9-\U0001f600~", "x%C3%A9-%F0%9F%98%80~")]
        [TestCase("\u0000\u007f", "%00%7F")]
        public void PercentEncodesAsPythonQuotes(string text, string expected)
        {
            Assert.AreEqual(expected, RkOAuth.PercentEncode(text));
        }

        [TestCase("http://example.com:80/a", "http%3A%2F%2Fexample.com%2Fa")]
        [TestCase("https://example.com:443/a", "https%3A%2F%2Fexample.com%2Fa")]
        [TestCase("https://example.com:8443/a", "https%3A%2F%2Fexample.com%3A8443%2Fa")]
        [TestCase("http://example.com:443/a", "http%3A%2F%2Fexample.com%3A443%2Fa")]
        [TestCase("HTTP://Example.COM/a?x=1", "http%3A%2F%2Fexample.com%2Fa")]
        public void TheBaseNamesThePortOnlyWhenNotTheSchemesOwn(string url, string normalised)
        {
            string signatureBase = new RkOAuth("k", "", "", "").BuildSignatureBase(url, "POST");
            StringAssert.StartsWith("POST&" + normalised + "&", signatureBase);
        }

        [Test]
        public void QueryValuesAreDecodedThenEncodedOneByOne()
        {
            RkOAuth oauth = new RkOAuth("k", "", "", "");
            string signatureBase = oauth.BuildSignatureBase("http://h/p?b=x%2By&a=1+2&oauth_extra=no&c&b=%26", "GET");
            string parameters = Uri.UnescapeDataString(signatureBase.Substring(signatureBase.LastIndexOf('&') + 1));
            StringAssert.StartsWith("a=1%202&b=%26&b=x%2By&c=&oauth_consumer_key=k&oauth_nonce=", parameters);
            StringAssert.DoesNotContain("oauth_extra", parameters);
        }

        [Test]
        public void TheQueryParserSkipsEmptyAndProtocolPieces()
        {
            Dictionary<string, string> pairs = RkOAuth.SplitTokenAnswer("?a=1&&oauth_token=t&flag&b=x=y&a=2");
            CollectionAssert.AreEquivalent(
                new Dictionary<string, string> { { "a", "2" }, { "flag", "" }, { "b", "x=y" } }, pairs);
            Assert.AreEqual(0, RkOAuth.SplitTokenAnswer("?").Count);
        }

        [Test]
        public void ParametersAreFixedNames()
        {
            RkOAuth oauth = new RkOAuth();
            Assert.AreEqual("1.0", oauth["version"]);
            Assert.AreEqual("HMAC-SHA1", oauth["signature_method"]);
            ArgumentException raised = Assert.Throws<ArgumentException>(() => oauth["callback"] = "x");
            StringAssert.Contains("callback", raised.Message);
            Assert.Throws<ArgumentException>(() =>
                                             { string unused = oauth["verifier"]; });
        }

        [Test]
        public void NoncesAndTimestamps()
        {
            RkOAuth oauth = new RkOAuth();
            var nonces = new HashSet<string>();
            for (int i = 0; i < 2000; ++i)
            {
                string nonce = oauth.MakeNonce();
                StringAssert.IsMatch("^[a-z0-9]{8}$", nonce);
                nonces.Add(nonce);
            }
            Assert.Greater(nonces.Count, 1990, "nonces repeat only by chance");
            Assert.AreNotEqual(new RkOAuth()["nonce"], new RkOAuth()["nonce"], "signers made together draw apart");
            long now = (long)(DateTime.UtcNow - new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc)).TotalSeconds;
            StringAssert.IsMatch("^[0-9]+$", oauth.MakeTimestamp());
            Assert.That(long.Parse(oauth.MakeTimestamp()), Is.InRange(now - 5, now + 5));
        }

        [Test]
        public void UnsafeOrMissingPartsAreRefusedBeforeAnyRequest()
        {
            Assert.Throws<ArgumentException>(() => new RkOAuth().MakeAuthorizationHeader(kPhotos, "GET", null),
                                             "no consumer key");
            RkOAuth oauth = AppendixA();
            oauth["signature_method"] = "";
            StringAssert.Contains(
                "signature_method",
                Assert.Throws<ArgumentException>(() => oauth.MakeAuthorizationHeader(kPhotos, "GET", null)).Message);
            oauth["signature_method"] = "PLAINTEXT";
            Assert.Throws<NotSupportedException>(() => oauth.MakeAuthorizationHeader(kPhotos, "GET", null));
            foreach (string realm in new[] { "a\"b", "a\\b", "a\r\nX-Injected: 1", "\u0001" })
                Assert.Throws<ArgumentException>(() => AppendixA().MakeAuthorizationHeader(kPhotos, "GET", realm),
                                                 realm);
            foreach (string url in new[] { "http://h/a\r\nX: 1", "http://h/a\nb", "http://h/a\0" })
                Assert.Throws<ArgumentException>(() => AppendixA().FetchRequestToken(url, "GET"), url);
            RkOAuth token = AppendixA();
            token["token"] = "t\r\nX: 1";
            Assert.Throws<ArgumentException>(() => token.MakeAuthorizationHeader(kPhotos, "GET", null));
        }

        [Test]
        public void ATokenAnswerIsFormDecoded()
        {
            RkOAuthResponse answer = new RkOAuthResponse("oauth_token=a%2Fb+c&oauth_token_secret=s%26t&broken&x=");
            Assert.AreEqual("a/b c", answer["oauth_token"]);
            Assert.AreEqual("s&t", answer["oauth_token_secret"]);
            Assert.AreEqual("", answer["x"]);
            Assert.IsNull(answer["broken"]);
            Assert.AreEqual(3, answer.parameters.Count);
        }
    }

    // Token fetches and a signed request against the local server, whose endpoints check each
    // signature with Python's hmac after the standard.
    [TestFixture]
    public class OAuthServerTests
    {
        const string kConsumerKey = "rk-consumer";
        const string kConsumerSecret = "c&s+cr\u00e9t/";

        LocalHttpServer server;

        [TestFixtureSetUp]
        public void StartServer() { server = new LocalHttpServer(); }

        [TestFixtureTearDown]
        public void StopServer() { server.Dispose(); }

        [Test]
        public void FetchesTheRequestThenTheAccessToken()
        {
            RkOAuth oauth = new RkOAuth(kConsumerKey, kConsumerSecret, "", "");
            RkOAuthResponse request = oauth.FetchRequestToken(server.Url("/oauth/request_token"), "POST");
            Assert.AreEqual("req tok/+=1", oauth["token"]);
            Assert.AreEqual("r&s/+ \u00e9", oauth["token_secret"]);
            Assert.AreEqual("true", request["oauth_callback_confirmed"]);
            StringAssert.Contains("oauth_token=req+tok%2F%2B%3D1", request.responseText);

            RkOAuthResponse access = oauth.FetchAccessToken(server.Url("/oauth/access_token"), "GET", "v 1/2");
            Assert.AreEqual("acc=tok%2", access["oauth_token"]);
            Assert.AreEqual("acc=tok%2", oauth["token"]);
            Assert.AreEqual("a%s&!*", oauth["token_secret"]);
        }

        [Test]
        public void ASignedRequestWithReservedCharactersVerifies()
        {
            RkOAuth oauth = new RkOAuth(kConsumerKey, kConsumerSecret, "acc=tok%2", "a%s&!*");
            string url = server.Url("/oauth/resource?q=a%2Bb+c&sym=%21%2A%27%28%29&empty=&caf%C3%A9=%C3%A9");
            HttpWebRequest request = (HttpWebRequest)WebRequest.Create(url);
            request.Headers.Add("Authorization", oauth.MakeAuthorizationHeader(url, "GET", "Photos"));
            using (WebResponse response = request.GetResponse()) using (
                StreamReader reader = new StreamReader(response.GetResponseStream()))
            {
                RkOAuthResponse echoed = new RkOAuthResponse(reader.ReadToEnd());
                Assert.AreEqual("a+b c", echoed["q"]);
                Assert.AreEqual("!*'()", echoed["sym"]);
                Assert.AreEqual("\u00e9", echoed["caf\u00e9"]);
            }
        }

        [Test]
        public void AWrongSecretIsTheServersRefusal()
        {
            RkOAuth oauth = new RkOAuth(kConsumerKey, "not the secret", "", "");
            WebException refused =
                Assert.Throws<WebException>(() => oauth.FetchRequestToken(server.Url("/oauth/request_token"), "GET"));
            Assert.AreEqual(HttpStatusCode.Unauthorized, ((HttpWebResponse)refused.Response).StatusCode);
            refused.Response.Close();
            Assert.AreEqual("", oauth["token"], "nothing is stored");
        }
    }
}
