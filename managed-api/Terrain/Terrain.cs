using System.Collections.Generic;

namespace VarurIzorov
{
    // Which parts of a terrain are drawn.
    public enum TerrainDrawParts
    {
        None = 0,
        Surface = 1,
        Trees = 2,
        Details = 4,
        Everything = 7,
    }

    // The scene component that draws a terrain asset: every camera that culls it gets its own terrain,
    // tree and detail renderers, made on the camera's first cull, kept in step with the data's changes and retired
    // once the camera stops drawing it. The cameras' cull drives it through CullAllTerrains.
    public sealed class Terrain : MonoBehaviour
    {
        // The change flags the terrain data sends with "OnTerrainChanged".
        const int kHeightmapChanged = 1;
        const int kTreeInstancesChanged = 2;
        const int kHeightmapChangedLodDelayed = 4;
        const int kReloadEverything = 8;
        const int kRemoveDirtyDetails = 16;
        // Records unused for more frames than this go.
        const int kMaximumUnusedFrames = 100;

        sealed class PerCameraRenderers
        {
            public Camera camera;
            public TerrainRenderer terrainRenderer;
            public TreeRenderer treeRenderer;
            public DetailRenderer detailRenderer;
            public int lastUsedFrame;

            public void Dispose()
            {
                treeRenderer.Cleanup();
                terrainRenderer.Dispose();
                detailRenderer.Dispose();
            }
        }

        [SerializeField]
        TerrainData m_TerrainData;
        [SerializeField]
        float m_TreeDistance = 5000.0f;
        [SerializeField]
        float m_TreeBillboardDistance = 50.0f;
        [SerializeField]
        float m_TreeCrossFadeLength = 5.0f;
        [SerializeField]
        int m_TreeMaximumFullLODCount = 50;
        [SerializeField]
        float m_PixelError = 5.0f;
        [SerializeField]
        float m_BasemapDistance = 1000.0f;
        [SerializeField]
        int m_MaximumLodLevel;
        [SerializeField]
        int m_LightmapIndex = -1;
        [SerializeField]
        int m_LightmapSize = 1024;
        // Kept as its bits: the script serialization stores plain numbers.
        [SerializeField]
        int m_RenderParts = (int)TerrainDrawParts.Everything;
        [SerializeField]
        bool m_CastShadows = true;
        [SerializeField]
        float m_DetailDrawDistance = 80.0f;
        [SerializeField]
        float m_DetailDensity = 1.0f;
        [SerializeField]
        bool m_DrawTreesAndDetails = true;

        Terrain m_LeftNeighbor;
        Terrain m_RightNeighbor;
        Terrain m_BottomNeighbor;
        Terrain m_TopNeighbor;
        List<PerCameraRenderers> m_Renderers = new List<PerCameraRenderers>();
        Vector3 m_LastPosition;
        int m_PendingChanges;

        static List<Terrain> s_ActiveTerrains = new List<Terrain>();
        static List<Terrain> s_CulledTerrains = new List<Terrain>();
        static Terrain s_LastEnabledTerrain;

        public static Terrain lastEnabledTerrain
        {
            get {
                return s_LastEnabledTerrain;
            }
        }

        public TerrainData terrainData
        {
            get {
                return m_TerrainData;
            }
            set {
                m_TerrainData = value;
            }
        }

        public float treeDistance
        {
            get {
                return m_TreeDistance;
            }
            set {
                m_TreeDistance = value;
            }
        }

        public float treeDrawDistance
        {
            get {
                return m_TreeDistance;
            }
            set {
                m_TreeDistance = value;
            }
        }

        public float treeBillboardDistance
        {
            get {
                return m_TreeBillboardDistance;
            }
            set {
                m_TreeBillboardDistance = value;
            }
        }

        public float billboardDistance
        {
            get {
                return m_TreeBillboardDistance;
            }
            set {
                m_TreeBillboardDistance = value;
            }
        }

