using VarurIzorov;

// Spins about the world's up axis, speed degrees a second.
public class UpAxisSpinner : MonoBehaviour
{
    public Transform cachedTransform;
    public float speed;

    void Start() { cachedTransform = transform; }

    void Update() { cachedTransform.Rotate(Vector3.up * Time.deltaTime * speed, Space.World); }
}
