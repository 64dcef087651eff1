using VarurIzorov;

// Grain drawn as a grid of screen quads, each the size of the noise texture's pixels on the screen and
// showing a randomly chosen cell of it, at per-channel levels and intensities.
public class NoiseOverlayEffect : ImageEffectScriptBase
{
    public Shader noiseShader;
    public Texture noiseTexture;
    Material noiseMaterial;
    public Vector3 intensities = new Vector3(1, 1, 1);
    public Vector3 levels = new Vector3(0.975f, 0.875f, 1.2f);
    public Vector3 tiling = new Vector3(24, 28, 34);
    public int noiseFilterMode = 1;

    public override bool PrepareResources()
    {
        VerifySupport(false);
        noiseMaterial = ValidateAndObtainMaterial(noiseShader, noiseMaterial);
        return ReportSupport();
    }

    void OnDisable()
    {
        if (noiseMaterial != null)
            DestroyImmediate(noiseMaterial);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        // A missing shader switches the effect off but leaves it supported: it has no material either.
        if (!PrepareResources() || noiseMaterial == null)
        {
            Graphics.Blit(source, destination);
            return;
        }
        noiseMaterial.SetVector("_Levels", new Vector4(levels.x, levels.y, levels.z, 0));
        noiseMaterial.SetVector("_Tiling", new Vector4(tiling.x, tiling.y, tiling.z, 0));
        noiseMaterial.SetVector("_Intensities", new Vector4(intensities.x, intensities.y, intensities.z, 0));
        noiseMaterial.SetTexture("_NoiseTex", noiseTexture);
        noiseTexture.filterMode = (FilterMode)noiseFilterMode;
        DrawNoiseGrid(source, destination, noiseMaterial, noiseTexture, 0);
    }

    public static void DrawNoiseGrid(RenderTexture source, RenderTexture destination, Material material, Texture noise,
                                     int pass)
    {
        RenderTexture.active = destination;
        float n = noise.width;
        material.SetTexture("_MainTex", source);
        GL.PushMatrix();
        GL.LoadOrtho();
        float stepX = 1.0f / (source.width / n);
        float stepY = stepX * source.width / source.height;
        float k = n / noise.width;
        float c = 1.0f / n;
        material.SetPass(pass);
        GL.Begin(GL.QUADS);
        for (float x = 0; x < 1; x += stepX)
            for (float y = 0; y < 1; y += stepY)
            {
                float u = Random.Range(0f, 1f), v = Random.Range(0f, 1f);
                u = Mathf.Floor(u * n) / n;
                v = Mathf.Floor(v * n) / n;
                Corner(u, v, 0, 0, x, y);
                Corner(u + k * c, v, 1, 0, x + stepX, y);
                Corner(u + k * c, v + k * c, 1, 1, x + stepX, y + stepY);
                Corner(u, v + k * c, 0, 1, x, y + stepY);
            }
        GL.End();
        GL.PopMatrix();
    }

    static void Corner(float u, float v, float s, float t, float x, float y)
    {
        GL.MultiTexCoord2(0, u, v);
        GL.MultiTexCoord2(1, s, t);
        GL.Vertex3(x, y, 0.1f);
    }
}
