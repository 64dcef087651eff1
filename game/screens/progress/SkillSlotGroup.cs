using System;
using qirn.Game;
using VarurIzorov;

// One skill slot of the slot panel: the learned alternatives that may fill it and the slot's
// icon, whose user data holds the equipped option.
[Serializable]
public class SkillSlotGroup
{
    public SkillSlotOption[] options = new SkillSlotOption[0];
    public UIButton slotIcon;
    public int slotNumber;
}

// An option of a slot: its button and skill (-1 for none), with the records looked up at start.
[Serializable]
public class SkillSlotOption
{
    public UIButton button;
    public int skillId = -1;
    [NonSerialized]
    public ActionData definition;
    [NonSerialized]
    public SkillInfo learned;
    [NonSerialized]
    public ActiveSkillRank row;
    [NonSerialized]
    public SkillSlotGroup group;

    public void Reset(SkillSlotGroup owner)
    {
        if (button != null)
            button.Text = "";
        definition = null;
        learned = null;
        row = null;
        group = owner;
    }
}
