using VarurIzorov;

// Quads drawn with GL through every pass of a material: a frame one pixel wide around a target, a
// rectangle of the screen, and a plane that fills a camera's view at a distance.
public class EffectGLHelper : MonoBehaviour
{
    const string MainTexture = "_MainTex";
    const float QuadZ = 0.1f;
    const float DegreesToRadians = 0.017453292f;

    public virtual void LogNotice() { Debug.Log("EffectGLHelper draws the effects' quads; it needs no instance."); }

    public static void DrawEdgeStrips(RenderTexture destination, Material material)
    {
        RenderTexture.active = destination;
        GL.PushMatrix();
        GL.LoadOrtho();
        float x = (float)(1.0 / (destination.width * 1.0));
        float y = (float)(1.0 / (destination.height * 1.0));
        for (int pass = 0; pass < material.passCount; ++pass)
        {
            material.SetPass(pass);
            GL.Begin(GL.QUADS);
            Quad(0, x, 0, 1, QuadZ);
            Quad(1 - x, 1, 0, 1, QuadZ);
            Quad(0, 1, 0, y, QuadZ);
            Quad(0, 1, 1 - y, 1, QuadZ);
            GL.End();
        }
        GL.PopMatrix();
    }

    public static void DrawScreenQuad(float x1, float x2, float y1, float y2, Texture source, RenderTexture destination,
                                      Material material)
    {
        RenderTexture.active = destination;
        material.SetTexture(MainTexture, source);
        GL.PushMatrix();
        GL.LoadOrtho();
        for (int pass = 0; pass < material.passCount; ++pass)
        {
            material.SetPass(pass);
            GL.Begin(GL.QUADS);
            Quad(x1, x2, y1, y2, QuadZ);
            GL.End();
        }
        GL.PopMatrix();
    }

    public static void DrawCameraPlane(float distance, Texture source, RenderTexture destination, Material material,
                                       Camera camera)
    {
        RenderTexture.active = destination;
        material.SetTexture(MainTexture, source);
        GL.PushMatrix();
        GL.LoadIdentity();
        GL.LoadProjectionMatrix(camera.projectionMatrix);
        float half = camera.fieldOfView * 0.5f * DegreesToRadians;
        float cot = Mathf.Cos(half) / Mathf.Sin(half);
        float aspect = camera.aspect;
        float x1 = aspect / -cot * distance, x2 = aspect / cot * distance;
        float y1 = 1 / -cot * distance, y2 = 1 / cot * distance;
        for (int pass = 0; pass < material.passCount; ++pass)
        {
            material.SetPass(pass);
            GL.Begin(GL.QUADS);
            Quad(x1, x2, y1, y2, -distance);
            GL.End();
        }
        GL.PopMatrix();
    }

    // One quad, its texture upright on a target drawn bottom up.
    static void Quad(float x1, float x2, float y1, float y2, float z)
    {
        GL.TexCoord2(0, 1);
        GL.Vertex3(x1, y1, z);
        GL.TexCoord2(1, 1);
        GL.Vertex3(x2, y1, z);
        GL.TexCoord2(1, 0);
        GL.Vertex3(x2, y2, z);
        GL.TexCoord2(0, 0);
        GL.Vertex3(x1, y2, z);
    }
}
