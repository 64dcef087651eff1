using VarurIzorov;

// Starts at a uniform scale drawn between minScale and maxScale.
public class RandomStartScale : MonoBehaviour
{
    public float minScale = 1;
    public float maxScale = 2;

    void Start()
    {
        float s = Random.Range(minScale, maxScale);
        transform.localScale = new Vector3(s, s, s);
    }
}
