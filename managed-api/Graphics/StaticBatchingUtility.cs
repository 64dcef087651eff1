using System.Collections;
using System.Collections.Generic;

namespace VarurIzorov
{
    // Merges the meshes of non-moving renderers into combined meshes, so those sharing a material
    // draw together. The renderers stay; their filters point at the combined mesh and each material
    // slot at its sub-mesh there.
    public sealed partial class StaticBatchingUtility
    {
        // Everything under the root (the whole scene when null).
        public static void Combine(GameObject staticBatchRoot) { StaticBatchBuilder.Combine(staticBatchRoot, true); }

        // The objects given, which come back sorted by material.
        public static void Combine(GameObject[] gos, GameObject staticBatchRoot)
        {
            StaticBatchBuilder.Combine(gos, staticBatchRoot, true);
        }
    }

    internal static class StaticBatchBuilder
    {
        const int kMaxBatchVertices = 64000;
        const int kMinBatchMeshes = 2;

        internal sealed class BatchOrder : IComparer
        {
            public int Compare(object a, object b)
            {
                if (a == b)
                    return 0;
                Renderer ra = RendererOf(a), rb = RendererOf(b);
                int order = MaterialKey(ra).CompareTo(MaterialKey(rb));
                return order != 0 ? order : LightmapKey(ra).CompareTo(LightmapKey(rb));
            }

            static Renderer RendererOf(object o)
            {
                GameObject go = o as GameObject;
                if (go == null)
                    return null;
                MeshFilter filter = go.GetComponent<MeshFilter>();
                return filter != null ? filter.renderer : null;
            }

            // The shared material is read without a test: a renderer without one stops the sort.
            static int MaterialKey(Renderer r) { return r == null ? 0 : r.sharedMaterial.GetInstanceID(); }

            static int LightmapKey(Renderer r) { return r == null ? -1 : r.lightmapIndex; }
        }

        public static void Combine(GameObject staticBatchRoot, bool generateTriangleStrips)
        {
            Combine(staticBatchRoot, false, generateTriangleStrips);
        }

        public static void Combine(GameObject staticBatchRoot, bool combineOnlyStatic, bool generateTriangleStrips)
        {
            Object[] all = Object.FindObjectsOfType(typeof(GameObject));
            var kept = new List<GameObject>();
            foreach (Object o in all)
            {
                GameObject go = (GameObject)o;
                if (staticBatchRoot != null && !go.transform.IsChildOf(staticBatchRoot.transform))
                    continue;
                if (combineOnlyStatic && !go.isStaticBatchable)
                    continue;
                kept.Add(go);
            }
            Combine(kept.ToArray(), staticBatchRoot, generateTriangleStrips);
        }

        public static void Combine(GameObject[] gos, GameObject staticBatchRoot, bool generateTriangleStrips)
        {
            Matrix4x4 batchSpace = Matrix4x4.identity;
            Transform rootTransform = null;
            if (staticBatchRoot != null)
            {
                rootTransform = staticBatchRoot.transform;
                batchSpace = rootTransform.worldToLocalMatrix;
            }
            System.Array.Sort(gos, new BatchOrder());

            var meshes = new List<MeshSubsetCombineUtility.MeshInstance>();
            var subsets = new List<MeshSubsetCombineUtility.SubMeshInstance>();
            int batchVertices = 0, batchIndex = 0;
            foreach (GameObject go in gos)
            {
                MeshFilter filter = go.GetComponent<MeshFilter>();
                if (filter == null)
                    continue;
                Mesh mesh = filter.sharedMesh;
                Renderer renderer = filter.renderer;
                if (mesh == null || renderer == null || !renderer.enabled || renderer.staticBatchIndex != 0)
                    continue;
                int vertexCount = mesh.vertexCount;
                if (batchVertices + vertexCount > kMaxBatchVertices)
                {
                    MakeBatch(meshes, subsets, rootTransform, batchIndex, generateTriangleStrips);
                    ++batchIndex;
                    meshes.Clear();
                    subsets.Clear();
                    batchVertices = 0;
                }
                var instance = new MeshSubsetCombineUtility.MeshInstance();
                instance.mesh = mesh;
                instance.renderer = renderer;
                instance.transform = batchSpace * filter.transform.localToWorldMatrix;
                instance.lightmapTilingOffset = renderer.lightmapTilingOffset;
                meshes.Add(instance);
                bool mirrored = IsMirrored(filter.transform);

                Material[] materials = renderer.sharedMaterials;
                int subMeshCount = mesh.subMeshCount;
                if (materials.Length > subMeshCount)
                {
                    Debug.LogWarning("Mesh has more materials (" + materials.Length + ") than subsets (" +
                                         subMeshCount + ")",
                                     renderer);
                    var kept = new Material[subMeshCount];
                    System.Array.Copy(materials, kept, subMeshCount);
                    renderer.sharedMaterials = kept;
                    materials = kept;
                }
                for (int j = 0; j < System.Math.Min(materials.Length, subMeshCount); ++j)
                {
                    var subset = new MeshSubsetCombineUtility.SubMeshInstance();
                    subset.mesh = mesh;
                    subset.vertexOffset = batchVertices;
                    subset.gameObject = go;
                    subset.subMeshIndex = j;
                    subset.mirrored = mirrored;
                    subsets.Add(subset);
                }
                batchVertices += vertexCount;
            }
            MakeBatch(meshes, subsets, rootTransform, batchIndex, generateTriangleStrips);
        }

        static void MakeBatch(List<MeshSubsetCombineUtility.MeshInstance> meshes,
                              List<MeshSubsetCombineUtility.SubMeshInstance> subsets,
                              Transform staticBatchRootTransform, int batchIndex, bool generateTriangleStrips)
        {
            if (meshes.Count < kMinBatchMeshes)
                return;
            MeshSubsetCombineUtility.MeshInstance[] meshArray = meshes.ToArray();
            MeshSubsetCombineUtility.SubMeshInstance[] subsetArray = subsets.ToArray();
            string name =
                "Combined Mesh (root: " + (staticBatchRootTransform != null ? staticBatchRootTransform.name : "scene") +
                ")";
            if (batchIndex > 0)
                name += " " + (batchIndex + 1);
            Mesh combined = StaticBatchingUtility.InternalCombineVertices(meshArray, name);
            StaticBatchingUtility.InternalCombineIndices(subsetArray, generateTriangleStrips, combined);
            for (int k = 0; k < subsetArray.Length; ++k)
            {
                GameObject go = subsetArray[k].gameObject;
                go.GetComponent<MeshFilter>().sharedMesh = combined;
                Renderer renderer = go.renderer;
                renderer.SetSubsetIndex(subsetArray[k].subMeshIndex, k);
                renderer.staticBatchRootTransform = staticBatchRootTransform;
                renderer.enabled = false;
                renderer.enabled = true;
            }
        }

        internal static bool IsMirrored(Transform t)
        {
            Vector3 scale = t.lossyScale;
            return ((double)scale.x < 0) ^ ((double)scale.y < 0) ^ ((double)scale.z < 0);
        }
    }
}
