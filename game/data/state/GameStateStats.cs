using qirn.Game;
using VarurIzorov;
using eRaceID = TolvarRaceContext.eRaceID;
using OptionName = TolvarItemDef.ItemData.OptionName;

// An elemental effect of the equipped weapon: its level and the share of hits it applies to.
public class WeaponElementEffect
{
    public float level;
    public float ratio;

    public WeaponElementEffect(float level, float ratio)
    {
        this.level = level;
        this.ratio = ratio;
    }
}

// The current character's fighting values, derived from its level, its race's growth, its
// equipped items and their options, and its passive skills; kept precomputed because battle code
// reads them every frame.
public static partial class GameState
{
    static float criticalChance;
    static float criticalMultiplier;
    static float weaponAttackMin;
    static float weaponAttackMax;
    static float baseAttack;
    static float baseDefense;
    static float defense;
    static uint[] armorDefense;
    static float dodgeChance;
    static uint maxHealth;
    static uint maxEnergy;
    static float energyRegenBonus;
    static float energyRegenMultiplier;
    static uint expBonus;
    static float goldMultiplier;
    static float dropBonus;
    static uint[] elementResist;
    static float attackSpeed;
    static float potionBonus;
    static int gaugeReduction;
    static float gaugeTimeBonus;
    static WeaponElementEffect[] weaponElement;

    static void ClearStats()
    {
        criticalChance = criticalMultiplier = weaponAttackMin = weaponAttackMax = 0;
        baseAttack = baseDefense = defense = dodgeChance = 0;
        armorDefense = new uint[4];
        maxHealth = maxEnergy = expBonus = 0;
        energyRegenBonus = energyRegenMultiplier = goldMultiplier = dropBonus = attackSpeed = potionBonus = 0;
        elementResist = new uint[3];
        gaugeReduction = 0;
        gaugeTimeBonus = 0;
        weaponElement = new WeaponElementEffect[3];
    }

    // Armour per category and the two gauge values keep what earlier recomputations found.
    public static void RecomputeStats()
    {
        double level = GetLevel();
        double steps = (float)(level - 1);
        eRaceID race = GetCharacterKind();
        RaceGrowthData growth = growthRecord;

        criticalChance = (float)((0.05 + 0.002 * steps) * 100);
        criticalMultiplier = 2.0f;
        baseAttack = (float)(10 + growth.FactorAPerLevel * steps);
        weaponAttackMin = 0;
        weaponAttackMax = 0;
        baseDefense = (float)(1 + growth.FactorBPerLevel * steps);
        defense = baseDefense;
        dodgeChance = (float)((float)level * 0.002 * 100);
        maxHealth = (uint)LevelTable.GetMaxHealth(race, (int)level);
        maxEnergy = (uint)LevelTable.GetMaxEnergy(race, (int)level);
        energyRegenBonus = 0;
        energyRegenMultiplier = 1;
        expBonus = 0;
        goldMultiplier = 1;
        dropBonus = 0;
        for (int i = 0; i < 3; i++)
        {
            elementResist[i] = 0;
            weaponElement[i] = null;
        }
        attackSpeed = 1;
        potionBonus = 0;

        foreach (ItemInfo item in currentCharacter.Items)
            if (item.Equipped)
                ApplyEquipment(item);
        foreach (SkillInfo skill in currentCharacter.Skills)
            if (skill.SkillId > 1000)
                ApplyPassive(skill);
    }

    static void ApplyEquipment(ItemInfo item)
    {
        TolvarItemDef.ItemData data = ItemDataTable.GetItemData((TolvarItemDef.ItemType)item.ItemType);
        if (data == null)
            return;
        bool weapon = data.IsWeapon();
        if (weapon)
        {
            weaponAttackMin = item.Field9;
            weaponAttackMax = item.Field11;
            if (data.SpeedFactor > 0.01f)
                attackSpeed = data.SpeedFactor;
        }
        else if (data.IsArmor())
        {
            defense = (float)((double)defense + item.Field9);
            armorDefense[(int)data.Category - 1] = item.Field9;
        }
        foreach (ItemOption option in item.Options)
        {
            if (option.QuestPending)
                continue;
            var kind = (OptionName)option.OptionName;
            double v = System.Math.Min(option.Value, data.GetOption(kind));
            switch (kind)
            {
            case OptionName.MaxHealth: maxHealth = (uint)(maxHealth + v); break;
            case OptionName.MaxEnergy: maxEnergy = (uint)(maxEnergy + v); break;
            case OptionName.Defense: defense = (float)(defense + v); break;
            case OptionName.CriticalChance: criticalChance = (float)(criticalChance + v / 10); break;
            case OptionName.CriticalDamage: criticalMultiplier = (float)(criticalMultiplier + v / 1000); break;
            case OptionName.EnergyRegen: energyRegenBonus = (float)(energyRegenBonus + v / 100); break;
            case OptionName.Dodge: dodgeChance = (float)(dodgeChance + v / 10); break;
            case OptionName.ExpBonus: expBonus = (uint)(expBonus + v); break;
            case OptionName.GoldBonus: goldMultiplier = (float)(goldMultiplier + v / 1000); break;
            case OptionName.DropBonus: dropBonus = (float)(dropBonus + v / 1000); break;
            case OptionName.Element1:
            case OptionName.Element2:
            case OptionName.Element3: {
                int element = (int)kind - (int)OptionName.Element1;
                if (weapon)
                    weaponElement[element] = new WeaponElementEffect(1.0f, (float)((double)(option.Value % 100) / 100));
                else
                    elementResist[element] = (uint)(elementResist[element] + v);
                break;
            }
            }
        }
    }