        public float treeCrossFadeLength
        {
            get {
                return m_TreeCrossFadeLength;
            }
            set {
                m_TreeCrossFadeLength = value;
            }
        }

        public float billboardFadeLength
        {
            get {
                return m_TreeCrossFadeLength;
            }
            set {
                m_TreeCrossFadeLength = value;
            }
        }

        public int treeMaximumFullLODCount
        {
            get {
                return m_TreeMaximumFullLODCount;
            }
            set {
                m_TreeMaximumFullLODCount = value;
            }
        }

        public int fullDetailTreeLimit
        {
            get {
                return m_TreeMaximumFullLODCount;
            }
            set {
                m_TreeMaximumFullLODCount = value;
            }
        }

        public float pixelError
        {
            get {
                return m_PixelError;
            }
            set {
                m_PixelError = value;
            }
        }

        public float baseMapDistance
        {
            get {
                return m_BasemapDistance;
            }
            set {
                m_BasemapDistance = value;
            }
        }

        public float splatBlendDistance
        {
            get {
                return m_BasemapDistance;
            }
            set {
                m_BasemapDistance = value;
            }
        }

        public int maximumLodLevel
        {
            get {
                return m_MaximumLodLevel;
            }
            set {
                m_MaximumLodLevel = value;
            }
        }

        public float detailDrawDistance
        {
            get {
                return m_DetailDrawDistance;
            }
            set {
                m_DetailDrawDistance = value;
            }
        }

        // The patches already made keep their objects unless the density really changes.
        public float detailDensity
        {
            get {
                return m_DetailDensity;
            }
            set {
                float clamped = Mathf.Clamp01(value);
                if (clamped == m_DetailDensity)
                    return;
                m_DetailDensity = clamped;
                foreach (PerCameraRenderers record in m_Renderers)
                    record.detailRenderer.ReloadAllDetails();
            }
        }

        public bool drawTreesAndDetails
        {
            get {
                return m_DrawTreesAndDetails;
            }
            set {
                m_DrawTreesAndDetails = value;
            }
        }

        public bool castShadows
        {
            get {
                return m_CastShadows;
            }
            set {
                m_CastShadows = value;
            }
        }

        public TerrainDrawParts renderParts
        {
            get {
                return (TerrainDrawParts)m_RenderParts;
            }
            set {
                m_RenderParts = (int)value;
            }
        }

        public int lightmapIndex
        {
            get {
                return m_LightmapIndex;
            }
            set {
                SetLightmapIndex(value);
            }
        }

        public int lightmapSize
        {
            get {
                return m_LightmapSize;
            }
            set {
                m_LightmapSize = value > 0? value : 1;
                foreach (PerCameraRenderers record in m_Renderers)
                    record.terrainRenderer.SetLightmapSize(value);
            }
        }

        void OnEnable()
        {
            if (m_TerrainData != null)
                m_TerrainData.AddUser(gameObject);
            s_LastEnabledTerrain = this;
            if (!s_ActiveTerrains.Contains(this))
                s_ActiveTerrains.Add(this);
        }

        void OnDisable()
        {
            s_ActiveTerrains.Remove(this);
            if (s_LastEnabledTerrain == this)
                s_LastEnabledTerrain = null;
            if (m_TerrainData != null)
                m_TerrainData.RemoveUser(gameObject);
            DisposeAllRenderers();
        }

        void OnTerrainChanged(int flags)
        {
            // The edited patches are marked only while this runs.
            if ((flags & kRemoveDirtyDetails) != 0)
                foreach (PerCameraRenderers record in m_Renderers)
                    record.detailRenderer.ReloadDirtyDetails();
            if ((flags & kReloadEverything) != 0)
                DisposeAllRenderers();
            else
                m_PendingChanges |= flags;
        }

        void SetLightmapIndex(int index)
        {
            m_LightmapIndex = index;
            foreach (PerCameraRenderers record in m_Renderers)
            {
                record.terrainRenderer.lightmapIndex = index;
                record.treeRenderer.lightmapIndex = index;
                record.detailRenderer.lightmapIndex = index;
            }
        }

