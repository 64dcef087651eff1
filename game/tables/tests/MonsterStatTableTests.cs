using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Tests
{
    [TestFixture]
    public class MonsterStatTableTests
    {
        static readonly int[] KeysInFillOrder = { 70,  20,  30, 10,  40, 50,  60, 80, 90,
                                                  100, 120, 91, 101, 81, 121, 21, 130 };
        static readonly int[] FirstElevenKeys = KeysInFillOrder.Take(11).ToArray();

        GameObject holder;
        MonsterStatTable table;

        [SetUp]
        public void Wake()
        {
            holder = new GameObject("MonsterStatTable");
            table = holder.AddComponent<MonsterStatTable>();
        }

        [TearDown]
        public void CleanUp() { Object.DestroyImmediate(holder); }

        static float[] Fields(MonsterStatRow r)
        {
            return new float[] { r.level,         r.attack,           r.hp,           r.expReward, r.attackSpeedScale,
                                 r.moveSpeed,     r.criticalChance,   r.normalChance, r.reserve0,  r.specialChance,
                                 r.recoveryScale, r.decisionInterval, r.accuracy,     r.defence,   r.reserve2,
                                 r.evadeChance };
        }

        static readonly string[] FieldNames = {
            "level",          "attack",       "hp",       "expReward",     "attackSpeedScale", "moveSpeed",
            "criticalChance", "normalChance", "reserve0", "specialChance", "recoveryScale",    "decisionInterval",
            "accuracy",       "defence",      "reserve2", "evadeChance"
        };

        MonsterStatRow[] Rows(int key) { return table.statsByRace[key]; }

        int[] Column(int key, Func<MonsterStatRow, int> field) { return Rows(key).Select(field).ToArray(); }

        [Test]
        public void WakingFillsSeventeenTablesOfFortyRowsInOrder()
        {
            Assert.AreSame(table, MonsterStatTable.Instance);
            CollectionAssert.AreEqual(KeysInFillOrder, table.statsByRace.Keys.ToArray());
            foreach (int key in KeysInFillOrder)
            {
                Assert.AreEqual(40, table.GetRowCount(key), "rows of " + key);
                CollectionAssert.AreEqual(Enumerable.Range(1, 40).ToArray(), Column(key, r => r.level),
                                          "levels of " + key);
            }
            CollectionAssert.AreEqual(Rows(130), table.rowBuffer, "the buffer keeps the last table's rows");
            Assert.AreNotSame(Rows(121), Rows(21));
        }

        // The reference is a transcription made apart from the band source, row by row.
        [Test]
        public void TablesTwelveToSeventeenEqualTheirRowByRowTranscription()
        {
            string path = Path.Combine(Environment.GetEnvironmentVariable("ZIRUZ_TABLES_SOURCE"),
                                       "tests/data/monster-rows-12-17.tsv");
            var faults = new List<string>();
            int lines = 0;
            foreach (string line in File.ReadAllLines(path))
            {
                if (line.StartsWith("#"))
                    continue;
                string[] cells = line.Split('\t');
                int key = int.Parse(cells[1], CultureInfo.InvariantCulture);
                int level = int.Parse(cells[2], CultureInfo.InvariantCulture);
                float[] actual = Fields(Rows(key)[level - 1]);
                for (int f = 0; f < FieldNames.Length; f++)
                {
                    float expected = float.Parse(cells[2 + f], CultureInfo.InvariantCulture);
                    if (BitConverter.ToInt32(BitConverter.GetBytes(expected), 0) !=
                        BitConverter.ToInt32(BitConverter.GetBytes(actual[f]), 0))
                        faults.Add(string.Format("key {0} level {1} {2}: {3:R}, not {4:R}", key, level, FieldNames[f],
                                                 actual[f], expected));
                }
                lines++;
            }
            Assert.AreEqual(240, lines);
            CollectionAssert.IsEmpty(faults);
        }

        // attack, hp and expReward at levels 1, 10, 20, 30 and 40 of the first eleven tables.
        static readonly int[,] Samples = {
            { 80, 4000, 397, 250, 11000, 1857, 900, 33000, 3038, 1696, 62600, 3924, 6057, 100926, 4613 },
            { 60, 1000, 175, 245, 6500, 817, 940, 11880, 1336, 1580, 28440, 1726, 3880, 63164, 2029 },
            { 35, 160, 120, 163, 850, 558, 385, 2360, 911, 650, 5214, 1178, 3100, 10414, 1384 },
            { 80, 6240, 596, 280, 21840, 2785, 880, 68640, 4556, 2507, 116934, 5886, 6307, 207828, 6919 },
            { 8, 45, 35, 60, 450, 138, 110, 1320, 193, 263, 2634, 218, 427, 3634, 228 },
            { 80, 5400, 397, 189, 8000, 1857, 594, 29700, 3038, 5138, 56880, 3924, 6106, 90252, 4613 },
            { 80, 5200, 596, 280, 18200, 2785, 880, 57200, 4556, 1593, 90548, 5886, 6458, 127828, 6919 },
            { 30, 540, 120, 105, 1512, 558, 402, 4752, 911, 790, 9480, 1178, 3200, 27042, 1384 },
            { 10, 90, 84, 150, 1100, 396, 370, 3500, 648, 690, 6200, 837, 970, 12464, 984 },
            { 20, 70, 103, 150, 750, 483, 490, 1771, 790, 890, 5800, 1021, 1799, 9930, 1199 },
            { 36, 500, 120, 190, 2401, 558, 624, 7100, 911, 1150, 12798, 1178, 1980, 19658, 1384 },
        };

        [Test]
        public void FirstElevenTablesMeetTheirSamplesAndRise()
        {
            int[] sampleLevels = { 1, 10, 20, 30, 40 };
            var faults = new List<string>();
            for (int t = 0; t < FirstElevenKeys.Length; t++)
            {
                int key = FirstElevenKeys[t];
                MonsterStatRow[] rows = Rows(key);
                for (int s = 0; s < sampleLevels.Length; s++)
                {
                    MonsterStatRow r = rows[sampleLevels[s] - 1];
                    var got = new[] { r.attack, r.hp, r.expReward };
                    var want = new[] { Samples[t, 3 * s], Samples[t, 3 * s + 1], Samples[t, 3 * s + 2] };
                    if (!got.SequenceEqual(want))
                        faults.Add(string.Format("key {0} level {1}: {2}, not {3}", key, sampleLevels[s],
                                                 string.Join(",", got), string.Join(",", want)));
                }
                for (int i = 1; i < 40; i++)
                {
                    bool dip = key == 70 && i == 15;
                    if (rows[i].attack <= rows[i - 1].attack || (rows[i].hp <= rows[i - 1].hp) != dip ||
                        rows[i].expReward <= rows[i - 1].expReward)
                        faults.Add(string.Format("key {0}: level {1} does not rise from level {2}", key, i + 1, i));
                }
                foreach (MonsterStatRow r in rows)
                    if (r.criticalChance != 0.01f || r.reserve2 != 0f || r.accuracy != 0f)
                        faults.Add(string.Format("key {0} level {1}: critical, accuracy or reserve not 0.01, 0, 0", key,
                                                 r.level));
            }
            Assert.AreEqual(24200, Rows(70)[14].hp);
            Assert.AreEqual(24000, Rows(70)[15].hp);
            CollectionAssert.IsEmpty(faults);
        }

        [Test]
        public void WholeRowsFixTheColumnOrder()
        {
            CollectionAssert.AreEqual(new[] { 1, 80, 4000, 397, 1, 3.5f, 0.01f, 0.8f, 0, 0.1f, 1, 1.8f, 0, 1, 0, 0 },
                                      Fields(Rows(70)[0]));
            CollectionAssert.AreEqual(new[] { 40, 6057, 100926, 4613, 1, 3.5f, 0.01f, 0.8f, 0, 0.3f, 1, 1.8f, 0, 20, 0,
                                              0 },
                                      Fields(Rows(70)[39]));
            CollectionAssert.AreEqual(new[] { 30, 1822, 21068, 2354, 1, 1.84f, 0.01f, 0.9f, 0, 0.4f, 0.8f, 1.2f, 2.5f,
                                              10, 0, 0.15f },
                                      Fields(Rows(121)[29]));
        }

        [Test]
        public void TablesKeepTheirRelations()
        {
            foreach (int key in new[] { 30, 80, 120 })
                CollectionAssert.AreEqual(Column(130, r => r.expReward), Column(key, r => r.expReward),
                                          "experience of " + key);
            CollectionAssert.AreEqual(Column(50, r => r.expReward), Column(70, r => r.expReward), "experience of 70");
            CollectionAssert.AreEqual(Column(60, r => r.expReward), Column(10, r => r.expReward), "experience of 10");
            CollectionAssert.AreEqual(Column(81, r => r.expReward), Column(121, r => r.expReward), "experience of 121");
            CollectionAssert.AreEqual(Rows(20).Select(r => r.defence), Rows(21).Select(r => r.defence),
                                      "defence of 21");
            CollectionAssert.AreEqual(Rows(10).Select(r => r.normalChance), Rows(21).Select(r => r.normalChance),
                                      "normal chance of 21");
            foreach (var pair in new[] { new[] { 121, 120 }, new[] { 21, 20 } })
                for (int i = 0; i < 40; i++)
                {
                    int twice = 2 * Rows(pair[1])[i].expReward, exp = Rows(pair[0])[i].expReward;
                    Assert.That(exp >= twice - 2 && exp <= twice + 1,
                                string.Format("key {0} level {1}: {2} beside twice {3}", pair[0], i + 1, exp,
                                              twice / 2));
                }
        }

        [TestCase(91, 1, 1)]
        [TestCase(91, 40, 40)]
        [TestCase(91, 41, 40)]
        [TestCase(130, 1000, 40)]
        [TestCase(21, int.MaxValue, 40)]
        [TestCase(91, 0, 0)]
        [TestCase(91, -1, 0)]
        [TestCase(121, int.MinValue, 0)]
        [TestCase(11, 1, 0)]
        [TestCase(11, 0, 0)]
        [TestCase(-70, 5, 0)]
        public void LookupByKindAndLevel(int key, int level, int rowLevel)
        {
            MonsterStatRow row = table.GetStats(key, level);
            if (rowLevel == 0)
                Assert.IsNull(row);
            else
                Assert.AreSame(Rows(key)[rowLevel - 1], row);
        }

        [Test]
        public void RowCountsAndSharedRowObjects()
        {
            Assert.AreEqual(new[] { 0, 0, 0, 40 }, new[] { table.GetRowCount(11), table.GetRowCount(0),
                                                           table.GetRowCount(int.MinValue), table.GetRowCount(81) });
            Assert.AreSame(table.GetStats(101, 45), table.GetStats(101, 40));
            Assert.AreSame(table.GetStats(101, 26), table.GetStats(101, 26));
        }

        [Test]
        public void FillingAgainFailsAtTheFirstKeyAndKeepsEveryTable()
        {
            var before = KeysInFillOrder.ToDictionary(k => k, k => Rows(k));
            Assert.Throws<ArgumentException>(() => table.FillTables());
            foreach (int key in KeysInFillOrder)
                Assert.AreSame(before[key], Rows(key), "table " + key);
            CollectionAssert.AreEqual(KeysInFillOrder, table.statsByRace.Keys.ToArray());
        }

        [Test]
        public void ALaterWakeTakesOverAndADestroyedOneIsLookedUpAgain()
        {
            var second = new GameObject("Second").AddComponent<MonsterStatTable>();
            try
            {
                Assert.AreSame(second, MonsterStatTable.Instance, "the later wake takes over");
                Assert.AreNotSame(table.statsByRace, second.statsByRace);
            }
            finally
            {
                Object.DestroyImmediate(second.gameObject);
            }
            Assert.AreSame(table, MonsterStatTable.Instance, "a destroyed instance is looked up again");
        }
    }
}
