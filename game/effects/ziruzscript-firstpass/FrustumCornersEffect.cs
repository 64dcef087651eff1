using VarurIzorov;

// Distance and height fog: each pixel's world point rebuilt from its depth along the ray to its far
// frustum corner, fogged by the distance past the start and thinned above the fog's height.
public class FrustumCornersEffect : ImageEffectScriptBase
{
    const float DegreesToRadians = 0.017453292f;

    public Shader fogShader;
    Material fogMaterial;
    public int fogMode;
    public float nearClip = 0.5f;
    public float farClip = 50;
    public float fieldOfView = 60;
    public float aspect = 1.333333f;
    public float startDistance = 200;
    public float density = 1.0f;
    public float heightScale = 100;
    public float height;
    public Color fogColour = new Color(0.5f, 0.5f, 0.5f, 1);

    public override bool PrepareResources()
    {
        VerifySupport(true);
        fogMaterial = ValidateAndObtainMaterial(fogShader, fogMaterial);
        return ReportSupport();
    }

    void OnDisable()
    {
        if (fogMaterial != null)
            DestroyImmediate(fogMaterial);
    }

    // The rays from the camera to its far plane's corners, top left, top right, bottom right and
    // bottom left, as the matrix's rows; the length of each is the returned scale.
    public Matrix4x4 FrustumCorners(out float scale)
    {
        Transform view = camera.transform;
        float h = Mathf.Tan(fieldOfView * 0.5f * DegreesToRadians);
        Vector3 toRight = view.right * nearClip * h * aspect;
        Vector3 toTop = view.up * nearClip * h;
        Vector3 ahead = view.forward * nearClip;
        Vector3 topLeft = ahead - toRight + toTop;
        scale = topLeft.magnitude * farClip / nearClip;
        Matrix4x4 corners = Matrix4x4.identity;
        corners.SetRow(0, Corner(topLeft, scale));
        corners.SetRow(1, Corner(ahead + toRight + toTop, scale));
        corners.SetRow(2, Corner(ahead + toRight - toTop, scale));
        corners.SetRow(3, Corner(ahead - toRight - toTop, scale));
        return corners;
    }

    static Vector4 Corner(Vector3 corner, float scale)
    {
        Vector3 ray = corner.normalized * scale;
        return new Vector4(ray.x, ray.y, ray.z, 0);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        // A fog mode the shader has no pass for would leave the frame undrawn: it passes unfogged.
        if (!PrepareResources() || fogMaterial == null || fogMode < 0 || fogMode >= fogMaterial.passCount)
        {
            Graphics.Blit(source, destination);
            return;
        }
        nearClip = camera.nearClipPlane;
        farClip = camera.farClipPlane;
        fieldOfView = camera.fieldOfView;
        aspect = camera.aspect;
        float scale;
        fogMaterial.SetMatrix("_FrustumCorners", FrustumCorners(out scale));
        Vector3 position = camera.transform.position;
        fogMaterial.SetVector("_CameraWS", new Vector4(position.x, position.y, position.z, 0));
        fogMaterial.SetVector("_StartDistance", new Vector4(1 / startDistance, scale - startDistance, 0, 0));
        fogMaterial.SetVector("_Y", new Vector4(height, 1 / heightScale, 0, 0));
        fogMaterial.SetFloat("_GlobalDensity", density * 0.01f);
        fogMaterial.SetColor("_FogColor", fogColour);
        DrawCornerQuad(source, destination, fogMaterial, fogMode);
    }

    // A full-screen quad whose vertices' z is the row of the corners matrix each takes.
    public static void DrawCornerQuad(RenderTexture source, RenderTexture destination, Material material, int pass)
    {
        RenderTexture.active = destination;
        material.SetTexture("_MainTex", source);
        GL.PushMatrix();
        GL.LoadOrtho();
        material.SetPass(pass);
        GL.Begin(GL.QUADS);
        GL.MultiTexCoord2(0, 0, 0);
        GL.Vertex3(0, 0, 3);
        GL.MultiTexCoord2(0, 1, 0);
        GL.Vertex3(1, 0, 2);
        GL.MultiTexCoord2(0, 1, 1);
        GL.Vertex3(1, 1, 1);
        GL.MultiTexCoord2(0, 0, 1);
        GL.Vertex3(0, 1, 0);
        GL.End();
        GL.PopMatrix();
    }
}
