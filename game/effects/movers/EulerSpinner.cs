using VarurIzorov;

// Spins by eulerSpeed degrees a second about its own axes.
public class EulerSpinner : MonoBehaviour
{
    public Vector3 eulerSpeed = new Vector3(90, 0, 0);

    void Update() { transform.Rotate(eulerSpeed * Time.deltaTime); }
}
