using VarurIzorov;

// An outline where the depth jumps: thin edges (mode 0) or thick ones (any other mode) drawn black
// over the frame, or, by the edges-only amount, over a plain background colour.
public class FilteredBlitEffect : ImageEffectScriptBase
{
    public Shader edgeShader;
    Material edgeMaterial;
    public int mode;
    public float depthSensitivity = 1.0f;
    public float normalsSensitivity = 1.0f;
    public float edgesOnly;
    public Color background = Color.white;

    public override bool PrepareResources()
    {
        VerifySupport(true);
        edgeMaterial = ValidateAndObtainMaterial(edgeShader, edgeMaterial);
        return ReportSupport();
    }

    void OnDisable()
    {
        if (edgeMaterial != null)
            DestroyImmediate(edgeMaterial);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources() || edgeMaterial == null)
        {
            Graphics.Blit(source, destination);
            return;
        }
        source.filterMode = FilterMode.Point;
        edgeMaterial.SetVector("_Sensitivity",
                               new Vector4(depthSensitivity, normalsSensitivity, 1.0f, normalsSensitivity));
        edgeMaterial.SetFloat("_EdgesOnly", edgesOnly);
        edgeMaterial.SetVector("_BgColor", background);
        Graphics.Blit(source, destination, edgeMaterial, mode != 0 ? 1 : 0);
    }
}
