using VarurIzorov;

// Runs the REST client's request coroutines on the kit's host object.
public sealed class RkRequestHost : MonoBehaviour
{
}