        void ShiftLightmapIndex(int offset) { m_LightmapIndex += offset; }

        public static void SetLightmapIndexOnAll(int index)
        {
            foreach (Terrain terrain in s_ActiveTerrains)
                terrain.SetLightmapIndex(index);
        }

        // The neighbours' renderers are linked at the next cull.
        public void SetNeighbors(Terrain left, Terrain top, Terrain right, Terrain bottom)
        {
            m_LeftNeighbor = left;
            m_TopNeighbor = top;
            m_RightNeighbor = right;
            m_BottomNeighbor = bottom;
        }

        // Relative to the terrain: its own height is not added.
        public float HeightAtPosition(Vector3 worldPosition)
        {
            Vector3 local = worldPosition - GetPosition();
            Vector3 size = m_TerrainData.size;
            return m_TerrainData.GetInterpolatedHeight(local.x / size.x, local.z / size.z);
        }

        // The tree goes into the data, standing on the ground, and into every camera's renderer: a
        // renderer made while the data had no trees is made again.
        public void InsertTree(TreeInstance instance)
        {
            bool hadTrees = m_TerrainData.HasTreeInstances();
            m_TerrainData.AddTree(ref instance);
            foreach (PerCameraRenderers record in m_Renderers)
            {
                if (hadTrees)
                    record.treeRenderer.InjectTree(ref instance);
                else
                {
                    record.treeRenderer.Cleanup();
                    record.treeRenderer = new TreeRenderer(m_TerrainData, GetPosition(), m_LightmapIndex);
                }
            }
        }

        // The trees of the prototype (-1: any) within radius of the normalised (x, z) point.
        public void RemoveTrees(Vector2 position, float radius, int prototypeIndex)
        {
            if (m_TerrainData.RemoveTrees(position, radius, prototypeIndex) == 0)
                return;
            Vector3 widened = new Vector3(position.x, position.y, 0.0f);
            foreach (PerCameraRenderers record in m_Renderers)
                record.treeRenderer.RemoveTrees(widened, radius, prototypeIndex);
        }

        // Finishes the level-of-detail work heights written with SetHeightsDelayLOD left, then stands
        // the trees on the new ground and reloads what depends on the heights.
        public void ApplyDelayedHeightChanges()
        {
            if (m_TerrainData.ComputeDelayedLod().Length == 0)
                return;
            m_TerrainData.RecalculateTreePositions();
            foreach (PerCameraRenderers record in m_Renderers)
            {
                record.terrainRenderer.ReloadPrecomputedError();
                record.terrainRenderer.ReloadBounds();
                record.detailRenderer.ReloadAllDetails();
            }
        }

        // Terrains whose data is gone stop; those their data no longer lists start again.
        public static void RevalidateAllTerrains()
        {
            foreach (Terrain terrain in s_ActiveTerrains.ToArray())
            {
                if (terrain.m_TerrainData == null)
                    terrain.OnDisable();
                else if (!terrain.m_TerrainData.HasUser(terrain.gameObject))
                {
                    terrain.OnDisable();
                    terrain.OnEnable();
                }
            }
        }

        // A static game object with a terrain and its collider over the data; the terrain is enabled
        // again once it has its data, since its first enable found none.
        public static GameObject CreateTerrainObject(TerrainData assignTerrain)
        {
            var gameObject = new GameObject("Terrain", typeof(Terrain), typeof(TerrainCollider));
            gameObject.isStatic = true;
            var terrain = (Terrain)gameObject.GetComponent(typeof(Terrain));
            ((TerrainCollider)gameObject.GetComponent(typeof(TerrainCollider))).terrainData = assignTerrain;
            terrain.terrainData = assignTerrain;
            terrain.OnEnable();
            return gameObject;
        }

        Vector3 GetPosition() { return transform.position; }

