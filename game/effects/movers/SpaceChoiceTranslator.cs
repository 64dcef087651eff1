using VarurIzorov;

// Moves at a constant velocity in its own space or in the world's.
public class SpaceChoiceTranslator : MonoBehaviour
{
    public Vector3 velocity = new Vector3(0, 1, 0);
    public bool ownSpace = true;

    void Update() { transform.Translate(velocity * Time.deltaTime, ownSpace ? Space.Self : Space.World); }
}
