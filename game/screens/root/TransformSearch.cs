using VarurIzorov;

public static class TransformSearch
{
    // Depth first through the children, nearer ones first along each branch; none when no child
    // has the name.
    public static Transform FindChild(Transform parent, string name)
    {
        for (int i = 0; i < parent.childCount; ++i)
        {
            Transform child = parent.GetChild(i);
            if (child.name == name)
                return child;
            Transform below = FindChild(child, name);
            if (below != null)
                return below;
        }
        return null;
    }
}
