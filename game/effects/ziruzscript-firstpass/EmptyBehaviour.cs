using VarurIzorov;

// A behaviour that marks an effect prefab's object and does nothing.
public class EmptyBehaviour : MonoBehaviour
{
}
