using VarurIzorov;

// Moves its material's intensity between minValue and maxValue and back, at a speed drawn anew at
// each turn.
public class ShaderFloatPingPong : MonoBehaviour
{
    public float maxValue = 2.0f;
    public float minValue = 1.0f;
    public float minSpeed = 1;
    public float maxSpeed = 1;
    public float speed;
    public float value;
    public bool rising = true;

    void Start()
    {
        value = minValue;
        speed = Random.Range(minSpeed, maxSpeed);
    }

    void Update()
    {
        if (value > maxValue)
        {
            rising = false;
            speed = Random.Range(minSpeed, maxSpeed);
        }
        if (value < minValue)
        {
            rising = true;
            speed = Random.Range(minSpeed, maxSpeed);
        }
        value += (rising ? speed : -speed) * Time.deltaTime;
        renderer.material.SetFloat("_Intensity", value);
    }
}
