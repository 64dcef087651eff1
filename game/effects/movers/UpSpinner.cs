using VarurIzorov;

// Spins its object about its up axis, degreesPerSecond of it each second.
public class UpSpinner : MonoBehaviour
{
    public float degreesPerSecond = 30;

    void Update() { transform.Rotate(Vector3.up * Time.deltaTime * degreesPerSecond); }
}
