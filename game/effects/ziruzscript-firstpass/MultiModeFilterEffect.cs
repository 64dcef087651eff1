using VarurIzorov;

// One of seven screen filters, chosen by mode, each through its own (shader, material) pair:
// mode 0 uses F, 1 G (with its three parameters), 2 D (with the frame's anisotropy raised while it
// draws), 3 E, 4 C (at a level and scale, by one of two passes), 5 A and 6 B (two passes through a
// temporary). A mode without its material copies the frame.
public class MultiModeFilterEffect : ImageEffectScriptBase
{
    public Shader shaderA;
    Material materialA;
    public Shader shaderB;
    Material materialB;
    public Shader shaderC;
    Material materialC;
    public Shader shaderD;
    Material materialD;
    public Shader shaderE;
    Material materialE;
    public Shader shaderF;
    Material materialF;
    public Shader shaderG;
    Material materialG;
    public int mode = 1;
    public bool secondLinePass;
    public float level = 0.2f;
    public float scale = 18.0f;
    public float vignetteFloor = 0.05f;
    public float vignetteStart = 0.2f;
    public float vignetteStrength = 4.0f;
    public bool secondTemporaryPass;

    public override bool PrepareResources()
    {
        VerifySupport(false);
        materialD = ObtainMaterial(shaderD, materialD);
        materialE = ObtainMaterial(shaderE, materialE);
        materialF = ObtainMaterial(shaderF, materialF);
        materialG = ObtainMaterial(shaderG, materialG);
        materialC = ObtainMaterial(shaderC, materialC);
        materialA = ObtainMaterial(shaderA, materialA);
        materialB = ObtainMaterial(shaderB, materialB);
        if (shaderA == null || !shaderA.isSupported)
        {
            MarkUnsupported();
            ReportSelfDisable();
        }
        return effectSupported;
    }

    public Material CurrentMaterial()
    {
        switch (mode)
        {
        case 0: return materialF;
        case 1: return materialG;
        case 2: return materialD;
        case 3: return materialE;
        case 4: return materialC;
        case 5: return materialA;
        case 6: return materialB;
        default: return null;
        }
    }

    void OnDisable()
    {
        foreach (Material material in new[] { materialA, materialB, materialC, materialD, materialE, materialF,
                                              materialG })
            if (material != null)
                Destroy(material);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        Material material = PrepareResources() ? CurrentMaterial() : null;
        if (material == null)
        {
            Graphics.Blit(source, destination);
            return;
        }
        switch (mode)
        {
        case 1:
            material.SetFloat("_VignetteFloor", vignetteFloor);
            material.SetFloat("_VignetteStart", vignetteStart);
            material.SetFloat("_VignetteStrength", vignetteStrength);
            Graphics.Blit(source, destination, material);
            break;
        case 2:
            source.anisoLevel = 4;
            Graphics.Blit(source, destination, material);
            source.anisoLevel = 0;
            break;
        case 4:
            source.anisoLevel = 0;
            material.SetFloat("_LineLevel", level);
            material.SetFloat("_LineScale", scale);
            Graphics.Blit(source, destination, material, secondLinePass ? 1 : 0);
            break;
        case 6:
            source.anisoLevel = 0;
            RenderTexture temporary = RenderTexture.GetTemporary(source.width, source.height, 0);
            Graphics.Blit(source, temporary, material, 0);
            Graphics.Blit(temporary, destination, material, secondTemporaryPass ? 2 : 1);
            RenderTexture.ReleaseTemporary(temporary);
            break;
        default: Graphics.Blit(source, destination, material); break;
        }
    }
}
