using System.Collections.Generic;
using eRaceID = TolvarRaceContext.eRaceID;

// A race's growth: health and energy maxima by level, and the per-level steps of the two derived
// values the game state keeps (10 and 1 at level 1).
public class RaceGrowthData
{
    public eRaceID Race;
    public int BaseHealth;
    public int BaseEnergy;
    public int HealthPerLevel;
    public int EnergyPerLevel;
    public float FactorAPerLevel;
    public float FactorBPerLevel;
    public float FactorC;
    public float FactorD;
    public int ExtraA;
    public int ExtraB;
    public int EnergyCap;
}

// The experience ladder of levels 1 to 40 and the races' growth records.
public static class LevelTable
{
    const int MaxLevel = 40;
    const uint LastExpOfLevel40 = 3068799;

    // The first experience of levels 2 to 40.
    static readonly uint[] Thresholds = {
        1300,    6712,    14704,   25546,   39322,   56242,   76402,   99944,   127072,  157852,
        192292,  230596,  272836,  318928,  369184,  423484,  481984,  544678,  611542,  682882,
        758482,  838462,  922942,  1011844, 1105276, 1203346, 1305946, 1413172, 1525120, 1641652,
        1762852, 1888804, 2019592, 2155042, 2295226, 2440216, 2590048, 2744902, 2904454,
    };

    static readonly Dictionary<eRaceID, RaceGrowthData> growth = new Dictionary<eRaceID, RaceGrowthData>();

    public static int GetLevelForExp(uint exp)
    {
        for (int i = 0; i < Thresholds.Length; i++)
            if (exp < Thresholds[i])
                return i + 1;
        return MaxLevel;
    }

    public static int GetMaxLevel() { return MaxLevel; }

    public static bool GetExpRange(int level, ref uint first, ref uint last)
    {
        if (level < 1 || level > MaxLevel)
            return false;
        first = level == 1 ? 0 : Thresholds[level - 2];
        last = level == MaxLevel ? LastExpOfLevel40 : Thresholds[level - 1] - 1;
        return true;
    }

    public static RaceGrowthData GetRaceGrowth(eRaceID race)
    {
        RaceGrowthData record;
        if (growth.TryGetValue(race, out record))
            return record;
        record = new RaceGrowthData { Race = race };
        switch (race)
        {
        case eRaceID.R_Warrior: Fill(record, 350, 30, 40, 10, 1.0f, 1.01f); break;
        case eRaceID.R_Ranger: Fill(record, 200, 50, 5, 15, 1.0f, 1.0f); break;
        case eRaceID.R_Mage: Fill(record, 200, 50, 5, 15, 1.0f, 0.99f); break;
        }
        growth.Add(race, record);
        return record;
    }

    public static int GetMaxHealth(eRaceID race, int level)
    {
        RaceGrowthData g = GetRaceGrowth(race);
        return unchecked(g.BaseHealth + (level - 1) * g.HealthPerLevel);
    }

    public static int GetMaxEnergy(eRaceID race, int level)
    {
        RaceGrowthData g = GetRaceGrowth(race);
        return System.Math.Min(unchecked(g.BaseEnergy + (level - 1) * g.EnergyPerLevel), g.EnergyCap);
    }

    static void Fill(RaceGrowthData record, int health, int energy, int healthPerLevel, int energyPerLevel,
                     float factorA, float factorB)
    {
        record.BaseHealth = health;
        record.BaseEnergy = energy;
        record.HealthPerLevel = healthPerLevel;
        record.EnergyPerLevel = energyPerLevel;
        record.FactorAPerLevel = factorA;
        record.FactorBPerLevel = factorB;
        record.FactorC = 1.0f;
        record.FactorD = 1.0f;
        record.EnergyCap = 200;
    }
}
