using VarurIzorov;

// A billboard of mesh scenery: the renderer the controller shows and hides and the transform it turns.
public class MeshBillboard : MonoBehaviour
{
    public Renderer billboardRenderer;
    public Transform billboardTransform;
}
