using System.Collections.Generic;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;

// What every skill row carries: its texts, its id and rank or level, when it can be learned and
// what it costs in the two currencies.
public class SkillLevelBase
{
    public string NameKey;
    public string DescriptionKey;
    public int SkillId;
    public int Level;
    public int RequiredLevel;
    public int Price;
    public int SecondPrice;
}

// One rank of an active skill: its button, its changes to the attack steps, cooldown and cost.
public class ActiveSkillRank : SkillLevelBase
{
    public int Button;
    public int CountBonusA;
    public int CountBonusB;
    public float Cooldown;
    public int ResourceCost;
    public int DamagePercent;
    public float StepFactor;
    public int Reserved;
    public bool DefaultOnButton;
}

// One level of a passive skill; only its own skill's bonus column is set.
public class PassiveSkillLevel : SkillLevelBase
{
    public int Bonus1001;
    public float Bonus1001Factor;
    public int Bonus1002;
    public int Bonus1003;
    public int Bonus1004;
    public int Bonus1005;
    public int Bonus1006;
    public int Bonus1007;
    public int Bonus1008;
    public int Bonus1009;
    public int Bonus1010;
    public int Bonus1011;
    public int Bonus1012;
}

public class ActiveSkillGroup
{
    public List<ActiveSkillRank> Ranks = new List<ActiveSkillRank>();
    public eRaceID Race;
}

// The active skills of the first race, four ranks each, and the twelve passive skills, ten levels
// each, whose rows make_tables.py writes from skills.txt (the game server's prices come from it too).
// The tables fill on the first lookup that finds them empty, so a character selected before the skill
// data is set up still gets its passive bonuses.
public static partial class SkillTable
{
    public static List<ActiveSkillGroup> ActiveGroups;
    public static List<PassiveSkillLevel> PassiveLevels;

    // What the skill screen joins to a passive skill's key: the key of its description template,
    // filled with a level's values, and the key of the note it shows for the current and next level.
    public const string PassiveDescriptionSuffix = "_desc";
    public const string PassiveNoteSuffix = "_note";

    const string MissingRank = "No rank {2} of skill {1} for race {0}";
    const string MissingRace = "No active skills for race {0}";
    const string MissingPassive = "No level {1} of passive skill {0}";

    static SkillTable()
    {
        ActiveGroups = new List<ActiveSkillGroup>();
        PassiveLevels = new List<PassiveSkillLevel>();
    }

    static void FillWhenEmpty()
    {
        if (ActiveGroups.Count == 0 && PassiveLevels.Count == 0)
            Fill();
    }

    public static ActiveSkillRank GetSkillData(eRaceID race, int skillId, int rank)
    {
        FillWhenEmpty();
        ActiveSkillGroup group = ActiveGroups.Find(g => g.Race == race);
        if (group == null)
        {
            Debug.LogError(string.Format(MissingRace, race));
            return null;
        }
        ActiveSkillRank row = FindSkillData(race, skillId, rank);
        if (row == null)
            Debug.LogError(string.Format(MissingRank, race, skillId, rank));
        return row;
    }

    // The row or null, without a word: for asking whether a further rank exists.
    public static ActiveSkillRank FindSkillData(eRaceID race, int skillId, int rank)
    {
        FillWhenEmpty();
        ActiveSkillGroup group = ActiveGroups.Find(g => g.Race == race);
        return group == null ? null : group.Ranks.Find(r => r.SkillId == skillId && r.Level == rank);
    }

    public static List<PassiveSkillLevel> GetPassiveLevels()
    {
        FillWhenEmpty();
        return PassiveLevels;
    }

    public static PassiveSkillLevel FindPassiveLevel(int skillId, int level)
    {
        FillWhenEmpty();
        return PassiveLevels.Find(r => r.SkillId == skillId && r.Level == level);
    }

    public static PassiveSkillLevel GetPassiveLevel(int skillId, int level)
    {
        PassiveSkillLevel row = FindPassiveLevel(skillId, level);
        if (row == null)
            Debug.LogError(string.Format(MissingPassive, skillId, level));
        return row;
    }

    public static int FindDefaultSkillForButton(eRaceID race, int button)
    {
        FillWhenEmpty();
        foreach (ActiveSkillGroup group in ActiveGroups)
        {
            if (group.Race != race)
                continue;
            ActiveSkillRank row = group.Ranks.Find(r => r.Button == button && r.DefaultOnButton);
            if (row != null)
                return row.SkillId;
        }
        return -1;
    }

    public static void Fill()
    {
        PassiveLevels.Clear();
        ActiveGroups.Clear();

        var group = new ActiveSkillGroup { Race = eRaceID.R_Warrior };
        foreach (object[] r in ActiveRows)
        {
            int id = (int)r[0], rank = (int)r[1];
            group.Ranks.Add(new ActiveSkillRank {
                NameKey = "skill_" + id,
                DescriptionKey = "skill_" + id + "_rank" + rank,
                SkillId = id,
                Level = rank,
                RequiredLevel = (int)r[2],
                Price = (int)r[3],
                SecondPrice = (int)r[4],
                Button = (int)r[5],
                CountBonusA = (int)r[6],
                CountBonusB = (int)r[7],
                Cooldown = (float)r[8],
                ResourceCost = (int)r[9],
                DamagePercent = (int)r[10],
                StepFactor = (float)r[11],
                Reserved = 0,
                DefaultOnButton = (bool)r[12],
            });
        }
        ActiveGroups.Add(group);

        foreach (int[] skill in PassiveSkills)
        {
            int[] prices = PassivePrices[skill[2]];
            for (int level = 1; level <= 10; level++)
            {
                string key = "passive_" + skill[0];
                var row = new PassiveSkillLevel {
                    NameKey = key,
                    DescriptionKey = key,
                    SkillId = skill[0],
                    Level = level,
                    RequiredLevel = skill[1],
                    Price = level <= 5 ? prices[level - 1] : 0,
                    SecondPrice = prices[4 + level],
                };
                SetBonus(row, skill[0], skill[2 + level], level);
                PassiveLevels.Add(row);
            }
        }
    }

    static void SetBonus(PassiveSkillLevel row, int skillId, int bonus, int level)
    {
        switch (skillId)
        {
        case 1001:
            row.Bonus1001 = bonus;
            row.Bonus1001Factor = 0.5f * level;
            break;
        case 1002: row.Bonus1002 = bonus; break;
        case 1003: row.Bonus1003 = bonus; break;
        case 1004: row.Bonus1004 = bonus; break;
        case 1005: row.Bonus1005 = bonus; break;
        case 1006: row.Bonus1006 = bonus; break;
        case 1007: row.Bonus1007 = bonus; break;
        case 1008: row.Bonus1008 = bonus; break;
        case 1009: row.Bonus1009 = bonus; break;
        case 1010: row.Bonus1010 = bonus; break;
        case 1011: row.Bonus1011 = bonus; break;
        case 1012: row.Bonus1012 = bonus; break;
        }
    }
}
