using VarurIzorov;

// Attaches a skinned model (an armour piece) to a character: its skinned renderer is copied under
// a new object and bound to the character's bones of the same names.
public static class SkinnedMeshRebinder
{
    public static GameObject CloneOnto(SkinnedMeshRenderer source, Transform parent, Transform boneRoot)
    {
        if (source == null)
            return null;
        var copy = new GameObject(source.gameObject.name);
        copy.transform.parent = parent;
        var skinned = (SkinnedMeshRenderer)copy.AddComponent(typeof(SkinnedMeshRenderer));
        Transform[] sourceBones = source.bones;
        var bones = new Transform[sourceBones.Length];
        for (int i = 0; i < sourceBones.Length; i++)
            if (sourceBones[i] != null && boneRoot != null)
                bones[i] = FindByName(sourceBones[i].name, boneRoot);
        skinned.bones = bones;
        skinned.sharedMesh = source.sharedMesh;
        skinned.materials = source.materials;
        return copy;
    }

    // Depth first, pre-order, passing over the skipped branch.
    public static Transform FindByName(string name, Transform root, Transform skipped = null)
    {
        if (root == skipped)
            return null;
        if (root.name == name)
            return root;
        for (int i = 0; i < root.childCount; i++)
        {
            Transform found = FindByName(name, root.GetChild(i), skipped);
            if (found != null)
                return found;
        }
        return null;
    }
}
