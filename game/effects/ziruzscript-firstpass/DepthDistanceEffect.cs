using VarurIzorov;

// Depth of field around a focal depth: the circle of confusion in the frame's alpha, an optional
// blurred foreground laid over it, and the frame mixed toward a reduced copy sampled over a disc that
// grows with the circle, in one of three tap counts.
public class DepthDistanceEffect : ImageEffectScriptBase
{
    public Transform focusTransform;
    public Shader focusShader;
    Material focusMaterial;
    public bool visualise;
    public float focalLength = 10.0f;
    public float focalSize = 0.05f;
    public float aperture = 10.0f;
    public float maximumBlurSize = 2.0f;
    public int blurType = 1;
    public int lowResolution = 1;
    public bool nearBlur;
    public float foregroundOverlap = 0.55f;
    public float focalDepth;

    public override bool PrepareResources()
    {
        VerifySupport(true);
        focusMaterial = ValidateAndObtainMaterial(focusShader, focusMaterial);
        return ReportSupport();
    }

    // The material made here goes with the effect, as every effect's does.
    void OnDisable()
    {
        if (focusMaterial != null)
            DestroyImmediate(focusMaterial);
    }

    // The viewport depth of a point at the distance ahead, as a share of the clip range.
    public float NormalizedFocusDepth(float distance)
    {
        Transform view = camera.transform;
        float near = camera.nearClipPlane, far = camera.farClipPlane;
        return camera.WorldToViewportPoint((distance - near) * view.forward + view.position).z / (far - near);
    }

    // The composite pass of a blur type, at full or reduced working size.
    public int BlurPass(bool reduced)
    {
        switch (blurType)
        {
        case 0: return reduced ? 13 : 10;
        case 1: return reduced ? 12 : 11;
        case 2: return reduced ? 15 : 14;
        default:
            Debug.Log("The focus blur type " + blurType + " is not one of 0, 1 and 2: drawn as 0", transform);
            return 10;
        }
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!PrepareResources() || focusMaterial == null)
        {
            Graphics.Blit(source, destination);
            return;
        }
        int k = lowResolution != 0 ? 2 : 1;
        aperture = Mathf.Max(aperture, 0);
        maximumBlurSize = Mathf.Max(maximumBlurSize, 0);
        focalSize = Mathf.Clamp(focalSize, 0, 0.3f);
        focalDepth = focusTransform != null
                         ? camera.WorldToViewportPoint(focusTransform.position).z / camera.farClipPlane
                         : NormalizedFocusDepth(focalLength);
        // The reduced copy, at full size without the low resolution: the blurred copy written back
        // into the frame itself would blur the parts in focus as well.
        RenderTexture reduced = Scaled(source, k);
        RenderTexture t1 = Scaled(source, 2 * k), t2 = Scaled(source, 2 * k);
        focusMaterial.SetVector("_CurveParams", new Vector4(0, focalSize, aperture / 10, focalDepth));
        if (nearBlur)
        {
            RenderTexture t3 = Scaled(source, 2 * k);
            Graphics.Blit(source, t2, focusMaterial, 4);
            focusMaterial.SetTexture("_FgOverlap", t2);
            float o = maximumBlurSize * foregroundOverlap * 0.225f;
            focusMaterial.SetVector(BlurTemporaries.OffsetsProperty, new Vector4(0, o, 0, o));
            Graphics.Blit(t2, t3, focusMaterial, 2);
            focusMaterial.SetVector(BlurTemporaries.OffsetsProperty, new Vector4(o, 0, 0, o));
            Graphics.Blit(t3, t1, focusMaterial, 2);
            focusMaterial.SetTexture("_FgOverlap", null);
            Graphics.Blit(t1, source, focusMaterial, 7);
            RenderTexture.ReleaseTemporary(t3);
        }
        else
            focusMaterial.SetTexture("_FgOverlap", null);
        // The circle of confusion goes into the frame's alpha through a copy: a pass must not sample
        // the texture it writes.
        RenderTexture frame = Scaled(source, 1);
        Graphics.Blit(source, frame, focusMaterial, nearBlur ? 3 : 0);
        Graphics.Blit(frame, source);
        RenderTexture low = reduced;
        Graphics.Blit(source, low, focusMaterial, 6);
        Graphics.Blit(low, t1, focusMaterial, 6);
        Graphics.Blit(t1, low, focusMaterial, 8);
        int blurPass = BlurPass(k > 1);
        if (visualise)
            Graphics.Blit(source, destination, focusMaterial, 1);
        else
        {
            focusMaterial.SetVector(BlurTemporaries.OffsetsProperty, new Vector4(0, 0, 0, maximumBlurSize));
            focusMaterial.SetTexture("_LowRez", low);
            Graphics.Blit(source, destination, focusMaterial, blurPass);
        }
        foreach (RenderTexture taken in new[] { t1, t2, reduced, frame })
            RenderTexture.ReleaseTemporary(taken);
    }

    static RenderTexture Scaled(RenderTexture source, int divider) { return BlurTemporaries.Divided(source, divider); }
}
