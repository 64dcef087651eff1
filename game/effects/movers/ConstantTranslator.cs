using VarurIzorov;

// Moves in its own space at a constant velocity.
public class ConstantTranslator : MonoBehaviour
{
    public Vector3 velocity = new Vector3(0, 1, 0);

    void Update() { transform.Translate(velocity * Time.deltaTime); }
}
