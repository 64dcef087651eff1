using VarurIzorov;

// The base of the one-material image effects: the configured shader, its material made on first
// use and destroyed when the effect is switched off, and the blits the effects draw with.
public class MaterialImageEffect : MonoBehaviour
{
    // Hidden, not saved with the scene and not editable.
    const HideFlags MaterialHideFlags = (HideFlags)13;
    const float DegreesToRadians = 0.017453292f;

    public Shader effectShader;
    Material material;

    protected virtual void Start()
    {
        if (!SystemInfo.supportsImageEffects)
            enabled = false;
        else if (effectShader == null || !effectShader.isSupported)
            enabled = false;
    }

    public Material EffectMaterial
    {
        get {
            // A destroyed material compares equal to null, so one destroyed by OnDisable is made again.
            if (material == null)
            {
                material = new Material(effectShader);
                material.hideFlags = MaterialHideFlags;
            }
            return material;
        }
    }

    protected virtual void OnDisable()
    {
        if (material != null)
            DestroyImmediate(material);
    }

    // Through every pass of the material, turned by angle degrees about (centreX, centreY) within the
    // radii; a source stored upside down turns the other way about the mirrored centre.
    public static void RotateBlit(Material material, RenderTexture source, RenderTexture destination, float angle,
                                  float centreX, float centreY, float radiusX, float radiusY)
    {
        if (source.texelSize.y < 0)
        {
            centreY = 1 - centreY;
            angle = -angle;
        }
        Matrix4x4 rotation = Matrix4x4.TRS(Vector3.zero, Quaternion.Euler(0, 0, angle), Vector3.one);
        material.SetMatrix("_RotationMatrix", rotation);
        material.SetVector("_CenterRadius", new Vector4(centreX, centreY, radiusX, radiusY));
        material.SetFloat("_Angle", angle * DegreesToRadians);
        Graphics.Blit(source, destination, material);
    }

    public static void CopyBlit(RenderTexture source, RenderTexture destination) { Graphics.Blit(source, destination); }

    public static void MaterialBlit(Material material, RenderTexture source, RenderTexture destination)
    {
        Graphics.Blit(source, destination, material);
    }
}
