using VarurIzorov;

// Holds three values on an effect prefab for whoever sets them up; it does nothing itself.
public class EmptyEffectBehaviour : MonoBehaviour
{
    public Transform anchor;
    public float strength;
    public Color tint = Color.white;
}
