using System.Collections;
using System.IO;
using System.Reflection;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.TerrainDrawing
{
    // One player for the assembly, whose main data maps the built-in terrain shaders, on an empty level.
    [SetUpFixture]
    public class TerrainRenderPlayer
    {
        public const float kFrame = 0.02f;

        [SetUp]
        public void StartThePlayer()
        {
            string application = Path.Combine(Path.GetDirectoryName(typeof(TerrainRenderPlayer).Assembly.Location),
                                              "../../managed-api/tests/Terrain/render-player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            PlayerProbe.RunFrames(1, kFrame);
        }

        [TearDown]
        public void ShutThePlayerDown() { Assert.IsTrue(PlayerProbe.Shutdown()); }
    }

    // Terrain components drawn by cameras on the headless screen: a 20 x 20 square of red splat,
    // the screen read back after each render.
    [TestFixture]
    public class TerrainRenderTests
    {
        const int kTerrainLayer = 8;
        const BindingFlags kAny = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;
        readonly System.Collections.Generic.List<Object> m_Made = new System.Collections.Generic.List<Object>();
        Texture2D m_Red;

        [SetUp]
        public void MakeTheSplat()
        {
            m_Red = new Texture2D(4, 4, TextureFormat.RGB24, false);
            var pixels = new Color[16];
            for (int i = 0; i < pixels.Length; ++i)
                pixels[i] = Color.red;
            m_Red.SetPixels(pixels);
            m_Red.Apply();
            m_Made.Add(m_Red);
            var sun = new GameObject("Sun", typeof(Light));
            sun.light.type = LightType.Directional;
            sun.transform.rotation = Quaternion.Euler(90, 0, 0);
            m_Made.Add(sun);
        }

        [TearDown]
        public void DestroyEverything()
        {
            foreach (Object made in m_Made)
                if (made != null)
                    Object.DestroyImmediate(made);
            m_Made.Clear();
            PlayerProbe.RunFrames(1, TerrainRenderPlayer.kFrame);
        }

        // A terrain of flat heights whose corner is at the position.
        Terrain MakeTerrain(Vector3 corner, float height)
        {
            var data = new TerrainData();
            data.heightmapResolution = 33;
            data.size = new Vector3(20, 10, 20);
            var splat = new SplatPrototype();
            splat.texture = m_Red;
            splat.tileSize = new Vector2(20, 20);
            data.splatPrototypes = new[] { splat };
            SetFlatHeight(data, height);
            m_Made.Add(data);
            GameObject gameObject = Terrain.CreateTerrainObject(data);
            gameObject.layer = kTerrainLayer;
            gameObject.transform.position = corner;
            m_Made.Add(gameObject);
            return (Terrain)gameObject.GetComponent(typeof(Terrain));
        }

        static void SetFlatHeight(TerrainData data, float height)
        {
            int n = data.heightmapResolution;
            var heights = new float[n, n];
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                    heights[y, x] = height;
            data.SetHeights(0, 0, heights);
        }

        // A camera at the height over the point, looking straight down, clearing to black.
        Camera MakeCamera(string name, Vector3 position, Rect viewport)
        {
            var gameObject = new GameObject(name, typeof(Camera));
            m_Made.Add(gameObject);
            gameObject.transform.position = position;
            gameObject.transform.rotation = Quaternion.Euler(90, 0, 0);
            Camera camera = gameObject.camera;
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = Color.black;
            camera.rect = viewport;
            camera.farClipPlane = 100;
            return camera;
        }

        static Color[] Render()
        {
            PlayerProbe.RunFrames(1, TerrainRenderPlayer.kFrame);
            PlayerProbe.RenderCameras();
            int width = (int)Camera.GetScreenWidth(), height = (int)Camera.GetScreenHeight();
            var texture = new Texture2D(width, height, TextureFormat.RGB24, false);
            texture.ReadPixels(new Rect(0, 0, width, height), 0, 0, false);
            Color[] pixels = texture.GetPixels();
            Object.DestroyImmediate(texture);
            return pixels;
        }

        // The pixel at a fraction of the screen's width and height.
        static Color At(Color[] pixels, float x, float y)
        {
            int width = (int)Camera.GetScreenWidth(), height = (int)Camera.GetScreenHeight();
            return pixels[(int)(y * height) * width + (int)(x * width)];
        }

        static void AssertTerrain(Color pixel, string what)
        {
            Assert.That(pixel.r, Is.GreaterThan(0.2f), what + ": " + pixel);
            Assert.That(pixel.r, Is.GreaterThan(pixel.g + 0.1f), what + " in the splat's red: " + pixel);
        }

        static void AssertBackground(Color pixel, string what)
        {
            Assert.That(pixel.r + pixel.g + pixel.b, Is.LessThan(0.05f), what + ": " + pixel);
        }

        static IList Records(Terrain terrain)
        {
            return (IList) typeof(Terrain).GetField("m_Renderers", kAny).GetValue(terrain);
        }

        static object Field(object record, string name)
        {
            return record.GetType().GetField(name, kAny).GetValue(record);
        }

        static int LightmapIndexOf(object renderer)
        {
            return (int)renderer.GetType().GetProperty("lightmapIndex", kAny).GetValue(renderer, null);
        }

        // Each camera that sees the terrain's layer gets a record of its own and draws the terrain;
        // one that does not gets none and draws nothing of it.
        [Test]
        public void EachCameraThatSeesItsLayerDrawsTheTerrainThroughItsOwnRecord()
        {
            Terrain terrain = MakeTerrain(new Vector3(-10, 0, -10), 0);
            Camera left = MakeCamera("Left", new Vector3(0, 20, 0), new Rect(0, 0, 0.5f, 1));
            Camera right = MakeCamera("Right", new Vector3(0, 20, 0), new Rect(0.5f, 0, 0.5f, 1));
            right.cullingMask = ~(1 << kTerrainLayer);

            Color[] pixels = Render();
            AssertTerrain(At(pixels, 0.25f, 0.5f), "the left camera's view");
            AssertBackground(At(pixels, 0.75f, 0.5f), "the right camera, blind to the layer");
            IList records = Records(terrain);
            Assert.AreEqual(1, records.Count);
            Assert.AreSame(left, Field(records[0], "camera"));

            right.cullingMask = ~0;
            pixels = Render();
            AssertTerrain(At(pixels, 0.75f, 0.5f), "the right camera once it sees the layer");
            records = Records(terrain);
            Assert.AreEqual(2, records.Count, "one record a camera");
            Assert.AreNotSame(Field(records[0], "terrainRenderer"), Field(records[1], "terrainRenderer"));
            Render();
            Assert.AreEqual(2, Records(terrain).Count, "the records are kept from render to render");
        }

        // Heights changed on the data reach the drawing at the next render; a reload of everything
        // drops the records at once and the next render makes them again.
        [Test]
        public void ChangesOfTheDataReachTheNextRender()
        {
            Terrain terrain = MakeTerrain(new Vector3(-10, 0, -10), 0);
            Camera camera = MakeCamera("Camera", new Vector3(0, 20, 0), new Rect(0, 0, 1, 1));
            camera.farClipPlane = 15;
            AssertBackground(At(Render(), 0.5f, 0.5f), "the ground lies beyond the far plane");
            SetFlatHeight(terrain.terrainData, 1);
            AssertTerrain(At(Render(), 0.5f, 0.5f), "raised 10 into the view");

            Assert.AreEqual(1, Records(terrain).Count);
            terrain.gameObject.SendMessage("OnTerrainChanged", 8);
            Assert.AreEqual(0, Records(terrain).Count, "a reload of everything drops the records at once");
            AssertTerrain(At(Render(), 0.5f, 0.5f), "drawn by a fresh record");
            Assert.AreEqual(1, Records(terrain).Count);

            terrain.transform.position = new Vector3(-10, 0, -10.001f);
            object before = Field(Records(terrain)[0], "terrainRenderer");
            Render();
            Assert.AreNotSame(before, Field(Records(terrain)[0], "terrainRenderer"),
                              "a moved terrain builds its records anew");
        }

        // Neighbours side by side are drawn together, seam and all; a destroyed neighbour counts as none.
        [Test]
        public void NeighboursDrawTogetherAndOneDestroyedIsNone()
        {
            Terrain west = MakeTerrain(new Vector3(-20, 0, -10), 0);
            Terrain east = MakeTerrain(new Vector3(0, 0, -10), 0);
            west.SetNeighbors(null, null, east, null);
            east.SetNeighbors(west, null, null, null);
            MakeCamera("Camera", new Vector3(0, 20, 0), new Rect(0, 0, 1, 1));
            PlayerProbe.TakeLog();
            Color[] pixels = Render();
            AssertTerrain(At(pixels, 0.3f, 0.5f), "the west terrain");
            AssertTerrain(At(pixels, 0.7f, 0.5f), "the east terrain");
            AssertTerrain(At(pixels, 0.5f, 0.5f), "the seam");
            Assert.AreEqual(1, Records(west).Count);
            Assert.AreEqual(1, Records(east).Count);

            Object.DestroyImmediate(east.gameObject);
            pixels = Render();
            AssertTerrain(At(pixels, 0.3f, 0.5f), "the west terrain alone");
            AssertBackground(At(pixels, 0.7f, 0.5f), "where the east one was");
            CollectionAssert.IsEmpty(System.Array.FindAll(PlayerProbe.TakeLog(), entry => entry.StartsWith("0|")),
                                     "nothing logged as an error");
        }

        // The level loader's and the lightmapper's messages: an index set reaches every renderer of
        // every record, a shift only the terrain's own index.
        [Test]
        public void LightmapMessagesReachTheRecordsRenderers()
        {
            Terrain terrain = MakeTerrain(new Vector3(-10, 0, -10), 0);
            MakeCamera("Camera", new Vector3(0, 20, 0), new Rect(0, 0, 1, 1));
            Render();
            object record = Records(terrain)[0];
            terrain.gameObject.SendMessage("SetLightmapIndex", 3);
            Assert.AreEqual(3, terrain.lightmapIndex);
            foreach (string renderer in new[] { "terrainRenderer", "treeRenderer", "detailRenderer" })
                Assert.AreEqual(3, LightmapIndexOf(Field(record, renderer)), renderer);

            terrain.gameObject.SendMessage("ShiftLightmapIndex", 2);
            Assert.AreEqual(5, terrain.lightmapIndex);
            Assert.AreEqual(3, LightmapIndexOf(Field(record, "terrainRenderer")), "existing renderers keep theirs");

            Terrain.SetLightmapIndexOnAll(1);
            Assert.AreEqual(1, terrain.lightmapIndex);
            Assert.AreEqual(1, LightmapIndexOf(Field(record, "detailRenderer")));
            Assert.AreEqual(1, LightmapIndexOf(Field(Records(terrain)[0], "treeRenderer")));
        }
    }
}
