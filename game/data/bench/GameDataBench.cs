using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Linq;
using System.Text;
using Mono.Unix;
using Mono.Unix.Native;
using qirn.Game;
using VarurIzorov;

namespace Morvask.Data.Bench
{
    // The managed half of the game data benchmark: each call runs one side of a comparison a number
    // of times and returns the nanoseconds it took, so the driver puts both sides of one run side
    // by side.
    public static class GameDataBench
    {
        const int Characters = 3;
        const int ItemsPerCharacter = 300;
        const int OptionsPerItem = 4;
        const int PendingRecords = 1000;
        const int TextBytes = 1024 * 1024;

        static readonly MessageSerializer Serializer = new MessageSerializer();
        static string folder;
        static string text;
        static string[] keys;
        static Dictionary<string, string> plainTexts;
        static LanguageManager language;

        static long Elapsed(Stopwatch clock) { return (long)(clock.Elapsed.TotalMilliseconds * 1e6); }

        // A large save: three characters of 300 items with four options each and 1,000 pending
        // records, in a persistent data folder of its own.
        public static void Prepare()
        {
            folder = Path.Combine(Path.GetTempPath(), "morvask-bench-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            Environment.SetEnvironmentVariable("XDG_DATA_HOME", folder);
            KeyValueStore.Load();
            GameState.Begin();
            GameState.GetUserKey();
            for (uint c = 1; c <= Characters; c++)
            {
                GameState.AddCharacter(c, TolvarRaceContext.eRaceID.R_Warrior, "Character " + c);
                CharacterSave character = GameState.FindCharacter(c);
                for (int i = 0; i < ItemsPerCharacter; i++)
                {
                    var item = new ItemInfo {
                        ItemType = 100000 + (uint)i,  Count = 1, Field9 = 40, Field11 = 60, ItemNumber = (uint)i,
                        Serial = 1UL << 40 | (ulong)i
                    };
                    for (int o = 0; o < OptionsPerItem; o++)
                        item.Options.Add(new ItemOption { OptionName = (uint)o, Value = 100 + o, QuestId = 3 });
                    character.Items.Add(item);
                }
            }
            GameState.SelectCharacter(1);
            for (int r = 0; r < PendingRecords; r++)
                GameState.AddSkillRecord((uint)r % 6, 2, r % 2 == 0);
            GameState.SaveGame();

            var lines = new StringBuilder();
            lines.Append("##Table\r\nid,name,value,ratio,flag,letter,big,note\r\n");
            for (int i = 0; lines.Length < TextBytes; i++)
                lines.Append(i)
                    .Append(",item")
                    .Append(i)
                    .Append(',')
                    .Append(i % 200)
                    .Append(',')
                    .Append(i * 0.25)
                    .Append(",true,x,")
                    .Append(70000 + i)
                    .Append(",\"a, quoted note\"\r\n");
            text = lines.ToString();

            GameState.SetLanguageSetting(2);
            language = new GameObject("LanguageManager").AddComponent<LanguageManager>();
            plainTexts = new Dictionary<string, string>();
            TextTable.LoadEnglish(plainTexts);
            keys = plainTexts.Keys.ToArray();
        }

        public static void Finish() { Directory.Delete(folder, true); }

        public static int TextLength() { return Encoding.UTF8.GetByteCount(text); }

        public static long SaveGame(int count)
        {
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < count; i++)
            {
                GameState.MarkDirty();
                GameState.SaveGame();
            }
            return Elapsed(clock);
        }

        // What any save costs at least: the record serialised and written once to a file forced to
        // the disk.
        public static long SerializeAndWrite(int count)
        {
            string path = Path.Combine(folder, "plain.bin");
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < count; i++)
            {
                var stream = new MemoryStream();
                Serializer.Serialize(stream, GameState.SaveRecord);
                using (var file = new FileStream(path, FileMode.Create, FileAccess.Write))
                {
                    file.Write(stream.GetBuffer(), 0, (int)stream.Length);
                    file.Flush();
                    Syscall.fsync((int)file.SafeFileHandle.DangerousGetHandle());
                }
            }
            return Elapsed(clock);
        }

        public static long ReadSaveFile(int count)
        {
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < count; i++)
            {
                GameState.Begin();
                if (GameState.ReadSaveFile() != GameState.ReadSucceeded)
                    throw new InvalidOperationException("the save did not read");
            }
            return Elapsed(clock);
        }

        public static long ReadAndDeserialize(int count)
        {
            string path = Path.Combine(folder, "plain.bin");
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < count; i++)
                Serializer.Deserialize(new MemoryStream(File.ReadAllBytes(path)), null, typeof(RXSaveData_v1));
            return Elapsed(clock);
        }

        public static long ReadTable(int count)
        {
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < count; i++)
                if (new DelimitedTextReader(text).Parse("Table") == null)
                    throw new InvalidOperationException("no table");
            return Elapsed(clock);
        }

        // Lines and cells cut by the runtime, with the same typing of each cell.
        public static long SplitLines(int count)
        {
            var separators = new[] { ',', '\t' };
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < count; i++)
            {
                var rows = new List<List<object>>();
                using (var reader = new StringReader(text))
                {
                    string line;
                    while ((line = reader.ReadLine()) != null)
                    {
                        var row = new List<object>();
                        foreach (string cell in line.Split(separators))
                        {
                            object value;
                            CellValueParser.ParseValue(cell, out value);
                            row.Add(value);
                        }
                        rows.Add(row);
                    }
                }
            }
            return Elapsed(clock);
        }

        public static long GetText(int count)
        {
            var clock = Stopwatch.StartNew();
            int length = 0;
            for (int i = 0; i < count; i++)
                length += language.GetText(keys[i % keys.Length], true).Length;
            GC.KeepAlive(length);
            return Elapsed(clock);
        }

        public static long DictionaryLookup(int count)
        {
            var clock = Stopwatch.StartNew();
            int length = 0;
            for (int i = 0; i < count; i++)
            {
                string value;
                plainTexts.TryGetValue(keys[i % keys.Length], out value);
                length += value.Length;
            }
            GC.KeepAlive(length);
            return Elapsed(clock);
        }
    }
}
