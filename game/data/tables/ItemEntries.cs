using System.Collections.Generic;
using qirn.Game;
using VarurIzorov;

// New inventory entries for an item definition.
public partial class TolvarItemDef
{
    public partial class ItemData
    {
        const int OptionKinds = 13;
        const int AllOptionsGrade = 3;

        // One of the item, with its value range; equipment below the top grade draws its options:
        // grade 1 up to two, grade 2 up to four, a repeated or absent kind losing its draw.
        public ItemInfo NewEntry()
        {
            var entry = new ItemInfo {
                ItemType = (uint)Type,
                Count = 1,
                Field9 = (uint)(GetMinValue() + 0.1f),
                Field11 = (uint)(GetMaxValue() + 0.1f),
            };
            if (!IsEquipment())
                return entry;
            if (Grade >= AllOptionsGrade)
            {
                foreach (KeyValuePair<OptionName, int> option in Options)
                    entry.Options.Add(new ItemOption { OptionName = (uint)option.Key, Value = option.Value });
                return entry;
            }
            int draws = System.Math.Min(RandomOptionCount(Grade), Options.Count);
            for (int i = 0; i < draws; i++)
            {
                var kind = (OptionName)Random.Range(0, OptionKinds);
                int value;
                if (Options.TryGetValue(kind, out value) && !entry.Options.Exists(o => o.OptionName == (uint)kind))
                    entry.Options.Add(new ItemOption { OptionName = (uint)kind, Value = value });
            }
            return entry;
        }

        static int RandomOptionCount(int grade) { return grade == 1 ? 2 : grade == 2 ? 4 : 0; }

        // What a server granted: equipment, one piece with its range and options under the
        // server's serial; anything else a bare stack of the amount.
        public ItemInfo GrantedEntry(uint amount, ulong serial)
        {
            if (!IsEquipment())
                return new ItemInfo { ItemType = (uint)Type, Count = amount, Serial = serial };
            ItemInfo entry = NewEntry();
            entry.Serial = serial;
            return entry;
        }
    }
}
