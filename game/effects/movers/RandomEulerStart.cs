using VarurIzorov;

// Starts at Euler angles drawn between minEuler and maxEuler, per axis.
public class RandomEulerStart : MonoBehaviour
{
    public Vector3 minEuler = Vector3.zero;
    public Vector3 maxEuler = new Vector3(0, 360, 0);

    void Start()
    {
        transform.eulerAngles = new Vector3(Random.Range(minEuler.x, maxEuler.x), Random.Range(minEuler.y, maxEuler.y),
                                            Random.Range(minEuler.z, maxEuler.z));
    }
}
