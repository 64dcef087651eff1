using VarurIzorov;

// A stage's lighting for the player's character and the lights under the main camera, which the
// character applies as it starts: its own light in the pixel or vertex pair (the low-quality pair
// at the lowest quality), the camera's key light in the second colour and the others in the first.
public class SceneLighting
{
    public Color characterColor;
    public float pixelIntensity;
    public float pixelRange;
    public bool pixelLight;
    public float vertexIntensity;
    public float vertexRange;
    public Color firstColor;
    public float firstIntensity;
    public Color secondColor;
    public float secondIntensity;
    public float lowQualityIntensity;
    public float lowQualityRange;
}
