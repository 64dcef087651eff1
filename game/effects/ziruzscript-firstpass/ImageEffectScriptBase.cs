using VarurIzorov;

// The base of the script image effects: support checks that switch an effect off where the device
// cannot run it, materials made (or reused) from configured shaders, and a one-pixel frame drawn
// through a material. Every effect answers PrepareResources with whether it can draw this frame.
public class ImageEffectScriptBase : MonoBehaviour
{
    // Render-texture formats and camera depth-texture bits as the engine numbers them.
    const int DepthFormat = 1;
    const int HalfFloatFormat = 2;
    const int DepthTextureBit = 1;
    // Not saved with the scene.
    const HideFlags MaterialHideFlags = (HideFlags)4;

    public bool hdrTexturesSupported = true;
    public bool effectSupported = true;

    public virtual void DrawEdgeStrips(RenderTexture destination, Material material)
    {
        EffectGLHelper.DrawEdgeStrips(destination, material);
    }

    public virtual void MarkUnsupported()
    {
        enabled = false;
        effectSupported = false;
    }

    public virtual bool ValidateShaderOnly(Shader shader)
    {
        Debug.Log("The shader " + shader.name + " on effect " + ToString() + " is not supported on this platform.");
        if (!shader.isSupported)
            MarkUnsupported();
        return false;
    }

    public virtual void ReportSelfDisable()
    {
        Debug.LogWarning("The image effect " + ToString() +
                         " has been disabled as it's not supported on the current platform.");
    }

    // How every effect's PrepareResources ends: whether the effect is supported, said when it is not.
    protected bool ReportSupport()
    {
        if (!effectSupported)
            ReportSelfDisable();
        return effectSupported;
    }

    public virtual bool VerifySupport(bool needsDepth, bool needsHdr)
    {
        if (!VerifySupport(needsDepth))
            return false;
        if (needsHdr && !hdrTexturesSupported)
        {
            MarkUnsupported();
            return false;
        }
        return true;
    }

    public virtual bool VerifySupport(bool needsDepth)
    {
        effectSupported = true;
        hdrTexturesSupported = SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)HalfFloatFormat);
        if (!SystemInfo.supportsImageEffects || !SystemInfo.supportsRenderTextures)
        {
            MarkUnsupported();
            return false;
        }
        if (needsDepth && !SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)DepthFormat))
        {
            MarkUnsupported();
            return false;
        }
        if (needsDepth)
            camera.depthTextureMode |= (DepthTextureMode)DepthTextureBit;
        return true;
    }

    public virtual void Start() { PrepareResources(); }

    public virtual bool PrepareResources()
    {
        Debug.LogWarning("PrepareResources of " + ToString() + " should be overridden by the effect.");
        return effectSupported;
    }

    public virtual bool VerifySupport() { return VerifySupport(false); }

    public virtual void OnEnable() { effectSupported = true; }

    // A material of the shader, the given one when it already is; null where the shader is missing
    // or unsupported, which leaves the effect enabled.
    public virtual Material ObtainMaterial(Shader shader, Material material)
    {
        if (shader == null)
        {
            Debug.Log("Missing shader in " + ToString());
            return null;
        }
        if (material != null && material.shader == shader && shader.isSupported)
            return material;
        if (!shader.isSupported)
            return null;
        return NewMaterial(shader);
    }

    // The same, but a missing or unsupported shader switches the effect off, logging an error unless
    // the device's own check switched it off first.
    public virtual Material ValidateAndObtainMaterial(Shader shader, Material material)
    {
        if (shader == null)
        {
            Debug.Log("Missing shader in " + ToString());
            enabled = false;
            return null;
        }
        if (shader.isSupported && material != null && material.shader == shader)
            return material;
        // A device that runs no image effects already switched the effect off: its shaders are moot.
        if (!shader.isSupported && !effectSupported)
            return null;
        if (!shader.isSupported)
        {
            MarkUnsupported();
            Debug.LogError("The shader " + shader.name + " on effect " + ToString() +
                           " is not supported on this platform!");
            return null;
        }
        return NewMaterial(shader);
    }

    static Material NewMaterial(Shader shader)
    {
        var material = new Material(shader);
        material.hideFlags = MaterialHideFlags;
        // A material the engine could not make compares equal to null: hand back a real null.
        return material != null ? material : null;
    }
}
