using VarurIzorov;

// Lowers its material's cutoff from startValue at rate times startValue a second, without end.
public class ShaderFloatRamp : MonoBehaviour
{
    public float startValue = 2.0f;
    public float rate = 3.0f;
    public float accumulated;
    public float value;

    void Update()
    {
        accumulated += Time.deltaTime * rate * startValue;
        value = startValue - accumulated;
        renderer.material.SetFloat("_Cutoff", value);
    }
}
