using System;
using System.Collections.Generic;
using VarurIzorov;

// Reaches named parts of a prefab one level down: none of these descends past the direct children.
public static class TransformUtil
{
    public static Transform FindChild(Transform parent, string name)
    {
        int count = parent.childCount;
        for (int i = 0; i < count; i++)
        {
            Transform child = parent.GetChild(i);
            if (string.Equals(child.name, name, StringComparison.Ordinal))
                return child;
        }
        return null;
    }

    public static Transform[] FindChildren(Transform parent, string name)
    {
        var found = new List<Transform>();
        int count = parent.childCount;
        for (int i = 0; i < count; i++)
        {
            Transform child = parent.GetChild(i);
            if (string.Equals(child.name, name, StringComparison.Ordinal))
                found.Add(child);
        }
        return found.ToArray();
    }

    public static void SetChildrenActive(Transform parent, bool active)
    {
        int count = parent.childCount;
        for (int i = 0; i < count; i++)
            parent.GetChild(i).gameObject.SetActiveRecursively(active);
    }
}
