using VarurIzorov;

// Turns once at start by up to maxAngles degrees either way about each of its axes.
public class RandomStartPlacement : MonoBehaviour
{
    public Vector3 maxAngles = new Vector3(0, 360, 0);

    void Start()
    {
        transform.Rotate(Random.Range(-maxAngles.x, maxAngles.x), Random.Range(-maxAngles.y, maxAngles.y),
                         Random.Range(-maxAngles.z, maxAngles.z));
    }
}
