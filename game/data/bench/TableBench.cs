using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Text;
using VarurIzorov;

namespace Morvask.Data.Bench
{
    // The built-in tables beside what a user would write instead: a text load against decoding the
    // same literals alone, the monster tables' fill against building the rows from one plain array,
    // and the row lookup against a dictionary probe and an index.
    public static class TableBench
    {
        const int Levels = 40;

        static LanguageManager language;
        static string[][] literals;
        static MonsterStatTable table;
        static int[] plainKeys;
        static int[] plainIntegers;
        static float[] plainFloats;
        static Dictionary<int, MonsterStatRow[]> plainTable;
        static int[] probeKeys;
        static int[] probeLevels;

        static long Elapsed(Stopwatch clock) { return (long)(clock.Elapsed.TotalMilliseconds * 1e6); }

        public static void Prepare()
        {
            GameState.SetLanguageSetting(2);
            language = new GameObject("LanguageManager").AddComponent<LanguageManager>();
            literals = new[] { TextTable.KoreanTexts, TextTable.EnglishTexts, TextTable.JapaneseTexts,
                               TextTable.ChineseATexts, TextTable.ChineseBTexts };
            table = new GameObject("MonsterStatTable").AddComponent<MonsterStatTable>();

            // The same 680 rows as one plain array per column kind, in the component's order.
            var keys = new List<int>(table.statsByRace.Keys);
            plainKeys = keys.ToArray();
            plainIntegers = new int[keys.Count * Levels * 3];
            plainFloats = new float[keys.Count * Levels * 12];
            int n = 0, f = 0;
            foreach (int key in keys)
                foreach (MonsterStatRow r in table.statsByRace[key])
                {
                    plainIntegers[n++] = r.attack;
                    plainIntegers[n++] = r.hp;
                    plainIntegers[n++] = r.expReward;
                    foreach (float v in new[] { r.attackSpeedScale, r.moveSpeed, r.criticalChance, r.normalChance,
                                                r.reserve0, r.specialChance, r.recoveryScale, r.decisionInterval,
                                                r.accuracy, r.defence, r.reserve2, r.evadeChance })
                        plainFloats[f++] = v;
                }
            plainTable = new Dictionary<int, MonsterStatRow[]>();
            foreach (int key in keys)
                plainTable.Add(key, table.statsByRace[key]);

            // Lookups as monsters spawn: a known kind at a level within the table, mostly.
            var random = new System.Random(7);
            probeKeys = new int[4096];
            probeLevels = new int[4096];
            for (int i = 0; i < probeKeys.Length; i++)
            {
                probeKeys[i] = plainKeys[random.Next(plainKeys.Length)];
                probeLevels[i] = 1 + random.Next(45);
            }
        }

        // One language's texts loaded count times through the language manager.
        public static long LoadTexts(int code, int count)
        {
            LanguageManager.SetLanguage(code);
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < count; i++)
                language.LoadTexts();
            return Elapsed(clock);
        }

        public static long DecodeLiterals(int code, int count)
        {
            string[] stored = literals[code - 1];
            var clock = Stopwatch.StartNew();
            int length = 0;
            for (int i = 0; i < count; i++)
                foreach (string s in stored)
                    length += Encoding.Unicode.GetString(Convert.FromBase64String(s)).Length;
            GC.KeepAlive(length);
            return Elapsed(clock);
        }

        // A change of language as the language screen makes it, with its settings save.
        public static long ChangeLanguage(int count)
        {
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < count; i++)
                LanguageManager.SetLanguage(i % 2 == 0 ? 1 : 2);
            return Elapsed(clock);
        }

        public static long FillMonsterTables(int count)
        {
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < count; i++)
            {
                table.statsByRace.Clear();
                table.FillTables();
            }
            return Elapsed(clock);
        }

        public static long BuildPlainRows(int count)
        {
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < count; i++)
            {
                var built = new Dictionary<int, MonsterStatRow[]>();
                int n = 0, f = 0;
                foreach (int key in plainKeys)
                {
                    var rows = new MonsterStatRow[Levels];
                    for (int level = 0; level < Levels; level++, n += 3, f += 12)
                        rows[level] = new MonsterStatRow {
                            level = level + 1,
                            attack = plainIntegers[n],
                            hp = plainIntegers[n + 1],
                            expReward = plainIntegers[n + 2],
                            attackSpeedScale = plainFloats[f],
                            moveSpeed = plainFloats[f + 1],
                            criticalChance = plainFloats[f + 2],
                            normalChance = plainFloats[f + 3],
                            reserve0 = plainFloats[f + 4],
                            specialChance = plainFloats[f + 5],
                            recoveryScale = plainFloats[f + 6],
                            decisionInterval = plainFloats[f + 7],
                            accuracy = plainFloats[f + 8],
                            defence = plainFloats[f + 9],
                            reserve2 = plainFloats[f + 10],
                            evadeChance = plainFloats[f + 11],
                        };
                    built.Add(key, rows);
                }
                GC.KeepAlive(built);
            }
            return Elapsed(clock);
        }

        public static long GetStats(int count)
        {
            var clock = Stopwatch.StartNew();
            int sum = 0;
            for (int i = 0; i < count; i++)
            {
                int p = i & 4095;
                sum += table.GetStats(probeKeys[p], probeLevels[p]).attack;
            }
            GC.KeepAlive(sum);
            return Elapsed(clock);
        }

        public static long ProbeAndIndex(int count)
        {
            var clock = Stopwatch.StartNew();
            int sum = 0;
            for (int i = 0; i < count; i++)
            {
                int p = i & 4095;
                MonsterStatRow[] rows;
                plainTable.TryGetValue(probeKeys[p], out rows);
                sum += rows[Math.Min(rows.Length, probeLevels[p]) - 1].attack;
            }
            GC.KeepAlive(sum);
            return Elapsed(clock);
        }

        // Bytes the lookups allocate, over count lookups.
        public static long GetStatsAllocation(int count)
        {
            int sum = 0;
            long before = GC.GetAllocatedBytesForCurrentThread();
            for (int i = 0; i < count; i++)
                sum += table.GetStats(probeKeys[i & 4095], probeLevels[i & 4095]).attack;
            long allocated = GC.GetAllocatedBytesForCurrentThread() - before;
            GC.KeepAlive(sum);
            return allocated;
        }
    }
}
