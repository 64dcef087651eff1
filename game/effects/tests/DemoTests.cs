using System.IO;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.Effects.Tests
{
    // The shipped demo as the player runs it: its data names the engine's and the game's assemblies,
    // its boot scene plays the intro movie and goes on to the harbour (the level MORVASK_LEVEL names), and the game's spinner on the
    // pier turns it about its up axis, 30 degrees a second; the main camera's OnGUI panel draws over
    // the scene and its button stops and restarts the spinner. The boot keeps its settings and save in
    // a folder of the test's own.
    [TestFixture]
    public class DemoTests
    {
        const float kFrame = 0.05f;
        string home;

        // The intro movie (tools/ogg-movie): 160 x 96 pictures, a second each of night, dawn and
        // morning, its sky over its sea.
        const int kMovieWidth = 160, kMovieHeight = 96;
        static readonly Color32[] kMovieSky = { new Color32(24, 32, 72, 255), new Color32(232, 140, 72, 255),
                                                new Color32(250, 220, 150, 255) };
        static readonly Color32[] kMovieSea = { new Color32(12, 28, 52, 255), new Color32(40, 72, 112, 255),
                                                new Color32(32, 104, 160, 255) };
        // The frames from the boot's first to the title scene's, and what the screen showed half a
        // second into each of the movie's seconds: the middle of the left half of its sky and of its
        // sea, and the band above the picture; and the player's frame count then.
        int framesBeforeTitle;
        readonly Color[,] movieSamples = new Color[3, 3];
        readonly int[] movieFrameCounts = new int[3];

        [TestFixtureSetUp]
        public void StartTheDemo()
        {
            home = Path.Combine(Path.GetTempPath(), "morvask-demo-" + System.Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(home);
            System.Environment.SetEnvironmentVariable("XDG_DATA_HOME", home);
            System.Environment.SetEnvironmentVariable(GameBootstrap.LevelVariable, "Harbour");
            string application = Path.Combine(Path.GetDirectoryName(typeof(DemoTests).Assembly.Location), "../..");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the demo's data");
            // The boot's first frame starts the movie; the movie's frames follow, 0.05 s each.
            PlayerProbe.RunFrames(1, kFrame);
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (Application.loadedLevelName != "Harbour" && clock.Elapsed.TotalSeconds < 60)
            {
                PlayerProbe.RunFrames(1, kFrame);
                ++framesBeforeTitle;
                if (framesBeforeTitle % 20 == 10 && framesBeforeTitle < 60)
                    SampleTheMovie(framesBeforeTitle / 20);
            }
            Assert.AreEqual("Harbour", Application.loadedLevelName,
                            "the boot scene loads the harbour it was asked for");
            PlayerProbe.RunFrames(2, kFrame);
        }

        // Where a point of the movie's picture shows, fitted to the screen with its aspect kept, in
        // GUI coordinates (from the top left).
        static Vector2 OnTheScreen(float x, float y)
        {
            float width = Camera.GetScreenWidth(), height = Camera.GetScreenHeight();
            float scale = Mathf.Min(width / kMovieWidth, height / kMovieHeight);
            return new Vector2((width - kMovieWidth * scale) / 2 + x * scale,
                               (height - kMovieHeight * scale) / 2 + y * scale);
        }

        void SampleTheMovie(int second)
        {
            Vector2 sky = OnTheScreen(kMovieWidth / 4, kMovieHeight / 4),
                    sea = OnTheScreen(kMovieWidth / 4, kMovieHeight * 3 / 4);
            movieSamples[second, 0] = Pixel(sky.x, sky.y);
            movieSamples[second, 1] = Pixel(sea.x, sea.y);
            movieSamples[second, 2] = Pixel(Camera.GetScreenWidth() / 2, OnTheScreen(0, 0).y - 1);
            movieFrameCounts[second] = Time.frameCount;
        }

        // The boot scene's intro movie plays full screen for its three seconds, fitted over black,
        // while the player waits, and the harbour follows it: its sky is the camera's clear colour
        // where the movie's was.
        [Test]
        public void TheIntroMoviePlaysAndTheHarbourFollows()
        {
            Assert.That(OnTheScreen(0, 0).y, Is.GreaterThanOrEqualTo(1f), "a screen taller than the picture's aspect");
            for (int second = 0; second < 3; ++second)
            {
                AssertColor(kMovieSky[second], movieSamples[second, 0], "the sky of second " + second);
                AssertColor(kMovieSea[second], movieSamples[second, 1], "the sea of second " + second);
                AssertColor(Color.black, movieSamples[second, 2], "the band above the picture in second " + second);
            }
            CollectionAssert.AreEqual(new[] { movieFrameCounts[0], movieFrameCounts[0], movieFrameCounts[0] },
                                      movieFrameCounts, "no frame of the player while the movie plays");
            Assert.That(framesBeforeTitle, Is.GreaterThanOrEqualTo(60),
                        "the title scene loads once the movie's 3 s are over");
            Assert.That(Time.frameCount, Is.GreaterThan(movieFrameCounts[0]), "the player runs again");

            var target = new RenderTexture(64, 64, 24);
            try
            {
                Color sky = RenderHarbour(target)[32, 60];
                AssertColor(new Color32(140, 179, 217, 255), sky, "the harbour's sky after the movie");
            }
            finally
            {
                Object.DestroyImmediate(target);
            }
        }

        [TestFixtureTearDown]
        public void ShutTheDemoDown()
        {
            Assert.IsTrue(PlayerProbe.Shutdown());
            Directory.Delete(home, true);
        }

        // The mooring posts' script plants its posts and batches them: every post draws its own sub-mesh
        // of one combined mesh, placed by the row's transform.
        [Test]
        public void TheMooringPostsShareOneStaticBatch()
        {
            GameObject row = GameObject.Find("Mooring Posts");
            Assert.IsNotNull(row);
            Assert.AreEqual(8, row.transform.childCount);
            Mesh combined = row.transform.GetChild(0).GetComponent<MeshFilter>().sharedMesh;
            Assert.AreEqual("Combined Mesh (root: Mooring Posts)", combined.name);
            Assert.AreEqual(8, combined.subMeshCount);
            for (int i = 0; i < row.transform.childCount; ++i)
            {
                Transform post = row.transform.GetChild(i);
                Assert.AreSame(combined, post.GetComponent<MeshFilter>().sharedMesh, post.name);
                Assert.IsTrue(post.renderer.isPartOfStaticBatch, post.name);
                Assert.AreSame(row.transform, post.renderer.staticBatchRootTransform, post.name);
                Assert.Less((post.renderer.bounds.center - post.position).magnitude, 1e-3f,
                            post.name + "'s bounds at " + post.renderer.bounds.center + ", the post at " +
                                post.position);
            }
        }

        [Test]
        public void TheDemoLoadsItsScriptsAndThePierSpins()
        {
            GameObject pier = GameObject.Find("Pier");
            Assert.IsNotNull(pier);
            UpSpinner spinner = pier.GetComponent<UpSpinner>();
            Assert.IsNotNull(spinner, "the pier's script component is the game's UpSpinner");
            Assert.IsInstanceOf<MonoBehaviour>(spinner);
            Assert.AreEqual(30f, spinner.degreesPerSecond, "the packed field");

            Quaternion before = pier.transform.localRotation;
            PlayerProbe.RunFrames(10, kFrame);
            Quaternion after = pier.transform.localRotation;
            Quaternion turn = Quaternion.Inverse(before) * after;
            Vector3 axis;
            float degrees;
            turn.ToAngleAxis(out degrees, out axis);
            Assert.AreEqual(15f, degrees, 0.05f, "10 frames of 0.05 s at 30 degrees a second");
            Assert.AreEqual(1f, Vector3.Dot(axis, Vector3.up), 1e-4f, "about the up axis");
        }

        // The torch burns, the legacy dust drifts, and each burst of sparks (1.6 s of life, every 1.2 s)
        // pops where it dies through the sparks' death sub-emitter, which emits nothing by itself.
        [Test]
        public void TheTorchBurnsTheDustDriftsAndTheSparksPopWhereTheyDie()
        {
            ParticleSystem sparks = GameObject.Find("Sparks").GetComponent<ParticleSystem>();
            ParticleSystem pops = GameObject.Find("Spark Pops").GetComponent<ParticleSystem>();
            PlayerProbe.MoveScene(true);
            PlayerProbe.RunFrames(1, kFrame);
            Assert.Greater(sparks.particleCount, 0, "each burst outlives the sparks' cycle");
            int seen = 0;
            for (int frame = 0; frame < 50 && seen == 0; ++frame)
            {
                PlayerProbe.RunFrames(1, kFrame);
                seen = pops.particleCount;
            }
            Assert.Greater(seen, 0, "within 2.5 s the dying sparks hand their places to the pops");
            Assert.Greater(GameObject.Find("Torch").GetComponent<ParticleSystem>().particleCount, 0, "the torch");
            Assert.Greater(GameObject.Find("Pier Dust").GetComponent<ParticleEmitter>().particleCount, 0, "the dust");
            PlayerProbe.MoveScene(false);
        }

        // The lantern bearer walks the harbour's baked mesh at its speed, from its start beside the
        // tower towards the game's point B, standing its base offset above the water.
        [Test]
        public void TheLanternBearerWalksTheBakedHarbour()
        {
            GameObject bearer = GameObject.Find("Lantern Bearer");
            Assert.IsNotNull(bearer);
            NavMeshAgent agent = bearer.GetComponent<NavMeshAgent>();
            HarbourWalker walker = bearer.GetComponent<HarbourWalker>();
            Assert.IsNotNull(agent, "the bearer carries an agent");
            Assert.IsNotNull(walker, "and the game's walker");
            Assert.IsTrue(agent.hasPath || agent.pathPending, "the walker sent it somewhere");

            PlayerProbe.MoveScene(true);

            Vector3 target = agent.destination;
            Vector3 before = bearer.transform.position;
            PlayerProbe.RunFrames(20, kFrame);
            PlayerProbe.MoveScene(false);
            Vector3 after = bearer.transform.position;
            Vector3 step = after - before;
            step.y = 0f;
            Assert.That(step.magnitude, Is.GreaterThan(0.3f),
                        "a second of walking moves it: " + before + " to " + after);
            Assert.That(step.magnitude, Is.LessThanOrEqualTo(agent.speed * 1f + 0.01f), "no faster than its speed");
            Assert.AreEqual(agent.baseOffset, after.y, 0.1f, "its base offset above the water");
            Vector3 toTarget = target - before, toTargetAfter = target - after;
            toTarget.y = toTargetAfter.y = 0f;
            Assert.That(toTargetAfter.magnitude, Is.LessThan(toTarget.magnitude), "it walked towards its destination");
        }

        // What the main camera draws of the harbour alone, into a small target: no title, flare or bloom.
        static Image RenderHarbour(RenderTexture target)
        {
            Camera main = Camera.main;
            var layers = new[] { (Behaviour)main.GetComponent("GUILayer"), (Behaviour)main.GetComponent("FlareLayer"),
                                 main.GetComponent<BlurBlendEffect>() };
            foreach (Behaviour layer in layers)
                layer.enabled = false;
            main.targetTexture = target;
            main.Render();
            main.targetTexture = null;
            foreach (Behaviour layer in layers)
                layer.enabled = true;
            return Image.Read(target);
        }

        // The pixels where two pictures differ, with the box about them (xMin, yMin, xMax, yMax).
        static int Difference(Image a, Image b, out Rect box)
        {
            int count = 0;
            float xMin = a.Width, yMin = a.Height, xMax = -1, yMax = -1;
            for (int y = 0; y < a.Height; ++y)
                for (int x = 0; x < a.Width; ++x)
                {
                    Color p = a[x, y], q = b[x, y];
                    if (Mathf.Abs(p.r - q.r) + Mathf.Abs(p.g - q.g) + Mathf.Abs(p.b - q.b) < 6f / 255)
                        continue;
                    ++count;
                    xMin = Mathf.Min(xMin, x);
                    yMin = Mathf.Min(yMin, y);
                    xMax = Mathf.Max(xMax, x);
                    yMax = Mathf.Max(yMax, y);
                }
            box = Rect.MinMaxRect(xMin, yMin, xMax, yMax);
            return count;
        }

        // A world point in the target's pixels (from the bottom left), as the main camera draws into it.
        static Vector3 InTarget(Vector3 p, RenderTexture target)
        {
            Camera.main.targetTexture = target;
            Vector3 v = Camera.main.WorldToViewportPoint(p);
            Camera.main.targetTexture = null;
            return new Vector3(v.x * target.width, v.y * target.height, v.z);
        }

        // The box in target pixels that a world box covers on the main camera.
        static Rect OnScreen(Bounds bounds, RenderTexture target)
        {
            float xMin = float.MaxValue, yMin = float.MaxValue, xMax = float.MinValue, yMax = float.MinValue;
            for (int corner = 0; corner < 8; ++corner)
            {
                Vector3 p = bounds.center + Vector3.Scale(bounds.extents, new Vector3((corner & 1) != 0 ? 1 : -1,
                                                                                      (corner & 2) != 0 ? 1 : -1,
                                                                                      (corner & 4) != 0 ? 1 : -1));
                Vector3 v = InTarget(p, target);
                xMin = Mathf.Min(xMin, v.x);
                xMax = Mathf.Max(xMax, v.x);
                yMin = Mathf.Min(yMin, v.y);
                yMax = Mathf.Max(yMax, v.y);
            }
            return Rect.MinMaxRect(xMin - 1, yMin - 1, xMax + 1, yMax + 1);
        }

        static bool Inside(Rect inner, Rect outer)
        {
            return inner.xMin >= outer.xMin && inner.yMin >= outer.yMin && inner.xMax <= outer.xMax &&
                   inner.yMax <= outer.yMax;
        }

        // The deckhand, a figure of boxes the packer skinned to five bones, strolls along the pier towards the
        // camera (its root's clip, 0.9 of the deck in 7 s) while its own walk swings its legs and arms: the bones
        // turn, the renderer's bounds move with it, and its drawn pixels stay within them. Its projector
        // darkens the deck about its feet, and not the deckhand's own layer.
        [Test]
        public void TheDeckhandStrollsThePierSwingingItsLegsUnderItsBlobShadow()
        {
            GameObject deckhand = GameObject.Find("Deckhand");
            Assert.IsNotNull(deckhand);
            var skin = (SkinnedMeshRenderer)deckhand.renderer;
            Assert.IsNotNull(skin, "the deckhand draws through its skinned renderer");
            Assert.AreEqual(5, skin.bones.Length);
            Assert.AreEqual(48 * 3, skin.sharedMesh.vertexCount, "six boxes of 24 vertices");
            Transform leg = GameObject.Find("Deckhand Left Leg").transform;
            Projector shadow = GameObject.Find("Deckhand Shadow").GetComponent<Projector>();
            UpSpinner spinner = GameObject.Find("Pier").GetComponent<UpSpinner>();
            spinner.enabled = false;
            PlayerProbe.MoveScene(true);
            var target = new RenderTexture(288, 192, 24);
            try
            {
                WatchTheStroll(deckhand, skin, leg, shadow, target);
            }
            finally
            {
                PlayerProbe.MoveScene(false);
                spinner.enabled = skin.enabled = shadow.enabled = true;
                Object.DestroyImmediate(target);
            }
        }

        // Two looks at the deckhand, 1.5 s apart, with the leg's swing between them.
        static void WatchTheStroll(GameObject deckhand, SkinnedMeshRenderer skin, Transform leg, Projector shadow,
                                   RenderTexture target)
        {
            Vector3[] at = new Vector3[2];
            Rect[] drawn = new Rect[2];
            float forward = float.MinValue, back = float.MaxValue;
            for (int time = 0; time < 2; ++time)
            {
                for (int frame = 0; time == 1 && frame < 30; ++frame)
                {
                    PlayerProbe.RunFrames(1, kFrame);
                    float swing = 2 * Mathf.Asin(leg.localRotation.x) * Mathf.Rad2Deg;
                    forward = Mathf.Max(forward, swing);
                    back = Mathf.Min(back, swing);
                }
                at[time] = deckhand.transform.position;
                Image with = RenderHarbour(target);
                Bounds bounds = skin.bounds;
                Assert.That(bounds.Contains(GameObject.Find("Deckhand Hips").transform.position),
                            "the hips in " + bounds);
                Assert.AreEqual(at[time].x, bounds.center.x, 0.2f, "the bounds about the deckhand: " + bounds);
                Assert.AreEqual(at[time].z, bounds.center.z, 0.5f, "the bounds about the deckhand: " + bounds);
                Assert.That(bounds.min.y, Is.InRange(0.5f, 0.85f), "its feet on the deck: " + bounds);
                Assert.That(bounds.max.y, Is.InRange(2.3f, 2.6f), "its head 1.8 above them: " + bounds);

                shadow.enabled = false;
                Image unshadowed = RenderHarbour(target);
                skin.enabled = false;
                Image without = RenderHarbour(target);
                skin.enabled = shadow.enabled = true;
                int figure = Difference(unshadowed, without, out drawn[time]);
                Assert.Greater(figure, 40, "the deckhand is drawn");
                Assert.IsTrue(Inside(drawn[time], OnScreen(bounds, target)),
                              "drawn at " + drawn[time] + " within its bounds' " + OnScreen(bounds, target));
                Rect darkened;
                int shade = Difference(with, unshadowed, out darkened);
                Assert.Greater(shade, 3, "its blob shadow falls on the deck");
                Vector3 feet = InTarget(at[time], target);
                Assert.AreEqual(feet.x, darkened.center.x, 6f, "the shadow about its feet: " + darkened);
                Assert.AreEqual(feet.y, darkened.center.y, 6f, "the shadow about its feet: " + darkened);
                for (int y = (int)darkened.yMin; y <= darkened.yMax; ++y)
                    for (int x = (int)darkened.xMin; x <= darkened.xMax; ++x)
                        Assert.That(with[x, y].grayscale, Is.LessThanOrEqualTo(unshadowed[x, y].grayscale + 2f / 255),
                                    "a shadow only darkens, at " + x + ", " + y);
            }
            Assert.AreEqual(1.5f * 0.9f * 9f / 7f, (at[1] - at[0]).magnitude, 0.02f,
                            "one and a half seconds of strolling");
            Assert.AreEqual(25f, forward, 1.5f, "the leg swings 25 degrees forward");
            Assert.AreEqual(-25f, back, 1.5f, "and as far back");
            Assert.That(drawn[1].height, Is.GreaterThan(drawn[0].height),
                        "the drawn figure came nearer: " + drawn[0] + " to " + drawn[1]);
        }

        // The deckhand as its skinned renderer draws it, against the same pose skinned here (each vertex
        // by its weighted bones' matrices times their bind poses) and drawn as a plain mesh with the
        // same material, probes left out of both.
        [Test]
        public void TheDeckhandIsDrawnAsItsBonesPlaceItsMesh()
        {
            var skin = (SkinnedMeshRenderer)GameObject.Find("Deckhand").renderer;
            Projector shadow = GameObject.Find("Deckhand Shadow").GetComponent<Projector>();
            var plain = new GameObject("Plain Deckhand");
            var target = new RenderTexture(288, 192, 24);
            try
            {
                PlayerProbe.MoveScene(true);
                PlayerProbe.RunFrames(7, kFrame);
                skin.useLightProbes = shadow.enabled = false;
                Image skinned = RenderHarbour(target);

                Mesh source = skin.sharedMesh;
                Transform[] bones = skin.bones;
                Matrix4x4[] poses = source.bindposes;
                BoneWeight[] weights = source.boneWeights;
                Vector3[] vertices = source.vertices, normals = source.normals;
                for (int v = 0; v < vertices.Length; ++v)
                {
                    BoneWeight w = weights[v];
                    int[] index = { w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3 };
                    float[] weight = { w.weight0, w.weight1, w.weight2, w.weight3 };
                    Vector3 p = Vector3.zero, n = Vector3.zero;
                    for (int k = 0; k < 4; ++k)
                    {
                        Matrix4x4 m = bones[index[k]].localToWorldMatrix * poses[index[k]];
                        p += m.MultiplyPoint3x4(vertices[v]) * weight[k];
                        n += m.MultiplyVector(normals[v]) * weight[k];
                    }
                    vertices[v] = p;
                    normals[v] = n.normalized;
                }
                var posed = new Mesh();
                posed.vertices = vertices;
                posed.normals = normals;
                posed.uv = source.uv;
                posed.triangles = source.triangles;
                plain.AddComponent<MeshFilter>().sharedMesh = posed;
                ((Renderer)plain.AddComponent("MeshRenderer")).sharedMaterial = skin.sharedMaterial;
                skin.enabled = false;
                Image byHand = RenderHarbour(target);
                plain.renderer.enabled = false;
                Image without = RenderHarbour(target);

                Rect figure, mismatch;
                Assert.Greater(Difference(skinned, without, out figure), 40, "the deckhand is drawn");
                int differing = Difference(skinned, byHand, out mismatch);
                Assert.LessOrEqual(differing, 3, "pixels unlike the pose skinned by hand, about " + mismatch);
                Object.DestroyImmediate(posed);
            }
            finally
            {
                PlayerProbe.MoveScene(false);
                skin.useLightProbes = shadow.enabled = skin.enabled = true;
                Object.DestroyImmediate(plain);
                Object.DestroyImmediate(target);
            }
        }

        // The harbour's probes (a box of eight about the pier's sweep, warm on the lighthouse's side
        // at x = -1, cool at x = 8, ambient terms only) light the deckhand: the probe at its centre
        // blends them by x alone, and with them its drawn figure is lighter than without.
        [Test]
        public void TheHarbourProbesLightTheDeckhand()
        {
            LightProbes probes = LightmapSettings.lightProbes;
            Assert.IsNotNull(probes, "the harbour packs a probe set");
            Assert.AreEqual(8, probes.count);
            Assert.AreEqual(6 + 12, probes.cellCount,
                            "six inside, an outer cell beyond each of the hull's twelve triangles");
            var skin = (SkinnedMeshRenderer)GameObject.Find("Deckhand").renderer;
            Assert.IsTrue(skin.useLightProbes);
            Vector3 centre = skin.bounds.center;
            var sh = new float[27];
            probes.GetInterpolatedLightProbe(centre, skin, sh);
            float cool = (centre.x + 1) / 9;
            float[] warmSide = { 0.30f, 0.18f, 0.06f }, coolSide = { 0.02f, 0.08f, 0.20f };
            for (int k = 0; k < 27; ++k)
            {
                float expected = k < 3 ? Mathf.Lerp(warmSide[k], coolSide[k], cool) / 0.2820948f : 0;
                Assert.AreEqual(expected, sh[k], 1e-4f, "coefficient " + k + " at " + centre);
            }

            var target = new RenderTexture(288, 192, 24);
            float[] baked = probes.coefficients;
            try
            {
                Image lit = RenderHarbour(target);
                probes.coefficients = new float[baked.Length];
                Image unlit = RenderHarbour(target);
                skin.enabled = false;
                Image without = RenderHarbour(target);
                Rect figure;
                Assert.Greater(Difference(lit, without, out figure), 40, "the deckhand is drawn");
                // Over the figure the probes add their light, against the same set made dark, times the
                // cloth's colour (less the fog), in the green and blue that no other light saturates.
                float[] gained = new float[3];
                int pixels = 0;
                for (int y = (int)figure.yMin; y <= figure.yMax; ++y)
                    for (int x = (int)figure.xMin; x <= figure.xMax; ++x)
                    {
                        Color a = lit[x, y], b = unlit[x, y], c = without[x, y];
                        if (Mathf.Abs(a.r - c.r) + Mathf.Abs(a.g - c.g) + Mathf.Abs(a.b - c.b) < 6f / 255)
                            continue;
                        ++pixels;
                        for (int k = 0; k < 3; ++k)
                        {
                            Assert.That(a[k], Is.GreaterThanOrEqualTo(b[k] - 1f / 255),
                                        "channel " + k + " at " + x + ", " + y);
                            gained[k] += a[k] - b[k];
                        }
                    }
                float[] cloth = { 200f / 255, 90f / 255, 40f / 255 };
                for (int k = 1; k < 3; ++k)
                {
                    float expected = cloth[k] * Mathf.Lerp(warmSide[k], coolSide[k], cool);
                    Assert.That(gained[k] / pixels / expected, Is.InRange(0.7f, 1.05f),
                                "channel " + k + ": " + gained[k] / pixels + " gained, " + expected + " at most");
                }
            }
            finally
            {
                probes.coefficients = baked;
                skin.enabled = true;
                Object.DestroyImmediate(target);
            }
        }

        // The pixel at GUI coordinates (from the top left) of the frame just drawn.
        static Color Pixel(float x, float y)
        {
            int height = (int)Camera.GetScreenHeight();
            var read = new Texture2D(1, 1, TextureFormat.RGB24, false);
            read.ReadPixels(new Rect(x, height - 1 - y, 1, 1), 0, 0, false);
            Color c = read.GetPixel(0, 0);
            Object.DestroyImmediate(read);
            return c;
        }

        static void AssertColor(Color expected, Color actual, string what)
        {
            float d = Mathf.Max(Mathf.Abs(expected.r - actual.r),
                                Mathf.Max(Mathf.Abs(expected.g - actual.g), Mathf.Abs(expected.b - actual.b)));
            Assert.That(d, Is.LessThan(8f / 255f), what + ": " + actual + " where " + expected + " was expected");
        }

        int m_Finger;

        // A press and a release at one point, a frame each; the shell counts from the top as the GUI does.
        void Click(float x, float y)
        {
            ++m_Finger;
            InputProbe.Touch(m_Finger, 0, x, y, x, y, new long[] { m_Finger });
            PlayerProbe.RunFrames(1, kFrame);
            InputProbe.Touch(m_Finger, 3, x, y, x, y, new long[0]);
            PlayerProbe.RunFrames(1, kFrame);
        }

        [Test]
        public void ThePanelIsDrawnOverTheSceneAndItsButtonStopsAndRestartsTheSpinner()
        {
            Camera main = GameObject.Find("Main Camera").camera;
            Assert.IsNotNull(main.GetComponent<DemoPanel>(), "the panel sits on the main camera");
            UpSpinner spinner = GameObject.Find("Pier").GetComponent<UpSpinner>();
            Assert.IsTrue(spinner.enabled);

            PlayerProbe.RunFrames(1, kFrame);
            Rect panel = DemoPanel.PanelRect(), button = DemoPanel.ButtonRect();
            AssertColor(DemoPanel.kPanelColor, Pixel(panel.x + 1, panel.yMax - 2), "the panel's box");
            AssertColor(DemoPanel.kButtonColor, Pixel(button.x + 1, button.y + 1), "the button, not hovered");
            Color beside = Pixel(panel.x - 2, panel.y + 1);
            Assert.That(Mathf.Abs(beside.b - DemoPanel.kPanelColor.b) + Mathf.Abs(beside.r - DemoPanel.kPanelColor.r),
                        Is.GreaterThan(0.1f), "the scene beside the panel is not covered: " + beside);

            Click(button.x + 2, button.yMax - 2);
            Assert.IsFalse(spinner.enabled, "a click on the button stops the spinner");
            Quaternion stopped = GameObject.Find("Pier").transform.localRotation;
            PlayerProbe.RunFrames(4, kFrame);
            Assert.AreEqual(stopped, GameObject.Find("Pier").transform.localRotation, "the pier stands still");

            Click(panel.x + 1, panel.y + 1);
            Assert.IsFalse(spinner.enabled, "a click on the panel beside the button does nothing");
            Click(button.x + 2, button.yMax - 2);
            Assert.IsTrue(spinner.enabled, "a second click on the button spins it again");
        }

        // The logbook window below the caption, laid out by GUILayout: its field takes a name typed on
        // the on-screen keyboard and its button logs it. The probe's screen is 64 pixels square, so
        // only the window's top left corner shows; touches reach the rest.
        [Test]
        public void TheLogbookWindowTakesAShipsNameFromTheOnScreenKeyboard()
        {
            DemoLogbook logbook = GameObject.Find("Main Camera").GetComponent<DemoLogbook>();
            Assert.IsNotNull(logbook, "the logbook sits on the main camera");
            PlayerProbe.RunFrames(2, kFrame);
            Rect window = logbook.windowRect;
            Assert.AreEqual(new Vector2(4, 48), new Vector2(window.x, window.y));
            Assert.That(window.width, Is.GreaterThan(140), "laid out around its row: " + window);
            Assert.That(window.height, Is.GreaterThan(40).And.LessThan(80),
                        "the title band, the row and the button: " + window);
            AssertColor(DemoLogbook.kWindowColor, Pixel(window.x + 1, window.y + 1), "the window's corner");

            Click(window.x + 60, window.y + 24);
            Assert.IsTrue(TouchScreenKeyboard.visible, "a press on the field opens the keyboard");
            InputProbe.Type(" Sloop");
            PlayerProbe.RunFrames(1, kFrame);
            Assert.AreEqual("Brig Sloop", logbook.shipName, "the field follows the keyboard");
            InputProbe.Key(13, true);
            InputProbe.Key(13, false);
            PlayerProbe.RunFrames(2, kFrame);
            Assert.IsFalse(TouchScreenKeyboard.visible, "Return ends the input");
            Assert.AreEqual("", logbook.logged);
            Click(window.x + 20, window.yMax - 10);
            Assert.AreEqual("Brig Sloop", logbook.logged, "the button logs the name");
        }

        static Image Blur(Image image, float du, float dv)
        {
            return Image.Draw(image.Width, image.Height,
                              (u, v) =>
                                  image.Sample(u, v) * 0.4f +
                                  (image.Sample(u + du, v + dv) + image.Sample(u - du, v - dv)) * 0.2f +
                                  (image.Sample(u + 2 * du, v + 2 * dv) + image.Sample(u - 2 * du, v - 2 * dv)) * 0.1f);
        }

        // The main camera's soft bloom: the frame at a quarter size, blurred once each way by the spread
        // in texels, added back above the threshold at the composite amount. At the demo's threshold the
        // sky keeps its colour; at a lower one the bright sky glows.
        [Test]
        public void TheHarbourGlowsSoftlyWhereItIsBright()
        {
            Camera main = Camera.main;
            var bloom = main.GetComponent<BlurBlendEffect>();
            Assert.IsNotNull(bloom, "the bloom sits on the main camera");
            Assert.IsTrue(bloom.enabled, "and runs on this device");
            float demoThreshold = bloom.threshold;
            // The screen-space title draws after the effects, and the lamp's flare fades from one render
            // to the next: without them the picture is the bloom's source.
            var layers = new[] { (Behaviour)main.GetComponent("GUILayer"), (Behaviour)main.GetComponent("FlareLayer") };
            foreach (Behaviour layer in layers)
                layer.enabled = false;
            var target = new RenderTexture(96, 64, 24);
            main.targetTexture = target;
            bloom.enabled = false;
            main.Render();
            Image plain = Image.Read(target);
            bloom.enabled = true;
            Image quarter = Image.Draw(24, 16, Image.Draw(48, 32, plain.Sample).Sample);
            Image blurred = Blur(Blur(quarter, 0, bloom.spread / 16), bloom.spread / 24, 0);
            foreach (float threshold in new[] { demoThreshold, 0.6f })
            {
                bloom.threshold = threshold;
                main.Render();
                Image glowing = Image.Read(target);
                int brighter = 0;
                for (int y = 0; y < plain.Height; ++y)
                    for (int x = 0; x < plain.Width; ++x)
                    {
                        Vector2 at = plain.Centre(x, y);
                        Color c = plain[x, y], g = blurred.Sample(at.x, at.y), drawn = glowing[x, y];
                        Color glow = new Color(Mathf.Max(g.r - threshold, 0), Mathf.Max(g.g - threshold, 0),
                                               Mathf.Max(g.b - threshold, 0)) *
                                     bloom.compositeAmount;
                        Color expected = c + glow;
                        for (int i = 0; i < 3; ++i)
                            Assert.AreEqual(Mathf.Clamp01(expected[i]), drawn[i], 2.5f / 255,
                                            "channel " + i + " at " + x + ", " + y + " above " + threshold);
                        brighter += drawn.b > c.b + 2f / 255 ? 1 : 0;
                    }
                if (threshold == demoThreshold)
                    Assert.AreEqual(plain[48, 60], glowing[48, 60], "the sky keeps its colour");
                else
                    Assert.Greater(brighter, plain.Width * plain.Height / 10, "the sky glows above " + threshold);
            }
            bloom.threshold = demoThreshold;
            main.targetTexture = null;
            foreach (Behaviour layer in layers)
                layer.enabled = true;
            Object.DestroyImmediate(target);
        }

        // The walker's way to the boat: the baked mesh routes it over the gangway's off-mesh link, past
        // the watchman who stands on the straight line there; the crowd steps it round him, it jumps the
        // link onto the deck to the game's point B, where it turns back, its cape hanging from its
        // shoulders, while the flag waves.
        [Test]
        public void TheWalkerCrossesTheHarbourRoundTheWatchmanOntoTheBoatItsCapeFollowing()
        {
            GameObject bearer = GameObject.Find("Lantern Bearer"), watchman = GameObject.Find("Harbour Watchman");
            Assert.IsNotNull(watchman);
            NavMeshAgent agent = bearer.GetComponent<NavMeshAgent>(), other = watchman.GetComponent<NavMeshAgent>();
            Assert.IsNotNull(other, "the watchman is an agent of the crowd");
            Vector3 foot = GameObject.Find("Boat Gangway").transform.position;
            Vector3 top = GameObject.Find("Boat Gangway Top").transform.position;
            HarbourWalker walker = bearer.GetComponent<HarbourWalker>();
            Vector3 pointB = walker.pointB;
            Assert.That(pointB.y, Is.GreaterThan(foot.y + 0.5f), "point B is on the deck, above the water");

            var path = new NavMeshPath();
            Assert.IsTrue(NavMesh.CalculatePath(bearer.transform.position, pointB, -1, path));
            Assert.AreEqual(NavMeshPathState.Complete, path.status);
            Vector3[] corners = path.corners;
            int onFoot = System.Array.FindIndex(corners, c => (c - foot).magnitude < 0.35f);
            Assert.That(onFoot, Is.GreaterThanOrEqualTo(0).And.LessThan(corners.Length - 1),
                        "the path reaches the gangway's foot: " + string.Join(" ", corners));
            Assert.Less((corners[onFoot + 1] - top).magnitude, 0.35f,
                        "and goes on from its top: " + string.Join(" ", corners));

            // Walked straight, the walker would run into the watchman.
            Vector3 start = bearer.transform.position, stood = watchman.transform.position;
            Vector3 line = foot - start, toWatchman = stood - start;
            line.y = toWatchman.y = 0;
            float offLine = Vector3.Cross(line.normalized, toWatchman).magnitude;
            Assert.Less(offLine, agent.radius + other.radius, "the watchman stands in the way");
            Assert.That(Vector3.Dot(line.normalized, toWatchman), Is.InRange(0f, line.magnitude),
                        "between the walker and the boat");

            GameObject cape = GameObject.Find("Lantern Bearer Cape");
            var capeSkin = (SkinnedMeshRenderer)cape.renderer;
            var flag = GameObject.Find("Lighthouse Flag").GetComponent<InteractiveCloth>();
            Vector3[] flown = flag.vertices;
            float stillest = float.MaxValue;
            string waves = "";
            var target = new RenderTexture(288, 192, 24);
            PlayerProbe.MoveScene(true);
            try
            {
                float nearest = float.MaxValue, crossingStart = -1;
                bool looked = false, crossed = false;
                OffMeshLinkData crossing = new OffMeshLinkData();
                Vector3 end = Vector3.zero;
                bool turned = false;
                for (int frame = 0; frame < 600 && !turned; ++frame)
                {
                    Vector3 before = bearer.transform.position;
                    PlayerProbe.RunFrames(1, kFrame);
                    // Arrived, the walker sends its agent back to point A.
                    Vector3 heading = agent.destination - walker.pointA;
                    turned = crossed && new Vector2(heading.x, heading.z).magnitude < 0.1f;
                    end = before;
                    Vector3 at = bearer.transform.position, them = watchman.transform.position;
                    Vector3 apart = at - them;
                    apart.y = 0;
                    nearest = Mathf.Min(nearest, apart.magnitude);
                    if (agent.isOnOffMeshLink && crossingStart < 0)
                    {
                        crossingStart = frame;
                        crossing = agent.currentOffMeshLinkData;
                    }
                    crossed |= crossingStart >= 0 && !agent.isOnOffMeshLink;
                    // The flag keeps waving all the while: each second some vertex of it moved a centimetre.
                    if (frame % 20 == 19)
                    {
                        Vector3[] now = flag.vertices;
                        float moved = 0;
                        for (int v = 0; v < now.Length; ++v)
                            moved = Mathf.Max(moved, (now[v] - flown[v]).magnitude);
                        stillest = Mathf.Min(stillest, moved);
                        waves += " " + moved;
                        flown = now;
                    }
                    Vector3 hanging = capeSkin.bounds.center - at;
                    Assert.Less(hanging.magnitude, 0.8f,
                                "the cape stays on the walker at frame " + frame + ": " + hanging);
                    if (crossingStart < 0)
                        Assert.AreEqual(agent.baseOffset, at.y, 0.1f, "on the water before the link, frame " + frame);
                    // Walking away from the camera, half way to the gangway: the cape's back is seen.
                    if (!looked && (at - foot).magnitude < 5f)
                    {
                        looked = true;
                        LookAtTheCape(bearer, cape, capeSkin, target);
                    }
                }
                Assert.IsTrue(looked, "the walker came near the gangway");
                Assert.That(crossingStart, Is.GreaterThanOrEqualTo(0), "the walker took the link");
                Assert.IsTrue(crossing.valid);
                Assert.AreEqual(OffMeshLinkKind.Manual, crossing.linkKind);
                Assert.Less((crossing.startPosition - foot).magnitude, 0.35f,
                            "from the foot: " + crossing.startPosition);
                Assert.Less((crossing.endPosition - top).magnitude, 0.35f, "to the top: " + crossing.endPosition);
                Assert.AreSame(GameObject.Find("Boat Gangway").GetComponent<OffMeshLink>(), crossing.offMeshLink,
                               "the scene's link owns the baked connection");
                Assert.IsTrue(turned, "the walker turned back to point A");
                Assert.Less(new Vector2(end.x - pointB.x, end.z - pointB.z).magnitude, walker.arrival + 0.05f,
                            "it reached point B: " + end);
                Assert.AreEqual(pointB.y + agent.baseOffset, end.y, 0.1f, "on the deck: " + end);
                Assert.That(nearest, Is.GreaterThanOrEqualTo((agent.radius + other.radius) * 0.95f),
                            "the two agents kept apart");
                Assert.Less((watchman.transform.position - stood).magnitude, 1f,
                            "the watchman was stepped round, not driven off");
                Assert.Greater(stillest, 0.01f, "the flag waved every second of the walk:" + waves);
            }
            finally
            {
                PlayerProbe.MoveScene(false);
                capeSkin.enabled = true;
                Object.DestroyImmediate(target);
            }
        }

        // The cape as drawn: its pixels are the difference of the harbour with and without it, and they
        // cover the points of its top row, which hang at the skin (no distance to leave it), and stay
        // within its bounds; and as simulated, off its skin only as far as each vertex may go.
        static void LookAtTheCape(GameObject bearer, GameObject cape, SkinnedMeshRenderer capeSkin,
                                  RenderTexture target)
        {
            Image with = RenderHarbour(target);
            capeSkin.enabled = false;
            Image without = RenderHarbour(target);
            capeSkin.enabled = true;
            Rect drawn;
            int pixels = Difference(with, without, out drawn);
            Assert.Greater(pixels, 20, "the cape is drawn");
            // The bounds are the particles' of the last step: the walker moves about a pixel a frame.
            Bounds bounds = capeSkin.bounds;
            bounds.Expand(0.15f);
            Assert.IsTrue(Inside(drawn, OnScreen(bounds, target)),
                          "drawn at " + drawn + " within its bounds' " + OnScreen(bounds, target));
            var coefficients = cape.GetComponent<SkinnedCloth>().coefficients;
            Vector3[] vertices = capeSkin.sharedMesh.vertices;
            Assert.AreEqual(vertices.Length, coefficients.Length, "one record a vertex: the cape has no seams");
            int pinned = 0;
            for (int v = 0; v < vertices.Length; ++v)
            {
                if (coefficients[v].maxDistance != 0)
                    continue;
                ++pinned;
                Vector3 p = InTarget(bearer.transform.TransformPoint(vertices[v]), target);
                bool covered = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                    {
                        Color a = with[(int)p.x + dx, (int)p.y + dy], b = without[(int)p.x + dx, (int)p.y + dy];
                        covered |= Mathf.Abs(a.r - b.r) + Mathf.Abs(a.g - b.g) + Mathf.Abs(a.b - b.b) >= 6f / 255;
                    }
                Assert.IsTrue(covered, "the cape covers its shoulder point " + v + " at " + p);
            }
            Assert.AreEqual(5, pinned, "the top row hangs at the skin");
            // The cloth, in the walker's space as its skin: each vertex within its distance of the skin,
            // the top row on it, and the hem swung off it by the walk.
            Vector3[] hung = cape.GetComponent<SkinnedCloth>().vertices;
            float hem = 0;
            for (int v = 0; v < vertices.Length; ++v)
            {
                float off = (hung[v] - vertices[v]).magnitude;
                Assert.LessOrEqual(off, coefficients[v].maxDistance + 0.005f, "vertex " + v + " off the skin");
                hem = Mathf.Max(hem, off);
            }
            Assert.Greater(hem, 0.02f, "the walk swings the cape");
        }
    }
}
