using Pathfinding;
using VarurIzorov;

// The stage's grid graph, described with the scene and scanned from it when the stage wakes: a
// square of cells round this object over the ground layers, cells blocked by the obstacle layers.
// It makes the scene's pathfinding engine, searching on the main thread, unless one is there.
public class StageGridGraph : MonoBehaviour
{
    const string EngineName = "Pathfinding";

    public Vector2 size = new Vector2(30f, 30f);
    public float cellSize = 0.5f;
    public float probeDiameter = 1.2f;
    public int obstacleLayers = (1 << 16) | (1 << 17) | (1 << 22) | (1 << 24);
    public int groundLayers = 1 << 10;
    public GridCellGraph graph;

    void Awake()
    {
        PathfindingEngine engine = PathfindingEngine.HasInstance ? PathfindingEngine.instance : MakeEngine();
        graph = (GridCellGraph)engine.graphData.AddGraph(typeof(GridCellGraph));
        graph.center = transform.position;
        graph.requestedSize = size;
        graph.cellSize = cellSize;
        graph.probe.probeDiameter = probeDiameter;
        graph.probe.obstacleLayers = obstacleLayers;
        graph.probe.groundLayers = groundLayers;
        engine.Scan();
    }

    static PathfindingEngine MakeEngine()
    {
        System.Action setUp = () =>
        {
            PathfindingEngine.instance.searchThreadSetting = 0;
            PathfindingEngine.instance.autoScan = false;
            // A stage's monsters search paths all the time: the log a player reads tells only those
            // that fail.
            PathfindingEngine.instance.logMode = PathfindingEngine.kLogErrorsOnly;
        };
        PathfindingEngine.engineAwaking += setUp;
        try
        {
            return (PathfindingEngine) new GameObject(EngineName, typeof(PathfindingEngine))
                .GetComponent(typeof(PathfindingEngine));
        }
        finally
        {
            PathfindingEngine.engineAwaking -= setUp;
        }
    }
}
