using NUnit.Framework;

namespace Morvask.Tests
{
    [TestFixture]
    public class TextFormatTests : ManagerFixture
    {
        const string Plain = "[#FFFFFF]";
        const string Grade2 = "[#C08CFF]";

        // Language, kind, name, count, count first → text.
        [TestCase(2, 0, "Potion", 3u, false, "3 " + Plain + "Potion" + "s[#FFFFFF]", TestName = "English plural")]
        [TestCase(2, 0, "Boots", 3u, false, "3 " + Plain + "Boots" + Plain, TestName = "English name ending in s")]
        [TestCase(2, 0, "BOOTS", 3u, false, "3 " + Plain + "BOOTS" + "s[#FFFFFF]",
                  TestName = "English upper-case S still takes the plural")]
        [TestCase(2, 2, "Blade", 1u, false, Grade2 + "Blade" + Plain, TestName = "one of a grade-2 item")]
        [TestCase(2, 2, "Blade", 0u, false, Grade2 + "Blade" + Plain, TestName = "none shows no number")]
        [TestCase(2, 7, "Gem", 2000000u, false, "2000000 " + Plain + "Gem" + "s[#FFFFFF]",
                  TestName = "a large count, any other kind")]
        [TestCase(2, 0, "", 3u, false, "3 " + Plain + Plain, TestName = "an empty English name takes no plural")]
        [TestCase(2, 0, null, 3u, false, "3 " + Plain + Plain,
                  TestName = "a missing English name reads as an empty one")]
        [TestCase(1, 0, "Potion", 3u, false, Plain + "Potion" + Plain + " 3개",
                  TestName = "Korean puts the number and counter word last")]
        [TestCase(3, 0, "Potion", 4294967295u, true, "4294967295 " + Plain + "Potion" + Plain,
                  TestName = "count first in Japanese")]
        [TestCase(5, 1, "Potion", 1u, false, "[#7FD0FF]Potion" + Plain, TestName = "Chinese, one")]
        public void QuantitiesFollowTheLanguage(int language, int kind, string name, uint count, bool countFirst,
                                                string expected)
        {
            Make<LanguageManager>();
            LanguageManager.SetLanguage(language);
            Assert.AreEqual(expected, TextFormat.FormatQuantity(kind, name, count, countFirst));
        }
    }
}
