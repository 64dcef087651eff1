using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Text;
using System.Text.RegularExpressions;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Tests
{
    [TestFixture]
    public class TextTableTests
    {
        const int Count = 761;
        static readonly string[] Languages = { "Korean", "English", "Japanese", "Chinese A", "Chinese B" };
        static readonly Action<Dictionary<string, string>>[] Fills = { TextTable.LoadKorean, TextTable.LoadEnglish,
                                                                       TextTable.LoadJapanese, TextTable.LoadChineseA,
                                                                       TextTable.LoadChineseB };

        // Positions that carry one text in every language.
        const string SharedGroups =
            "24 71; 45 260; 182 373-375 387-390; 411 417; 413 419; 415 421; 416 422; 423 429 463; 424 430; 426 432; " +
            "427 433; 428 434; 435 441; 436 442; 437 443; 438 444 458; 439 445 459; 440 446 460; 447 451; 448 452; " +
            "449 453; 450 454; 469 471; 472-476; 477 479; 478 480 481; 482 484; 483 485 486; 487 488; 494 496; 495 497; " +
            "498 500; 499 501 502 515; 503 505; 504 506 507; 508 510; 509 511 512; 513 514; 520 522; 521 523; 524 526; " +
            "525 527 528 541; 529 531; 530 532; 534 536; 535 537 538; 539 540; 546 548; 547 549; 550 552; 551 553 567; " +
            "558 559; 560 562; 561 563 564; 565 566";

        static readonly Regex Placeholder = new Regex(@"\{(\d+)\}");

        DataFolder folder;
        readonly List<GameObject> made = new List<GameObject>();

        [SetUp]
        public void MakeFolder() { folder = new DataFolder(); }

        [TearDown]
        public void CleanUp()
        {
            foreach (GameObject o in made)
                Object.DestroyImmediate(o);
            made.Clear();
            folder.Dispose();
        }

        LanguageManager MakeManager(int code)
        {
            GameState.SetLanguageSetting(code);
            var o = new GameObject("LanguageManager");
            made.Add(o);
            return o.AddComponent<LanguageManager>();
        }

        static string Key(int position) { return TextTable.Keys[position - 1]; }

        static List<int> Positions(string group)
        {
            var positions = new List<int>();
            foreach (string part in group.Split(new[] { ' ' }, StringSplitOptions.RemoveEmptyEntries))
            {
                string[] range = part.Split('-');
                int first = int.Parse(range[0], CultureInfo.InvariantCulture);
                int last = int.Parse(range[range.Length - 1], CultureInfo.InvariantCulture);
                for (int p = first; p <= last; p++)
                    positions.Add(p);
            }
            return positions;
        }

        // The source's lines: the key, then the five languages' texts.
        static string[][] Source()
        {
            string path = Path.Combine(Environment.GetEnvironmentVariable("ZIRUZ_TABLES_SOURCE"), "texts.tsv");
            return File.ReadAllLines(path, Encoding.UTF8)
                .Where(l => !l.StartsWith("#"))
                .Select(l => l.Split('\t'))
                .ToArray();
        }

        static Dictionary<string, string> Filled(int language)
        {
            var texts = new Dictionary<string, string>();
            Fills[language](texts);
            return texts;
        }

        static string Where(int position, int language)
        {
            return string.Format("position {0} ({1}), {2}", position, Key(position), Languages[language]);
        }

        [Test]
        public void AuthoredTextsKeepTheirShapeInEveryLanguage()
        {
            var faults = new List<string>();
            string[][] source = Source();
            Assert.AreEqual(Count, source.Length, "lines of the source");
            Assert.AreEqual(Count, TextTable.Keys.Length);
            Assert.AreEqual(Count, TextTable.Keys.Distinct(StringComparer.Ordinal).Count(), "unique keys");
            for (int p = 1; p <= Count; p++)
            {
                if (source[p - 1].Length != 6 || source[p - 1][0] != Key(p))
                    faults.Add(string.Format("position {0}: the source line is not {1} and five texts", p, Key(p)));
                if (!Regex.IsMatch(Key(p), "^[A-Za-z0-9_]+$"))
                    faults.Add(string.Format("position {0}: the key {1} is not plain ASCII", p, Key(p)));
            }
            var tables = Enumerable.Range(0, Languages.Length).Select(Filled).ToArray();
            for (int l = 0; l < Languages.Length; l++)
            {
                if (tables[l].Count != Count)
                    faults.Add(string.Format("{0}: {1} entries", Languages[l], tables[l].Count));
                for (int p = 1; p <= Count; p++)
                {
                    string text;
                    if (!tables[l].TryGetValue(Key(p), out text))
                    {
                        faults.Add(Where(p, l) + ": missing");
                        continue;
                    }
                    if (source[p - 1].Length == 6 && text != source[p - 1][l + 1])
                        faults.Add(Where(p, l) + ": decodes to " + text + ", not " + source[p - 1][l + 1]);
                    bool mayBeEmpty = (l == 1 && p == 22) || (l == 3 && p == 40);
                    if ((text.Length == 0) != mayBeEmpty)
                        faults.Add(Where(p, l) + (mayBeEmpty ? ": should be empty" : ": empty"));
                }
            }
            foreach (string group in SharedGroups.Split(';'))
            {
                List<int> positions = Positions(group);
                for (int l = 0; l < Languages.Length; l++)
                    foreach (int p in positions.Skip(1))
                        if (tables[l][Key(p)] != tables[l][Key(positions[0])])
                            faults.Add(Where(p, l) + ": differs from position " + positions[0]);
            }
            for (int p = 1; p <= Count; p++)
            {
                string places = PlacesOf(tables[2][Key(p)]);
                for (int l = 0; l < Languages.Length; l++)
                {
                    string text = tables[l][Key(p)];
                    if (text.Length > 0 && PlacesOf(text) != places)
                        faults.Add(Where(p, l) + ": placeholders " + PlacesOf(text) + ", not " + places);
                    // A caller passes one argument per place, so the places run from {0} without a gap.
                    int used = Placeholder.Matches(text).Cast<Match>().Select(m => m.Value).Distinct().Count();
                    try
                    {
                        string.Format(CultureInfo.InvariantCulture, text,
                                      Enumerable.Range(0, used).Cast<object>().ToArray());
                    }
                    catch (FormatException)
                    {
                        faults.Add(Where(p, l) + ": does not format with " + used + " arguments");
                    }
                }
            }
            CollectionAssert.IsEmpty(faults);
        }

        // How many arguments the battle-status panel formats each feed pattern with.
        [TestCase("battle_kill", 2)]
        [TestCase("battle_assist", 2)]
        [TestCase("battle_pickup", 2)]
        [TestCase("battle_streak", 1)]
        public void TheBattleFeedPatternsTakeTheArgumentsThePanelGives(string key, int arguments)
        {
            string expected = string.Join(",", Enumerable.Range(0, arguments).Select(n => "{" + n + "}"));
            for (int l = 0; l < Languages.Length; l++)
                Assert.AreEqual(expected, PlacesOf(Filled(l)[key]), key + " in " + Languages[l]);
        }

        static string PlacesOf(string text)
        {
            return string.Join(",",
                               Placeholder.Matches(text).Cast<Match>().Select(m => m.Value).Distinct().OrderBy(v => v));
        }

        // The shop's sale and the bag's expansion pay and spend the first currency: their questions
        // name it as its price label does.
        [TestCase("item_sell_confirm")]
        [TestCase("item_expand_confirm")]
        public void AGoldQuestionNamesTheGold(string key)
        {
            for (int l = 0; l < Languages.Length; l++)
            {
                Dictionary<string, string> texts = Filled(l);
                string gold = texts["shop_price_gold"].Replace("{0}", "").Trim();
                StringAssert.Contains(gold, texts[key], key + " in " + Languages[l]);
            }
        }

        [Test]
        public void KeysWithOtherUsesMatchThem()
        {
            GameState.SetLanguageSetting(4);
            Assert.AreEqual(4, KeyValueStore.GetInt(Key(1), 0), "position 1 is the language setting's key");

            var items = ItemDataTable.Rows().ToList();
            Assert.That(items.Any(d => d.GroupKey == Key(182)), "position 182 is an item's group key");
            var namePositions = Enumerable.Range(371, 22).Concat(Enumerable.Range(397, 174));
            CollectionAssert.AreEquivalent(items.Select(d => d.Key), namePositions.Select(Key), "the item names");

            SkillTable.Fill();
            foreach (ActiveSkillRank rank in SkillTable.ActiveGroups.SelectMany(g => g.Ranks))
            {
                int name = 305 + 5 * rank.SkillId;
                Assert.AreEqual(Key(name), rank.NameKey, "name of skill " + rank.SkillId);
                Assert.AreEqual(Key(name + rank.Level), rank.DescriptionKey,
                                "rank " + rank.Level + " of skill " + rank.SkillId);
            }
            var passives = SkillTable.PassiveLevels.Select(r => r.SkillId).Distinct().OrderBy(id => id).ToList();
            Assert.AreEqual(12, passives.Count);
            for (int i = 0; i < passives.Count; i++)
            {
                int base_ = 335 + 3 * i;
                foreach (PassiveSkillLevel level in SkillTable.PassiveLevels.Where(r => r.SkillId == passives[i]))
                    Assert.AreEqual(new[] { Key(base_), Key(base_) }, new[] { level.NameKey, level.DescriptionKey });
                Assert.AreEqual(Key(base_) + SkillTable.PassiveDescriptionSuffix, Key(base_ + 1));
                Assert.AreEqual(Key(base_) + SkillTable.PassiveNoteSuffix, Key(base_ + 2));
            }
        }

        // The option and quest texts come out of their own code paths, so the check is what those
        // paths show, not the keys they are thought to ask for.
        [Test]
        public void OptionNamesAndQuestTemplatesReachTheirPositions()
        {
            LanguageManager manager = MakeManager(2);
            var english = Filled(1);
            Func<string, int> positionOf = shown =>
            {
                for (int p = 1; p <= Count; p++)
                    if (english[Key(p)].Length > 0 &&
                        shown.StartsWith(english[Key(p)] + " +", StringComparison.Ordinal))
                        return p;
                return 0;
            };
            var options = new HashSet<int>();
            foreach (TolvarItemDef.ItemData.OptionName kind in Enum.GetValues(
                         typeof(TolvarItemDef.ItemData.OptionName)))
                foreach (bool weapon in new[] { false, true })
                    options.Add(positionOf(TolvarItemDef.ItemData.GetOptionText(kind, 12, weapon)));
            CollectionAssert.AreEquivalent(Enumerable.Range(111, 16), options);

            var quests = new HashSet<int>();
            for (int id = 1; id <= 27; id++)
            {
                TolvarItemDef.ItemQuestData quest = ItemQuestTable.GetQuest(id);
                int found = Enumerable.Range(145, 13).FirstOrDefault(
                    p => string.Format(CultureInfo.InvariantCulture, manager.GetText(Key(p), true), quest.Count) ==
                         quest.Description);
                Assert.AreNotEqual(0, found, "quest " + id + ": " + quest.Description);
                quests.Add(found);
            }
            CollectionAssert.AreEquivalent(Enumerable.Range(145, 13), quests);
        }

        // Each fill leaves exactly its own entries, whatever the dictionary held.
        [TestCase(0, 1)]
        [TestCase(1, 1)]
        [TestCase(3, 4)]
        [TestCase(4, 0)]
        public void FillReplacesWhatTheDictionaryHeld(int before, int language)
        {
            Dictionary<string, string> texts = Filled(before);
            texts.Add("no such key", "stale");
            Fills[language](texts);
            Fills[language](texts);
            CollectionAssert.AreEquivalent(Filled(language), texts);
            Assert.IsFalse(texts.ContainsKey("no such key"));
        }

        [Test]
        public void EmptyTextsShowEmptyAndAbsentKeysShowTheMissingText()
        {
            LanguageManager manager = MakeManager(2);
            Assert.AreEqual("", manager.GetText(Key(22), true));
            Assert.AreEqual(LanguageManager.MissingText("absent"), manager.GetText("absent", true));
            LanguageManager.SetLanguage(4);
            Assert.AreEqual("", manager.GetText(Key(40), true));
            Assert.AreNotEqual("", manager.GetText(Key(22), true));
        }

        [Test]
        public void ALanguageChangeReachesEveryTextItemNamesAndSkillsIncluded()
        {
            LanguageManager manager = MakeManager(2);
            TolvarItemDef.ItemData sword = ItemDataTable.GetItemData(TolvarItemDef.ItemType.Item100010);
            ActiveSkillRank rank = SkillTable.GetSkillData(TolvarRaceContext.eRaceID.R_Warrior, 2, 3);
            Assert.AreEqual("Training Blade", sword.GetName());
            for (int code = 1; code <= 5; code++)
            {
                LanguageManager.SetLanguage(code);
                Dictionary<string, string> texts = Filled(code - 1);
                for (int p = 1; p <= Count; p++)
                    Assert.AreEqual(texts[Key(p)].Replace("\\n", "\n"), manager.GetText(Key(p), true),
                                    Where(p, code - 1));
                Assert.AreEqual(texts[sword.Key], sword.GetName());
                Assert.AreEqual(texts[rank.DescriptionKey], manager.GetText(rank.DescriptionKey, true));
            }
            LanguageManager.SetLanguage(1);
            Assert.AreEqual("대지 강타", manager.GetText(rank.NameKey, true));
        }
    }
}
