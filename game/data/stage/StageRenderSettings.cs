using VarurIzorov;

// A stage's fog and ambient light, written into the render settings when the scene starts; the
// battle set-up turns the fog on. The further values are the stage's lighting, which the player's
// character applies.
public class StageRenderSettings : MonoBehaviour
{
    public Color fogColor = Rgb(129, 43, 43);
    public float fogStart = 20.0f;
    public float fogEnd = 80.0f;
    public Color ambientLight = Rgb(36, 6, 6);
    public float value5 = 6.08f;
    public Color colour6 = Rgb(255, 228, 237);
    public float value7 = 10.0f;
    public int value8;
    public float value9 = 6.08f;
    public float value10 = 10.0f;
    public float value11 = 1.09f;
    public Color colour12 = Rgb(255, 211, 216);
    public float value13 = 1.6f;
    public Color colour14 = Rgb(255, 211, 233);
    public float value15 = 1.0f;
    public float value16 = 20.0f;

    static Color Rgb(int r, int g, int b) { return new Color(r / 255f, g / 255f, b / 255f, 1f); }

    SceneLighting given;

    void Awake()
    {
        given = Lighting;
        PlayerScene.Lighting = given;
    }

    void OnDestroy()
    {
        if (ReferenceEquals(PlayerScene.Lighting, given))
            PlayerScene.Lighting = null;
    }

    public SceneLighting Lighting
    {
        get {
            return new SceneLighting {
                pixelIntensity = value5,  characterColor = colour6,      pixelRange = value7,
                pixelLight = value8 != 0, vertexIntensity = value9,      vertexRange = value10,
                firstIntensity = value11, firstColor = colour12,         secondIntensity = value13,
                secondColor = colour14,   lowQualityIntensity = value15, lowQualityRange = value16,
            };
        }
    }

    void Start()
    {
        RenderSettings.fogColor = fogColor;
        RenderSettings.fogStartDistance = fogStart;
        RenderSettings.fogEndDistance = fogEnd;
        RenderSettings.ambientLight = ambientLight;
        // Fetched here so that a scene without one has it made before the waves read it.
        if (QualityManager.Instance == null)
            GameLog.LogWarning("No quality manager for the stage");
    }
}
