using System.Collections.Generic;
using qirn.Game;
using VarurIzorov;

// One kind of reported event that an equipment quest counts. The tracker keeps one of each and
// fills Item and Quest while it asks.
public class ItemQuestCondition
{
    public ItemInfo Item;
    public TolvarItemDef.ItemQuestData Quest;

    public virtual bool MatchesKind(int kind) { return false; }

    public virtual bool Counts() { return false; }

    // A negative count is complete at once: both sides compare as 64-bit values.
    public virtual bool IsComplete(ItemOption option) { return (long)Quest.Count <= (long)option.QuestProgress; }
}

// A stage of play mode 3 cleared.
public class QuestConditionKind0 : ItemQuestCondition
{
    public override bool MatchesKind(int kind) { return kind == 0; }
    public override bool Counts() { return true; }
}

// A network battle won.
public class QuestConditionKind2 : ItemQuestCondition
{
    public override bool MatchesKind(int kind) { return kind == 2; }
    public override bool Counts() { return true; }
}

// A network battle fought.
public class QuestConditionKind3 : ItemQuestCondition
{
    public override bool MatchesKind(int kind) { return kind == 3; }
    public override bool Counts() { return true; }
}

// A combo length reached: the progress follows the best value reported.
public class QuestConditionKind4 : ItemQuestCondition
{
    public int ReportedValue;

    public override bool MatchesKind(int kind) { return kind == 4; }
    public override bool Counts() { return true; }

    public override bool IsComplete(ItemOption option)
    {
        option.QuestProgress = (uint)Mathf.Max((int)option.QuestProgress, ReportedValue);
        return base.IsComplete(option);
    }
}

// An action paid in the second currency.
public class QuestConditionKind5 : ItemQuestCondition
{
    public override bool MatchesKind(int kind) { return kind == 5; }
    public override bool Counts() { return true; }
}

// A monster killed; a quest with targets counts only those monster ids.
public class QuestConditionKind7 : ItemQuestCondition
{
    public int TargetId;

    public override bool MatchesKind(int kind) { return kind == 7; }

    public override bool Counts()
    {
        List<int> targets = Quest.Targets;
        return targets == null || targets.Contains(TargetId);
    }
}

// An elite monster killed.
public class QuestConditionKind8 : ItemQuestCondition
{
    public override bool MatchesKind(int kind) { return kind == 8; }
    public override bool Counts() { return true; }
}

// A boss killed.
public class QuestConditionKind9 : ItemQuestCondition
{
    public override bool MatchesKind(int kind) { return kind == 9; }
    public override bool Counts() { return true; }
}
