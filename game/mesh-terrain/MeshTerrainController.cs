using VarurIzorov;

// Keeps the drawing cost of mesh scenery down: switches its level-of-detail objects by horizontal
// distance to the observer (the main camera unless set), turns its billboards to the observer and
// hides those too far away, and gives the observer's camera cull distances for layers 26 to 29.
// Does nothing unless controllerActive is 1; everything after start-up runs as repeating calls.
public class MeshTerrainController : MonoBehaviour
{
    public Vector3[] lodPositions;
    public MeshLodObject[] lodObjects;
    public int[] lodStates;
    public Transform observer;
    public Vector3[] billboardPositions;
    public int[] billboardStates;
    public MeshBillboard[] billboards;
    public float[] layerCullDistances = new float[32];
    public bool lodEnabled = true;
    public float lodCullDistance = 60f;
    public float lod1Distance = 20f;
    public float lod2Distance = 40f;
    public float lodUpdateInterval = 0.5f;
    public Vector3 lastObserverPosition;
    public int lodMode = 1;
    public int controllerActive;
    public bool billboardsEnabled = true;
    public float billboardUpdateInterval = 0.05f;
    public float billboardCullDistance = 30f;
    public bool layerCullingEnabled = true;
    public float layer29Distance = 1000f;
    public float layer28Distance = 200f;
    public float layer27Distance = 60f;
    public float layer26Distance = 30f;
    public int billboardFacing;
    // True picks the variant without a cut-off, false the one with it.
    public bool lodVariant = true;
    public bool billboardVariant = true;
    public string note;

    public MeshTerrainController() { note = "Mesh terrain controller"; }

    void Start() { SetUp(); }

    public void SetUp()
    {
        if (controllerActive != 1)
            return;
        if (observer == null)
        {
            if (Camera.main != null)
                observer = Camera.main.transform;
            else
                foreach (Camera camera in (Camera[])FindObjectsOfType(typeof(Camera)))
                    if (camera.GetComponent(typeof(MeshTerrainTagA)) != null)
                        observer = camera.transform;
        }
        if (layerCullingEnabled && observer != null)
        {
            layerCullDistances[26] = layer26Distance;
            layerCullDistances[27] = layer27Distance;
            layerCullDistances[28] = layer28Distance;
            layerCullDistances[29] = layer29Distance;
            Camera camera = (Camera)observer.GetComponent(typeof(Camera));
            if (camera != null)
                camera.layerCullDistances = layerCullDistances;
        }
        if (lodEnabled && lodPositions != null && lodPositions.Length > 0)
        {
            if (lodMode == 1 && lodObjects[0] != null && lodObjects[0].gameObject != null)
                InvokeRepeating(lodVariant ? "UpdateAllLods" : "UpdateAllLodsWithCull",
                                Random.Range(0f, lodUpdateInterval), lodUpdateInterval);
            else if (lodMode == 2 && lodObjects[0] != null)
                for (int i = 0; i < lodPositions.Length; ++i)
                {
                    if (lodObjects[i] == null)
                        continue;
                    if (lodVariant)
                        lodObjects[i].StartSelfUpdatesA();
                    else
                        lodObjects[i].StartSelfUpdatesB();
                }
        }
        if (billboardsEnabled && billboardPositions != null && billboardPositions.Length > 0 && billboards[0] != null)
            InvokeRepeating(billboardVariant ? "FaceBillboards" : "UpdateBillboardsWithCull",
                            Random.Range(0f, billboardUpdateInterval), billboardUpdateInterval);
    }

    public void UpdateAllLods() { UpdateAllLods(false); }

    public void UpdateAllLodsWithCull() { UpdateAllLods(true); }

    // Objects, billboards or an observer destroyed since the start are passed over.
    void UpdateAllLods(bool cut)
    {
        Vector3 position;
        if (!MeshLod.ObserverMoved(observer, ref lastObserverPosition, out position))
            return;
        for (int i = 0; i < lodPositions.Length; ++i)
        {
            MeshLodObject lod = lodObjects[i];
            if (lod == null)
                continue;
            lodStates[i] =
                MeshLod.Decide(MeshLod.HorizontalDistance(position, lodPositions[i]), lodStates[i], lod.lod0Renderer,
                               lod.lod1Renderer, lod.lod2Renderer, lod1Distance, lod2Distance, cut, lodCullDistance);
        }
    }

    public void FaceBillboards()
    {
        if (observer == null)
            return;
        for (int i = 0; i < billboardPositions.Length; ++i)
            if (billboards[i] != null)
                Face(billboards[i]);
    }

    public void UpdateBillboardsWithCull()
    {
        if (observer == null)
            return;
        Vector3 position = observer.position;
        for (int i = 0; i < billboardPositions.Length; ++i)
        {
            if (billboards[i] == null || billboards[i].billboardRenderer == null)
                continue;
            if (Vector3.Distance(billboardPositions[i], position) <= billboardCullDistance)
            {
                if (billboardStates[i] != 1)
                {
                    billboards[i].billboardRenderer.enabled = true;
                    billboardStates[i] = 1;
                }
                Face(billboards[i]);
            }
            else if (billboardStates[i] != 0)
            {
                billboards[i].billboardRenderer.enabled = false;
                billboardStates[i] = 0;
            }
        }
    }

    void Face(MeshBillboard billboard)
    {
        Transform turned = billboard.billboardTransform;
        if (turned == null)
            return;
        Vector3 target = observer.position;
        if (billboardFacing == 0)
            target.y = turned.position.y;
        turned.LookAt(target, Vector3.up);
    }
}
