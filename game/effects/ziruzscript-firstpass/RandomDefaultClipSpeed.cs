using VarurIzorov;

// Plays its animation's default clip at a random speed.
public class RandomDefaultClipSpeed : MonoBehaviour
{
    public float minSpeed = 0.7f;
    public float maxSpeed = 1.5f;

    void Start() { animation[animation.clip.name].speed = Random.Range(minSpeed, maxSpeed); }
}