        void ApplyPendingChanges()
        {
            int pending = m_PendingChanges;
            bool trees = (pending & (kHeightmapChanged | kTreeInstancesChanged)) != 0;
            bool details = (pending & kHeightmapChanged) != 0;
            if ((pending & kHeightmapChangedLodDelayed) != 0)
                foreach (PerCameraRenderers record in m_Renderers)
                    record.terrainRenderer.ReloadPrecomputedError();
            if (trees)
                foreach (PerCameraRenderers record in m_Renderers)
                    record.treeRenderer.ReloadTrees();
            if (details)
                foreach (PerCameraRenderers record in m_Renderers)
                    record.detailRenderer.ReloadAllDetails();
            if ((pending & kHeightmapChanged) != 0)
                foreach (PerCameraRenderers record in m_Renderers)
                    record.terrainRenderer.ReloadAll();
            m_PendingChanges = 0;
        }

        void DisposeAllRenderers()
        {
            foreach (PerCameraRenderers record in m_Renderers)
                record.Dispose();
            m_Renderers = new List<PerCameraRenderers>();
        }

        void RetireStaleRenderers()
        {
            int frame = Time.renderedFrameCount;
            for (int i = m_Renderers.Count - 1; i >= 0; --i)
            {
                PerCameraRenderers record = m_Renderers[i];
                int age = frame - record.lastUsedFrame;
                if (age > kMaximumUnusedFrames || age < 0 || record.camera == null)
                {
                    record.Dispose();
                    m_Renderers.RemoveAt(i);
                }
            }
        }

        bool SeenByCurrentCamera(Camera camera)
        {
            return camera != null && (camera.cullingMask & (1 << (gameObject.layer & 31))) != 0;
        }

        PerCameraRenderers GetCurrentCameraRenderers()
        {
            Camera camera = Camera.current;
            if (!SeenByCurrentCamera(camera))
                return null;
            int frame = Time.renderedFrameCount;
            foreach (PerCameraRenderers record in m_Renderers)
            {
                if (record.camera != camera)
                    continue;
                if (record.terrainRenderer.terrainData == null)
                {
                    DisposeAllRenderers();
                    break;
                }
                record.lastUsedFrame = frame;
                return record;
            }
            if (m_TerrainData == null)
                return null;
            PerCameraRenderers made = new PerCameraRenderers();
            made.camera = camera;
            made.terrainRenderer =
                new TerrainRenderer(gameObject.GetInstanceID(), m_TerrainData, GetPosition(), m_LightmapIndex);
            made.terrainRenderer.SetLightmapSize(m_LightmapSize);
            made.treeRenderer = new TreeRenderer(m_TerrainData, GetPosition(), m_LightmapIndex);
            made.detailRenderer = new DetailRenderer(m_TerrainData, GetPosition(), m_LightmapIndex);
            made.lastUsedFrame = frame;
            m_Renderers.Add(made);
            return made;
        }

        TerrainRenderer CurrentCameraTerrainRenderer()
        {
            Camera camera = Camera.current;
            if (!SeenByCurrentCamera(camera))
                return null;
            foreach (PerCameraRenderers record in m_Renderers)
                if (record.camera == camera)
                    return record.terrainRenderer;
            return null;
        }

        static TerrainRenderer NeighbourRenderer(Terrain neighbour)
        {
            return neighbour != null ? neighbour.CurrentCameraTerrainRenderer() : null;
        }

        bool DrawsSurface() { return (m_RenderParts & (int)TerrainDrawParts.Surface) != 0; }

