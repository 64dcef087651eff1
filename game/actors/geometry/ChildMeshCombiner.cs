using System.Collections.Generic;
using VarurIzorov;

// Merges, when its scene starts, the static meshes below its object into one mesh per material,
// to save draw calls; the merged renderers are switched off.
public class ChildMeshCombiner : MonoBehaviour
{
    const string PartObjectName = "Combined Mesh";

    public bool generateStrips = true;

    void Start()
    {
        Matrix4x4 toLocal = transform.worldToLocalMatrix;
        var byMaterial = new Dictionary<Material, List<MeshCombiner.MeshPart>>();
        var order = new List<Material>();
        foreach (MeshFilter filter in GetComponentsInChildren<MeshFilter>())
        {
            Renderer drawn = filter.renderer;
            Mesh mesh = filter.sharedMesh;
            if (drawn == null || !drawn.enabled || mesh == null)
                continue;
            Matrix4x4 matrix = toLocal * filter.transform.localToWorldMatrix;
            Material[] materials = drawn.sharedMaterials;
            for (int m = 0; m < materials.Length; m++)
            {
                List<MeshCombiner.MeshPart> parts;
                if (!byMaterial.TryGetValue(materials[m], out parts))
                {
                    parts = new List<MeshCombiner.MeshPart>();
                    byMaterial[materials[m]] = parts;
                    order.Add(materials[m]);
                }
                parts.Add(new MeshCombiner.MeshPart { mesh = mesh, subMeshIndex = Mathf.Min(m, mesh.subMeshCount - 1),
                                                      transform = matrix });
            }
            drawn.enabled = false;
        }
        foreach (Material material in order)
        {
            // Too many vertices for one mesh: each run of parts that fits becomes a mesh of its own.
            List<MeshCombiner.MeshPart[]> runs = MeshCombiner.SplitByVertexLimit(byMaterial[material].ToArray());
            if (byMaterial.Count == 1 && runs.Count == 1)
            {
                var filter = GetComponent<MeshFilter>();
                if (filter == null)
                    filter = (MeshFilter)gameObject.AddComponent(typeof(MeshFilter));
                Renderer drawn = renderer;
                if (drawn == null)
                    drawn = (Renderer)gameObject.AddComponent("MeshRenderer");
                filter.mesh = MeshCombiner.Combine(runs[0], generateStrips);
                drawn.material = material;
                drawn.enabled = true;
                continue;
            }
            foreach (MeshCombiner.MeshPart[] parts in runs)
            {
                var holder = new GameObject(PartObjectName);
                holder.transform.parent = transform;
                holder.transform.localScale = Vector3.one;
                holder.transform.localRotation = Quaternion.identity;
                holder.transform.localPosition = Vector3.zero;
                var partFilter = (MeshFilter)holder.AddComponent(typeof(MeshFilter));
                var partRenderer = (Renderer)holder.AddComponent("MeshRenderer");
                partRenderer.material = material;
                partFilter.mesh = MeshCombiner.Combine(parts, generateStrips);
            }
        }
    }
}
