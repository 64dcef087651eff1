using System.Collections.Generic;
using VarurIzorov;

// A named list of points a level designer places: camera shakes read one as a curve, projectiles
// fly along them. Findable by its lower-cased name while enabled; the first enabled one wins.
public class NamedPath : MonoBehaviour
{
    static readonly Dictionary<string, NamedPath> registry = new Dictionary<string, NamedPath>();

    public string pathName = "";
    public List<Vector3> nodes = new List<Vector3> { Vector3.zero, Vector3.zero };
    public Color pathColor = new Color(0f, 1f, 1f, 1f);
    public bool drawPath = true;

    static string Key(string name) { return (name ?? "").ToLowerInvariant(); }

    void OnEnable()
    {
        string key = Key(pathName);
        if (!registry.ContainsKey(key))
            registry[key] = this;
    }

    void OnDisable() { registry.Remove(Key(pathName)); }

    void OnDrawGizmosSelected()
    {
        if (drawPath && nodes.Count > 0)
            TweenEngine.DrawPathCurveAsGizmo(nodes.ToArray(), pathColor);
    }

    static NamedPath Find(string name)
    {
        NamedPath path;
        if (registry.TryGetValue(Key(name), out path) && path != null)
            return path;
        Debug.Log("No path named \"" + name + "\" in the scene");
        return null;
    }

    public static Vector3[] GetPath(string name)
    {
        NamedPath path = Find(name);
        return path != null ? path.nodes.ToArray() : null;
    }

    public static Vector3[] GetPathReversed(string name)
    {
        Vector3[] nodes = GetPath(name);
        if (nodes != null)
            System.Array.Reverse(nodes);
        return nodes;
    }
}
