using VarurIzorov;

// Ambient occlusion: each pixel darkened by the nearby surfaces in front of the points around it,
// found in the camera's depth-and-normals texture at a reduced size, blurred both ways and laid over
// the frame.
public class CameraDepthImageEffect : MonoBehaviour
{
    const float DegreesToRadians = 0.017453292f;
    const int DepthFormat = 1;
    const int DepthNormalsBit = 2;
    const int PassCount = 5;
    const int BlurPass = 3;
    const int CompositePass = 4;
    const HideFlags MaterialHideFlags = (HideFlags)13;
    const string OcclusionProperty = "_SSAO";
    const string BlurOffsetProperty = "_TexelOffsetScale";

    public Shader occlusionShader;
    Material occlusionMaterial;
    public Texture randomTexture;
    public float radius = 0.4f;
    public int sampleQuality = 1;
    public float intensity = 1.5f;
    public int blurStrength = 2;
    public int downsampling = 2;
    public float attenuation = 1.0f;
    public float minDepth = 0.01f;
    public bool isSupportedHere;

    public static Material CreateMaterial(Shader shader)
    {
        if (shader == null)
            return null;
        var material = new Material(shader);
        material.hideFlags = MaterialHideFlags;
        return material;
    }

    public static void DestroyMaterial(Material material)
    {
        if (material != null)
            DestroyImmediate(material);
    }

    void OnEnable() { camera.depthTextureMode |= (DepthTextureMode)DepthNormalsBit; }

    void OnDisable() { DestroyMaterial(occlusionMaterial); }

    void Start()
    {
        if (!SystemInfo.supportsImageEffects ||
            !SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)DepthFormat))
        {
            isSupportedHere = false;
            enabled = false;
            return;
        }
        EnsureEffectMaterial();
        isSupportedHere = occlusionMaterial != null && occlusionMaterial.passCount == PassCount;
        if (!isSupportedHere)
            enabled = false;
    }

    void EnsureEffectMaterial()
    {
        if (occlusionMaterial == null && occlusionShader != null && occlusionShader.isSupported)
        {
            occlusionMaterial = CreateMaterial(occlusionShader);
            occlusionMaterial.SetTexture("_RandomTexture", randomTexture);
        }
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        // The frame goes on unchanged from an effect that cannot draw it.
        if (!isSupportedHere || !occlusionShader.isSupported)
        {
            enabled = false;
            Graphics.Blit(source, destination);
            return;
        }
        EnsureEffectMaterial();
        downsampling = Mathf.Clamp(downsampling, 1, 6);
        radius = Mathf.Clamp(radius, 0.05f, 1.0f);
        minDepth = Mathf.Clamp(minDepth, 0.00001f, 0.5f);
        intensity = Mathf.Clamp(intensity, 0.5f, 4.0f);
        attenuation = Mathf.Clamp(attenuation, 0.2f, 2.0f);
        blurStrength = Mathf.Clamp(blurStrength, 0, 4);
        RenderTexture occlusion = Reduced(source.width / downsampling, source.height / downsampling);
        float farY = Mathf.Tan(camera.fieldOfView * DegreesToRadians * 0.5f) * camera.farClipPlane;
        occlusionMaterial.SetVector("_FarCorner", new Vector4(farY * camera.aspect, farY, camera.farClipPlane, 0));
        int noiseWidth = randomTexture != null ? randomTexture.width : 1;
        int noiseHeight = randomTexture != null ? randomTexture.height : 1;
        occlusionMaterial.SetVector("_NoiseScale", new Vector4((float)occlusion.width / noiseWidth,
                                                               (float)occlusion.height / noiseHeight, 0, 0));
        occlusionMaterial.SetVector("_Params", new Vector4(radius, minDepth, 1.0f / attenuation, intensity));
        Graphics.Blit(blurStrength > 0 ? null : source, occlusion, occlusionMaterial, sampleQuality);
        if (blurStrength > 0)
        {
            RenderTexture across = Reduced(source.width, source.height);
            occlusionMaterial.SetVector(BlurOffsetProperty, new Vector4((float)blurStrength / source.width, 0, 0, 0));
            occlusionMaterial.SetTexture(OcclusionProperty, occlusion);
            Graphics.Blit(null, across, occlusionMaterial, BlurPass);
            RenderTexture.ReleaseTemporary(occlusion);
            RenderTexture up = Reduced(source.width, source.height);
            occlusionMaterial.SetVector(BlurOffsetProperty, new Vector4(0, (float)blurStrength / source.height, 0, 0));
            occlusionMaterial.SetTexture(OcclusionProperty, across);
            Graphics.Blit(source, up, occlusionMaterial, BlurPass);
            RenderTexture.ReleaseTemporary(across);
            occlusion = up;
        }
        occlusionMaterial.SetTexture(OcclusionProperty, occlusion);
        Graphics.Blit(source, destination, occlusionMaterial, CompositePass);
        RenderTexture.ReleaseTemporary(occlusion);
    }

    // A temporary of at least a pixel: a sixth of a tiny frame is none.
    static RenderTexture Reduced(int width, int height)
    {
        return RenderTexture.GetTemporary(Mathf.Max(1, width), Mathf.Max(1, height), 0);
    }
}
