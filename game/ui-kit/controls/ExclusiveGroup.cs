using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

// A member of an exclusive group: at most one member of a group is on.
public interface IExclusiveMember
{
    bool Value { get; set; }
    string name { get; set; }
}

// The groups of toggles, keyed by an int (by default the hash code of the members' parent
// transform), kept for the life of the program.
public class ExclusiveGroup
{
    static readonly List<ExclusiveGroup> registry = new List<ExclusiveGroup>();

    public readonly ArrayList members = new ArrayList();
    public readonly int key;

    public ExclusiveGroup(int key)
    {
        this.key = key;
        registry.Add(this);
    }

    public static ExclusiveGroup GetOrCreate(int key)
    {
        foreach (ExclusiveGroup group in registry)
            if (group.key == key)
                return group;
        return new ExclusiveGroup(key);
    }

    public static IExclusiveMember GetActive(int key)
    {
        foreach (ExclusiveGroup group in registry)
            if (group.key == key)
            {
                group.DropDeadMembers();
                foreach (object member in group.members)
                    if (((IExclusiveMember)member).Value)
                        return (IExclusiveMember)member;
                return null;
            }
        return null;
    }

    // A member's group: by default that of its parent, else the one it names.
    public static int KeyFor(Transform member, bool byParent, int key)
    {
        return byParent && member.parent != null ? member.parent.GetHashCode() : key;
    }

    public static IExclusiveMember GetActive(GameObject go) { return GetActive(go.transform.GetHashCode()); }

    // The member leaves its old group, if any, for the one of the key, where being on switches the
    // others off; the group it is now in.
    public static ExclusiveGroup Move(ExclusiveGroup from, int key, IExclusiveMember member, bool on)
    {
        Leave(from, member);
        ExclusiveGroup group = GetOrCreate(key);
        group.members.Add(member);
        if (on)
            group.SwitchOffAllBut(member);
        return group;
    }

    public static void Leave(ExclusiveGroup group, IExclusiveMember member)
    {
        if (group != null)
            group.members.Remove(member);
    }

    // A member whose object the engine destroyed is dropped, never asked.
    public void DropDeadMembers()
    {
        for (int i = members.Count - 1; i >= 0; --i)
            if (!UIManager.IsAlive(members[i]))
                members.RemoveAt(i);
    }

    // Every living member but the one switched on is switched off.
    public void SwitchOffAllBut(object keep)
    {
        DropDeadMembers();
        for (int i = 0; i < members.Count; ++i)
        {
            var member = (IExclusiveMember)members[i];
            if (!ReferenceEquals(member, keep) && UIManager.IsAlive(member))
                member.Value = false;
        }
    }
}