    static void ApplyPassive(SkillInfo skill)
    {
        PassiveSkillLevel row = SkillTable.GetPassiveLevel((int)skill.SkillId, (int)skill.Level);
        if (row == null)
        {
            GameLog.LogError("No passive skill " + skill.SkillId + " at level " + skill.Level);
            return;
        }
        gaugeReduction = System.Math.Max(row.Bonus1001, gaugeReduction);
        gaugeTimeBonus = System.Math.Max(row.Bonus1001Factor, gaugeTimeBonus);
        criticalMultiplier = (float)(criticalMultiplier + row.Bonus1002 / 1000.0);
        criticalChance = (float)(criticalChance + row.Bonus1003 / 10.0);
        maxHealth = (uint)(maxHealth + row.Bonus1004);
        maxEnergy = (uint)(maxEnergy + row.Bonus1005);
        dodgeChance = (float)(dodgeChance + row.Bonus1006 / 10.0);
        energyRegenMultiplier = (float)(energyRegenMultiplier + row.Bonus1007 / 1000.0);
        double attack = 1 + row.Bonus1008 / 1000.0;
        weaponAttackMin = (float)(weaponAttackMin * attack);
        weaponAttackMax = (float)(weaponAttackMax * attack);
        double resist = 1 + row.Bonus1009 / 1000.0;
        for (int i = 0; i < 3; i++)
            elementResist[i] = (uint)(elementResist[i] * resist);
        potionBonus = (float)(potionBonus + row.Bonus1010 / 1000.0);
        goldMultiplier = (float)(goldMultiplier + row.Bonus1011 / 1000.0);
        defense = (float)(defense * (1 + row.Bonus1012 / 1000.0));
    }

    public static float GetCriticalChance() { return criticalChance; }
    public static float GetCriticalMultiplier() { return criticalMultiplier; }
    public static float GetBaseAttack() { return baseAttack; }
    public static float GetWeaponAttackMin() { return weaponAttackMin; }
    public static float GetWeaponAttackMax() { return weaponAttackMax; }
    public static float GetBaseDefense() { return baseDefense; }
    public static float GetDodgeChance() { return dodgeChance; }
    public static float GetEnergyRegenBonus() { return energyRegenBonus; }
    public static float GetEnergyRegenMultiplier() { return energyRegenMultiplier; }
    public static uint GetExpBonus() { return expBonus; }
    public static float GetGoldMultiplier() { return goldMultiplier; }
    public static float GetDropBonus() { return dropBonus; }
    public static float GetAttackSpeed() { return attackSpeed; }
    public static float GetPotionBonus() { return potionBonus; }
    public static int GetGaugeReduction() { return gaugeReduction; }
    public static float GetGaugeTimeBonus() { return gaugeTimeBonus; }
    public static float GetDefenseMultiplier() { return defenseMultiplier; }
    public static void SetDefenseMultiplier(float multiplier) { defenseMultiplier = multiplier; }
    public static uint GetArmorDefense1() { return armorDefense[0]; }
    public static uint GetArmorDefense2() { return armorDefense[1]; }
    public static uint GetArmorDefense3() { return armorDefense[2]; }
    public static uint GetArmorDefense4() { return armorDefense[3]; }
    public static uint GetElementResist1() { return elementResist[0]; }
    public static uint GetElementResist2() { return elementResist[1]; }
    public static uint GetElementResist3() { return elementResist[2]; }
    public static WeaponElementEffect GetWeaponElement1() { return weaponElement[0]; }
    public static WeaponElementEffect GetWeaponElement2() { return weaponElement[1]; }
    public static WeaponElementEffect GetWeaponElement3() { return weaponElement[2]; }
    public static float GetMaxHealth() { return maxHealth; }
    public static float GetMaxEnergy() { return maxEnergy; }

    public static float GetRandomWeaponAttack() { return Random.Range(weaponAttackMin, weaponAttackMax); }

    public static float GetAverageAttack() { return baseAttack + (weaponAttackMin + weaponAttackMax) / 2; }

    public static float GetEffectiveDefense() { return defense * defenseMultiplier; }
}
