using VarurIzorov;

// Holds a character's after-image models. Handed the character, it binds the skinned renderers of
// its models to the character's bones of the same names, so that an after-image left where a
// combo began takes the pose the character's clip gives; a bone the character lacks stays the
// model's own.
public class GhostRoot : MonoBehaviour
{
    public GameObject character;

    public void TakeCharacter(GameObject taken)
    {
        character = taken;
        if (taken == null)
            return;
        foreach (SkinnedMeshRenderer skinned in GetComponentsInChildren<SkinnedMeshRenderer>())
        {
            Transform[] bones = skinned.bones;
            for (int i = 0; i < bones.Length; i++)
            {
                Transform own = bones[i] != null ? SkinnedMeshRebinder.FindByName(bones[i].name, taken.transform, transform) : null;
                if (own != null)
                    bones[i] = own;
            }
            skinned.bones = bones;
        }
    }
}
