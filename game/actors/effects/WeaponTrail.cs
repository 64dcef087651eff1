using System.Collections.Generic;
using VarurIzorov;

// One sample of a swung weapon: when, and where its base and tip were.
public class TrailPoint
{
    public float time;
    public Vector3 basePosition;
    public Vector3 tipPosition;

    public TrailPoint(float time, Vector3 basePosition, Vector3 tipPosition)
    {
        this.time = time;
        this.basePosition = basePosition;
        this.tipPosition = tipPosition;
    }
}

// The ribbon a swung weapon leaves: it samples the weapon's base and tip as it moves, keeps each
// sample for a lifetime, smooths them with a Catmull-Rom curve, and rebuilds each frame a strip
// between base and tip that fades in colour and width with age. The strip lives on an unparented
// object so that it stays in world space. The characters' action code switches it.
public class WeaponTrail : MonoBehaviour
{
    const string TrailObjectName = "WeaponTrailRibbon";
    const string MeshSuffix = " ribbon";

    public Material material;
    public Color[] colors = new Color[0];
    public float[] sizes = new float[0];
    public Transform basePoint;
    public Transform tipPoint;
    public List<TrailPoint> points = new List<TrailPoint>();
    public List<TrailPoint> smoothedPoints = new List<TrailPoint>();
    public GameObject trailObject;
    public Mesh trailMesh;
    List<Vector3> smoothedTips = new List<Vector3>();
    List<Vector3> smoothedBases = new List<Vector3>();
    public bool emit = true;
    // On only once built: the lowest quality builds no ribbon, and a swing switching it on there
    // draws nothing.
    public new bool active { get;
    private set;
}
public float emitTime;
public float lifeTime = 1.0f;
public float minVertexDistance = 0.1f;
public float maxVertexDistance = 10.0f;
float minVertexDistanceSqr;
float maxVertexDistanceSqr;
public float maxAngle = 3.0f;
public bool autoDestruct;
public int subdivisions = 4;
public Vector3 lastPosition;
public bool noSmoothing;

public void Init()
{
    QualityManager quality = QualityManager.Instance;
    int level = quality != null ? quality.Level : 0;
    if (level == 0)
    {
        active = false;
        return;
    }
    lastPosition = transform.position;
    trailObject = new GameObject(TrailObjectName);
    trailObject.transform.parent = null;
    trailObject.transform.position = Vector3.zero;
    trailObject.transform.rotation = Quaternion.identity;
    trailObject.transform.localScale = Vector3.one;
    var filter = (MeshFilter)trailObject.AddComponent(typeof(MeshFilter));
    var drawn = (Renderer)trailObject.AddComponent("MeshRenderer");
    drawn.material = material;
    trailMesh = new Mesh();
    trailMesh.name = name + MeshSuffix;
    filter.mesh = trailMesh;
    minVertexDistanceSqr = minVertexDistance * minVertexDistance;
    maxVertexDistanceSqr = maxVertexDistance * maxVertexDistance;
    subdivisions = level == 1 ? 6 : 10;
    active = true;
}

public void SetEmit(bool on) { emit = on; }

public void SetActive(bool on) { active = on && trailMesh != null; }

public void ClearTrail()
{
    if (!active)
        return;
    points.Clear();
    if (trailMesh != null)
        trailMesh.Clear();
}

void OnDisable()
{
    if (trailObject != null)
        Destroy(trailObject);
}

void LateUpdate()
{
    if (!active)
        return;
    if (emit && emitTime != 0f)
    {
        emitTime -= Time.deltaTime;
        if (emitTime == 0f)
            emitTime = -1f;
        if (emitTime < 0f)
            emit = false;
    }
    if (!emit && points.Count == 0 && autoDestruct)
    {
        Destroy(trailObject);
        Destroy(gameObject);
    }
    if (Camera.main == null)
        return;
    float now = Time.time;
    if (emit)
        Sample(now);
    Expire(points, now, true);
    if (!noSmoothing)
        Expire(smoothedPoints, now, false);
    List<TrailPoint> drawn = noSmoothing ? points : smoothedPoints;
    if (drawn.Count >= 2)
        BuildMesh(drawn, now);
}

void Sample(float now)
{
    float d2 = (lastPosition - transform.position).sqrMagnitude;
    bool add = false;
    if (d2 > minVertexDistanceSqr)
    {
        if (points.Count < 3)
        {
            add = true;
        }
        else
        {
            int n = points.Count;
            Vector3 newest = points[n - 1].tipPosition - points[n - 2].tipPosition;
            Vector3 before = points[n - 2].tipPosition - points[n - 3].tipPosition;
            add = Vector3.Angle(newest, before) > maxAngle || d2 > maxVertexDistanceSqr;
        }
    }
    if (!add)
    {
        MoveNewest(points);
        if (!noSmoothing)
            MoveNewest(smoothedPoints);
        return;
    }
    var point = new TrailPoint(now, basePoint.position, tipPoint.position);
    points.Add(point);
    lastPosition = transform.position;
    if (noSmoothing)
        return;
    int copies = points.Count == 1 ? 1 : subdivisions + 1;
    for (int i = 0; i < copies; i++)
        smoothedPoints.Add(new TrailPoint(point.time, point.basePosition, point.tipPosition));
    if (points.Count < 4)
        return;
    int last = points.Count - 1;
    CatmullRom(points[last - 3].tipPosition, points[last - 2].tipPosition, points[last - 1].tipPosition,
               points[last].tipPosition, subdivisions, smoothedTips);
    CatmullRom(points[last - 3].basePosition, points[last - 2].basePosition, points[last - 1].basePosition,
               points[last].basePosition, subdivisions, smoothedBases);
    float t0 = points[last - 3].time, t1 = points[last].time;
    for (int i = 0; i < smoothedTips.Count; i++)
    {
        int index = smoothedPoints.Count - (smoothedTips.Count - i);
        if (index >= 0 && index < smoothedPoints.Count)
            smoothedPoints[index] =
                new TrailPoint(Mathf.Lerp(t0, t1, (float)i / smoothedTips.Count), smoothedBases[i], smoothedTips[i]);
    }
}

void MoveNewest(List<TrailPoint> list)
{
    if (list.Count == 0)
        return;
    TrailPoint newest = list[list.Count - 1];
    newest.basePosition = basePoint.position;
    newest.tipPosition = tipPoint.position;
}

void Expire(List<TrailPoint> list, float now, bool clearMesh)
{
    int before = list.Count;
    list.RemoveAll(p => now - p.time > lifeTime);
    if (clearMesh && before > 0 && list.Count == 0 && trailMesh != null)
        trailMesh.Clear();
}

// The curve through the middle two points, subdivisions + 1 points from p1 to p2.
public static void CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, int subdivisions, List<Vector3> result)
{
    result.Clear();
    for (int i = 0; i <= subdivisions; i++)
    {
        float t = (float)i / subdivisions, t2 = t * t, t3 = t2 * t;
        result.Add(0.5f * (2f * p1 + (p2 - p0) * t + (2f * p0 - 5f * p1 + 4f * p2 - p3) * t2 +
                           (3f * p1 - p0 - 3f * p2 + p3) * t3));
    }
}