        // Run by the cull of every camera that sees some layer, with that camera current: each
        // terrain it sees chooses its patches, neighbours are linked and brought within a level of
        // each other, and the patches are queued on the camera.
        static void CullAllTerrains(int cullingMask)
        {
            s_CulledTerrains.Clear();
            int count = s_ActiveTerrains.Count;
            for (int i = 0; i < count && i < s_ActiveTerrains.Count; ++i)
            {
                Terrain terrain = s_ActiveTerrains[i];
                if (terrain == null)
                    continue;
                int layer = terrain.gameObject.layer;
                if ((cullingMask & (1 << (layer & 31))) == 0)
                    continue;
                s_CulledTerrains.Add(terrain);
                Vector3 position = terrain.GetPosition();
                if (position != terrain.m_LastPosition)
                {
                    terrain.m_LastPosition = position;
                    terrain.DisposeAllRenderers();
                }
                terrain.RetireStaleRenderers();
                terrain.ApplyPendingChanges();
                PerCameraRenderers record = terrain.GetCurrentCameraRenderers();
                if (record == null)
                    continue;
                terrain.m_TerrainData.RecalculateBasemapIfDirty();
                if (!terrain.DrawsSurface())
                    continue;
                float distance = terrain.m_RenderParts == (int)TerrainDrawParts.Surface ? float.PositiveInfinity
                                                                                        : terrain.m_BasemapDistance;
                record.terrainRenderer.RenderStep1(record.camera, terrain.m_MaximumLodLevel, terrain.m_PixelError,
                                                   distance, layer);
            }
            int culled = s_CulledTerrains.Count;
            for (int i = 0; i < culled; ++i)
            {
                Terrain terrain = s_CulledTerrains[i];
                TerrainRenderer renderer = terrain != null ? terrain.CurrentCameraTerrainRenderer() : null;
                if (renderer != null && terrain.DrawsSurface())
                    renderer.SetNeighbors(NeighbourRenderer(terrain.m_LeftNeighbor),
                                          NeighbourRenderer(terrain.m_TopNeighbor),
                                          NeighbourRenderer(terrain.m_RightNeighbor),
                                          NeighbourRenderer(terrain.m_BottomNeighbor));
            }
            for (int i = 0; i < culled; ++i)
            {
                Terrain terrain = s_CulledTerrains[i];
                TerrainRenderer renderer = terrain != null ? terrain.CurrentCameraTerrainRenderer() : null;
                if (renderer != null && terrain.DrawsSurface())
                    renderer.RenderStep2();
            }
            for (int i = 0; i < culled; ++i)
            {
                Terrain terrain = s_CulledTerrains[i];
                if (terrain == null)
                    continue;
                PerCameraRenderers record = terrain.GetCurrentCameraRenderers();
                if (record == null)
                    continue;
                int layer = terrain.gameObject.layer;
                if (terrain.DrawsSurface())
                    record.terrainRenderer.RenderStep3(record.camera, layer, terrain.m_CastShadows);
                if ((terrain.m_RenderParts & (int)TerrainDrawParts.Details) != 0 && terrain.m_DrawTreesAndDetails &&
                    terrain.m_DetailDrawDistance > 0.001f)
                    record.detailRenderer.Render(record.camera, terrain.m_DetailDrawDistance, layer,
                                                 terrain.m_DetailDensity);
                if (terrain.DrawsTrees())
                    record.treeRenderer.Render(record.camera, Light.GetLights(LightType.Directional, layer),
                                               terrain.m_TreeBillboardDistance, terrain.m_TreeDistance,
                                               terrain.m_TreeCrossFadeLength, terrain.m_TreeMaximumFullLODCount, layer);
            }
        }

        bool DrawsTrees()
        {
            return (m_RenderParts & (int)TerrainDrawParts.Trees) != 0 && m_DrawTreesAndDetails &&
                   m_TreeDistance > 0.001f;
        }

        // Tree shadows for the current camera; no engine path calls it, scripts may.
        static void CullAllTerrainsShadowCaster(Light light)
        {
            foreach (Terrain terrain in s_ActiveTerrains.ToArray())
            {
                if (terrain == null)
                    continue;
                PerCameraRenderers record = terrain.GetCurrentCameraRenderers();
                if (record != null && terrain.DrawsTrees())
                    record.treeRenderer.RenderShadowCasters(
                        light, record.camera, Mathf.Min(terrain.m_TreeBillboardDistance, terrain.m_TreeDistance),
                        terrain.m_TreeMaximumFullLODCount, terrain.gameObject.layer);
            }
        }
    }
}
