using VarurIzorov;

// A quad laid over the camera's picture through GL's immediate mode once the camera has drawn: an
// area of the screen's unit square in the material's first pass, its bottom and top edges in their
// own colours.
public class OverlayQuad : MonoBehaviour
{
    public Material material;
    public Rect area = new Rect(0.05f, 0.05f, 0.2f, 0.2f);
    public Color bottomColor = Color.white;
    public Color topColor = Color.white;

    void OnPostRender()
    {
        if (material == null)
            return;
        GL.PushMatrix();
        GL.LoadOrtho();
        material.SetPass(0);
        GL.Begin(GL.QUADS);
        GL.Color(bottomColor);
        GL.TexCoord2(0, 0);
        GL.Vertex3(area.xMin, area.yMin, 0.1f);
        GL.TexCoord2(1, 0);
        GL.Vertex3(area.xMax, area.yMin, 0.1f);
        GL.Color(topColor);
        GL.TexCoord2(1, 1);
        GL.Vertex3(area.xMax, area.yMax, 0.1f);
        GL.TexCoord2(0, 1);
        GL.Vertex3(area.xMin, area.yMax, 0.1f);
        GL.End();
        GL.PopMatrix();
    }
}
