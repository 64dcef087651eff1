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
// each. The tables fill on the first lookup that finds them empty, so a character selected before
// the skill data is set up still gets its passive bonuses.
public static class SkillTable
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

    // Skill id, rank, required level, prices, button, count bonuses, cooldown, resource cost,
    // damage percent, step factor, on its button when first learned.
    static readonly object[][] ActiveRows = {
        new object[] { 0, 1, 1, 0, 0, 1, 0, 0, 0f, 0, 100, 1f, true },
        new object[] { 0, 2, 7, 200, 1, 1, 0, 0, 0f, 0, 100, 1.05f, false },
        new object[] { 0, 3, 15, 700, 5, 1, 0, 0, 0f, 0, 120, 1.05f, false },
        new object[] { 0, 4, 22, 1600, 10, 1, 0, 0, 0f, 0, 140, 1.05f, false },
        new object[] { 1, 1, 2, 0, 1, 2, 1, 2, 5f, 5, 100, 1f, true },
        new object[] { 1, 2, 9, 400, 2, 2, 2, 3, 5f, 10, 130, 1f, false },
        new object[] { 1, 3, 17, 900, 10, 2, 2, 3, 3f, 8, 130, 1f, false },
        new object[] { 1, 4, 28, 1800, 20, 2, 3, 4, 3f, 15, 150, 1f, false },
        new object[] { 2, 1, 4, 0, 3, 3, 0, 1, 15f, 18, 100, 1f, true },
        new object[] { 2, 2, 11, 600, 4, 3, 1, 1, 15f, 20, 120, 1f, false },
        new object[] { 2, 3, 19, 1200, 12, 3, 1, 1, 10f, 15, 120, 1f, false },
        new object[] { 2, 4, 30, 2000, 25, 3, 1, 1, 8f, 30, 170, 1f, false },
        new object[] { 3, 1, 6, 0, 10, 4, 0, 0, 30f, 25, 283, 1.1f, true },
        new object[] { 3, 2, 13, 800, 15, 4, 0, 0, 27f, 20, 283, 1.1f, false },
        new object[] { 3, 3, 24, 1600, 20, 4, 0, 0, 27f, 30, 320, 1.1f, false },
        new object[] { 3, 4, 34, 2300, 25, 4, 0, 0, 22f, 25, 320, 1.1f, false },
        new object[] { 4, 1, 10, 800, 5, 3, 0, 0, 15f, 15, 70, 1.1f, false },
        new object[] { 4, 2, 18, 1300, 6, 3, 0, 0, 13f, 25, 80, 1.1f, false },
        new object[] { 4, 3, 28, 2000, 14, 3, 0, 0, 11f, 35, 90, 1.1f, false },
        new object[] { 4, 4, 37, 2800, 27, 3, 0, 0, 9f, 30, 100, 1.1f, false },
        new object[] { 5, 1, 20, 2000, 15, 4, 0, 0, 30f, 40, 291, 1.1f, false },
        new object[] { 5, 2, 26, 2800, 20, 4, 0, 0, 27f, 35, 291, 1.1f, false },
        new object[] { 5, 3, 32, 3600, 25, 4, 0, 0, 27f, 45, 327, 1.1f, false },
        new object[] { 5, 4, 40, 4400, 30, 4, 0, 0, 21f, 40, 327, 1.1f, false },
    };

    // The price tiers of the passive skills: first-currency prices of levels 1 to 5, then the
    // second-currency prices of levels 1 to 10.
    static readonly int[][] PassivePrices = {
        new[] { 100, 200, 400, 600, 1100, 1, 3, 4, 6, 11, 5, 6, 7, 8, 9 },
        new[] { 200, 300, 500, 700, 1200, 2, 3, 5, 7, 12, 6, 7, 8, 9, 10 },
        new[] { 600, 700, 900, 1100, 1600, 6, 7, 9, 11, 16, 8, 9, 10, 11, 12 },
        new[] { 1500, 1800, 2000, 2400, 2800, 15, 18, 20, 24, 28, 9, 10, 11, 12, 13 },
        new[] { 1500, 1600, 1800, 2000, 2500, 15, 18, 20, 24, 28, 9, 10, 11, 12, 13 },
    };

    // Skill id, required level, price tier, bonus of levels 1 to 10; in the order they are added.
    static readonly int[][] PassiveSkills = {
        new[] { 1008, 2, 0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200 },
        new[] { 1002, 10, 1, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200 },
        new[] { 1003, 20, 2, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100 },
        new[] { 1001, 30, 3, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20 },
        new[] { 1004, 2, 0, 30, 60, 90, 120, 150, 200, 250, 310, 390, 500 },
        new[] { 1012, 10, 1, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200 },
        new[] { 1009, 20, 2, 20, 40, 60, 80, 100, 120, 150, 200, 250, 300 },
        new[] { 1006, 30, 4, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100 },
        new[] { 1011, 2, 0, 30, 60, 90, 120, 150, 200, 250, 300, 350, 400 },
        new[] { 1005, 10, 1, 5, 10, 15, 20, 25, 30, 40, 50, 70, 100 },
        new[] { 1010, 20, 2, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500 },
        new[] { 1007, 30, 4, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500 },
    };

    public static void Fill()
    {
        PassiveLevels.Clear();
        ActiveGroups.Clear();

        var group = new ActiveSkillGroup { Race = eRaceID.R_Warrior };
        foreach (object[] r in ActiveRows)
        {
            int id = (int)r[0], rank = (int)r[1];
            group.Ranks.Add(new ActiveSkillRank
            {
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
                var row = new PassiveSkillLevel
                {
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
        case 1001: row.Bonus1001 = bonus; row.Bonus1001Factor = 0.5f * level; break;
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
