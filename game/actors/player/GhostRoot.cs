using VarurIzorov;

// Holds a character's after-image models, each a skinned copy of the character's figure on bones of
// its own. Handed the character, it gives a model about to show the pose the character's bones of
// the same names hold, so that an after-image left where a step began keeps the pose it had there;
// a bone the character lacks keeps the model's own pose.
public class GhostRoot : MonoBehaviour
{
    public GameObject character;

    public void TakeCharacter(GameObject taken) { character = taken; }

    public void TakePose(GameObject ghost)
    {
        if (character == null || ghost == null)
            return;
        foreach (SkinnedMeshRenderer skinned in ghost.GetComponentsInChildren<SkinnedMeshRenderer>(true))
            foreach (Transform bone in skinned.bones)
            {
                // The search passes over this root, whose models' bones bear the character's names.
                Transform own =
                    bone != null ? SkinnedMeshRebinder.FindByName(bone.name, character.transform, transform) : null;
                if (own == null)
                    continue;
                bone.localPosition = own.localPosition;
                bone.localRotation = own.localRotation;
            }
    }
}
