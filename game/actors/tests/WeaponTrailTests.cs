using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Tests.Actors
{
    // The ribbon a swung weapon leaves: its strip against the formula, its samples along a stroke,
    // and the strip drawn.
    [TestFixture]
    public class WeaponTrailTests
    {
        readonly SceneMaker scene = new SceneMaker();
        WeaponTrail trail;
        int previousQuality;

        [SetUp]
        public void MakeTheWeapon()
        {
            // The ribbon is kept only while a main camera looks.
            scene.Add<Camera>("Main camera").tag = "MainCamera";
            previousQuality = QualityManager.Instance.Level;
            QualityManager.Instance.SetLevel(2);
            GameObject weapon = scene.Make("Blade");
            Transform handle = scene.Make("Handle").transform, tip = scene.Make("Tip").transform;
            handle.parent = weapon.transform;
            tip.parent = weapon.transform;
            handle.localPosition = Vector3.zero;
            tip.localPosition = new Vector3(0f, 2f, 0f);
            trail = (WeaponTrail)weapon.AddComponent(typeof(WeaponTrail));
            trail.basePoint = handle;
            trail.tipPoint = tip;
            trail.material = Pixels.Flat(Color.white);
            trail.noSmoothing = true;
            trail.Init();
            scene.Keep(trail.trailObject);
        }

        [TearDown]
        public void ClearTheScene()
        {
            QualityManager.Instance.SetLevel(previousQuality);
            scene.Clear();
        }

        [Test]
        public void TheStripSpansBaseToTipWidenedByItsSize()
        {
            Assert.IsTrue(trail.active);
            Assert.AreEqual(10, trail.subdivisions, "ten subdivisions above quality 1");
            float now = Time.time;
            var points = new List<TrailPoint> {
                new TrailPoint(now, new Vector3(0f, 0f, 0f), new Vector3(0f, 2f, 0f)),
                new TrailPoint(now, new Vector3(1f, 0f, 0f), new Vector3(1f, 2f, 0f)),
                new TrailPoint(now, new Vector3(2f, 0f, 0f), new Vector3(2f, 2f, 0f)),
            };
            trail.BuildMesh(points, now);
            Vector3[] plain = trail.trailMesh.vertices;
            Assert.AreEqual(new Vector3(1f, 0f, 0f), plain[2]);
            Assert.AreEqual(new Vector3(1f, 2f, 0f), plain[3]);
            CollectionAssert.AreEqual(new[] { 0, 1, 2, 3, 2, 1, 2, 3, 4, 5, 4, 3 }, trail.trailMesh.triangles);
            Assert.AreEqual(new Vector2(1f / 3f, 1f), trail.trailMesh.uv[3]);
            Assert.AreEqual(new Vector2(1f, 0f), trail.trailMesh.uv[4], "the last sample's u is 1");
            trail.sizes = new[] { 1f };
            trail.BuildMesh(points, now);
            Vector3[] wide = trail.trailMesh.vertices;
            Assert.AreEqual(new Vector3(1f, -1f, 0f), wide[2], "half the blade more below the base");
            Assert.AreEqual(new Vector3(1f, 3f, 0f), wide[3], "and above the tip");
        }

        [Test]
        public void AStraightStrokeKeepsThreeSamplesAndMovesTheNewest()
        {
            for (int frame = 0; frame < 12; frame++)
            {
                trail.transform.position = new Vector3(0.3f * frame, 0f, 0f);
                scene.Run(1);
            }
            Assert.AreEqual(3, trail.points.Count);
            Assert.AreEqual(0f, (trail.points[2].basePosition - new Vector3(3.3f, 0f, 0f)).magnitude, 1e-4f,
                            "the newest sample follows the weapon");
            trail.emit = false;
            scene.Run(trail.lifeTime + 0.1f);
            Assert.AreEqual(0, trail.points.Count, "the samples age out");
            Assert.AreEqual(0, trail.trailMesh.vertexCount, "and the strip is cleared");
        }

        [Test]
        public void TheDrawnStripCoversTheSweptArea()
        {
            var pixels = new Pixels(scene, 64, 64);
            pixels.Camera.orthographic = true;
            pixels.Camera.orthographicSize = 4f;
            pixels.Camera.transform.position = new Vector3(0f, 0f, -10f);
            trail.lifeTime = 100f;
            float[] xs = { -3f, -1.5f, 0f, 1.5f, 3f };
            for (int i = 0; i < xs.Length; i++)
            {
                trail.transform.position = new Vector3(xs[i], -1f, 0f);
                trail.transform.rotation = Quaternion.Euler(0f, 0f, i * i * 8f);
                scene.Run(1);
            }
            Assert.AreEqual(xs.Length, trail.points.Count, "every turn of the blade added a sample");
            Color[] image = pixels.Read();
            int wrong = 0, covered = 0;
            for (int y = 0; y < 64; y++)
            {
                for (int x = 0; x < 64; x++)
                {
                    // The pixel centre in world units, tested against the strip's own quads.
                    var p = new Vector2((x + 0.5f) / 64f * 8f - 4f, (y + 0.5f) / 64f * 8f - 4f);
                    bool inside = InsideStrip(trail.points, p, 0.08f);
                    bool outside = !InsideStrip(trail.points, p, -0.08f);
                    bool lit = image[y * 64 + x].g > 0.5f;
                    if (lit)
                        covered++;
                    if ((inside && !lit) || (outside && lit))
                        wrong++;
                }
            }
            Assert.Greater(covered, 200, "the ribbon is drawn");
            Assert.LessOrEqual(wrong, 4, "the drawn ribbon is the strip between base and tip");
        }

        // Inside one of the two triangles between two samples (base, tip, next base; next tip, next base,
        // tip), shrunk (margin > 0) or grown (margin < 0).
        static bool InsideStrip(List<TrailPoint> points, Vector2 p, float margin)
        {
            for (int j = 1; j < points.Count; j++)
            {
                Vector2 a = points[j - 1].basePosition, b = points[j - 1].tipPosition, c = points[j].tipPosition,
                        d = points[j].basePosition;
                if (InsideTriangle(p, a, b, d, margin) || InsideTriangle(p, c, d, b, margin))
                    return true;
            }
            return false;
        }

        static bool InsideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c, float margin)
        {
            float sign = Cross(b - a, c - a) >= 0f ? 1f : -1f;
            return sign * Cross(b - a, p - a) / (b - a).magnitude >= margin &&
                   sign * Cross(c - b, p - b) / (c - b).magnitude >= margin &&
                   sign * Cross(a - c, p - c) / (a - c).magnitude >= margin;
        }

        static float Cross(Vector2 u, Vector2 v) { return u.x * v.y - u.y * v.x; }
    }
}
