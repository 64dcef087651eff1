using VarurIzorov;

// Film grain and scratches over the frame: two tiling textures at new random offsets every frame,
// at random strengths within their ranges, the scratches jumping elsewhere at their rate.
public class RandomNoiseEffect : MonoBehaviour
{
    // Hidden, not saved with the scene and not editable.
    const HideFlags MaterialHideFlags = (HideFlags)13;

    public Texture grainTexture;
    public Texture scratchTexture;
    public Shader monochromeShader;
    public Shader colourShader;
    Material monochromeMaterial;
    Material colourMaterial;
    public bool monochrome = true;
    public bool colourFallback;
    public float grainIntensityMin = 0.1f;
    public float grainIntensityMax = 0.2f;
    public float grainSize = 2.0f;
    public float scratchIntensityMin = 0.05f;
    public float scratchIntensityMax = 0.25f;
    public float scratchRate = 10.0f;
    public float scratchJitter = 0.01f;
    public float scratchTimeLeft;
    public float scratchX;
    public float scratchY;

    void Start()
    {
        if (!SystemInfo.supportsImageEffects)
        {
            enabled = false;
            return;
        }
        if (monochromeShader == null || colourShader == null)
        {
            Debug.Log("The noise effect is missing a shader and is switched off.");
            enabled = false;
            return;
        }
        if (!monochromeShader.isSupported)
            enabled = false;
        else if (!colourShader.isSupported)
            colourFallback = true;
    }

    public Material ActiveMaterial()
    {
        if (monochromeMaterial == null)
        {
            monochromeMaterial = new Material(monochromeShader);
            monochromeMaterial.hideFlags = MaterialHideFlags;
        }
        if (colourMaterial == null && !colourFallback)
        {
            colourMaterial = new Material(colourShader);
            colourMaterial.hideFlags = MaterialHideFlags;
        }
        return colourFallback || monochrome ? monochromeMaterial : colourMaterial;
    }

    public void SanitizeParameters()
    {
        grainIntensityMin = Mathf.Clamp(grainIntensityMin, 0, 5);
        grainIntensityMax = Mathf.Clamp(grainIntensityMax, 0, 5);
        grainSize = Mathf.Clamp(grainSize, 0.1f, 50);
        scratchIntensityMin = Mathf.Clamp(scratchIntensityMin, 0, 5);
        scratchIntensityMax = Mathf.Clamp(scratchIntensityMax, 0, 5);
        scratchRate = Mathf.Clamp(scratchRate, 1, 30);
        scratchJitter = Mathf.Clamp(scratchJitter, 0, 1);
    }

    void OnDisable()
    {
        if (monochromeMaterial != null)
            DestroyImmediate(monochromeMaterial);
        if (colourMaterial != null)
            DestroyImmediate(colourMaterial);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        SanitizeParameters();
        if (scratchTimeLeft <= 0)
        {
            scratchTimeLeft = Random.value * 2 / scratchRate;
            scratchX = Random.value;
            scratchY = Random.value;
        }
        scratchTimeLeft -= Time.deltaTime;
        Material m = ActiveMaterial();
        m.SetTexture("_GrainTex", grainTexture);
        m.SetTexture("_ScratchTex", scratchTexture);
        float g = 1 / grainSize;
        float grainX = Random.value, grainY = Random.value;
        m.SetVector("_GrainOffsetScale", new Vector4(grainX, grainY, (float)Screen.width / grainTexture.width * g,
                                                     (float)Screen.height / grainTexture.height * g));
        m.SetVector("_ScratchOffsetScale",
                    new Vector4(scratchX + Random.value * scratchJitter, scratchY + Random.value * scratchJitter,
                                (float)Screen.width / scratchTexture.width,
                                (float)Screen.height / scratchTexture.height));
        m.SetVector("_Intensity", new Vector4(Random.Range(grainIntensityMin, grainIntensityMax),
                                              Random.Range(scratchIntensityMin, scratchIntensityMax), 0, 0));
        Graphics.Blit(source, destination, m);
    }
}