// The entries of an age-indexed array around an age from 0 to 1, and the blend between them.
static void Bracket(float age, int count, out int lo, out int hi, out float f)
{
    float c = age * (count - 1);
    lo = Mathf.FloorToInt(c);
    hi = Mathf.Clamp(Mathf.CeilToInt(c), 1, count - 1);
    f = Mathf.InverseLerp(lo, hi, c);
    lo = Mathf.Clamp(lo, 0, count - 1);
    hi = Mathf.Clamp(hi, 0, count - 1);
}

public void BuildMesh(List<TrailPoint> list, float now)
{
    int n = list.Count;
    var vertices = new Vector3[2 * n];
    var colours = new Color[2 * n];
    var uvs = new Vector2[2 * n];
    var triangles = new int[6 * (n - 1)];
    for (int j = 0; j < n; j++)
    {
        TrailPoint p = list[j];
        float age = (now - p.time) / lifeTime;
        Color colour = Color.Lerp(Color.white, Color.clear, age);
        int lo, hi;
        float f;
        if (colors != null && colors.Length > 0)
        {
            Bracket(age, colors.Length, out lo, out hi, out f);
            colour = Color.Lerp(colors[lo], colors[hi], f);
        }
        float size = 0f;
        if (sizes != null && sizes.Length > 0)
        {
            Bracket(age, sizes.Length, out lo, out hi, out f);
            size = Mathf.Lerp(sizes[lo], sizes[hi], f);
        }
        Vector3 line = p.tipPosition - p.basePosition;
        vertices[2 * j] = p.basePosition - line * size * 0.5f;
        vertices[2 * j + 1] = p.tipPosition + line * size * 0.5f;
        colours[2 * j] = colours[2 * j + 1] = colour;
        float u = j == n - 1 ? 1f : (float)j / n;
        uvs[2 * j] = new Vector2(u, 0f);
        uvs[2 * j + 1] = new Vector2(u, 1f);
        if (j > 0)
        {
            int t = 6 * (j - 1);
            triangles[t] = 2 * j - 2;
            triangles[t + 1] = 2 * j - 1;
            triangles[t + 2] = 2 * j;
            triangles[t + 3] = 2 * j + 1;
            triangles[t + 4] = 2 * j;
            triangles[t + 5] = 2 * j - 1;
        }
    }
    trailMesh.Clear();
    trailMesh.vertices = vertices;
    trailMesh.colors = colours;
    trailMesh.uv = uvs;
    trailMesh.triangles = triangles;
}
}
