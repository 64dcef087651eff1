using NUnit.Framework;

namespace Morvask.Net.Tests
{
    // The site the environment may give the game's web pages.
    [TestFixture]
    public class GameWebPagesTests
    {
        [TestCase("https://morvask.example/", "https://morvask.example/")]
        [TestCase("http://127.0.0.1:8080/", "http://127.0.0.1:8080/")]
        [TestCase("http://127.0.0.1:8080/morvask/", "http://127.0.0.1:8080/morvask/")]
        [TestCase("HTTPS://morvask.example/", "HTTPS://morvask.example/")]
        [TestCase(null, null)]
        [TestCase("", null)]
        [TestCase("http://127.0.0.1:8080", null)]
        [TestCase("http://127.0.0.1:8080/morvask", null)]
        [TestCase("file:///etc/", null)]
        [TestCase("javascript:alert(1)//", null)]
        [TestCase("ftp://morvask.example/", null)]
        [TestCase("/help/", null)]
        [TestCase("http:///", null)]
        [TestCase("http://127.0.0.1/?page=/", null)]
        [TestCase("http://127.0.0.1/\n/", null)]
        public void OnlyAWebAddressEndingInASlashReadsAsTheSite(string text, string site)
        {
            Assert.AreEqual(site, GameWebPages.Parse(text));
        }

        [Test]
        public void TheHelpPageLiesUnderTheSite()
        {
            StringAssert.StartsWith(GameWebPages.Site, GameWebPages.Help);
            Assert.IsNotNull(GameWebPages.Parse(GameWebPages.Help), "the help's address is a web page's");
        }
    }
}
