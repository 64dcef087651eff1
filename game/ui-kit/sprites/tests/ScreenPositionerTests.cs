using System;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.SpriteKit.Tests
{
    // Positioners placing objects in front of an orthographic camera at one world unit per screen
    // pixel vertically; where the objects land is read back as screen points and, for a sprite, as
    // the pixels it covers.
    [TestFixture]
    public class ScreenPositionerTests : KitFixture
    {
        Camera m_Camera;

        [SetUp]
        public void MakeTheCamera()
        {
            Camera camera = m_Camera = Make("Camera", new Vector3(0, 0, -10), typeof(Camera)).camera;
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = Color.black;
            camera.orthographic = true;
            camera.orthographicSize = Camera.GetScreenHeight() / 2;
            camera.nearClipPlane = 0.1f;
            camera.farClipPlane = 100;
        }

        ScreenPositioner MakePositioner(string name, ScreenPositioner.HorizontalAnchor h,
                                        ScreenPositioner.VerticalAnchor v, Vector3 offset)
        {
            GameObject gameObject = Make(name, new Vector3(0, 0, 0));
            var positioner = (ScreenPositioner)gameObject.AddComponent(typeof(ScreenPositioner));
            positioner.anchors.horizontal = h;
            positioner.anchors.vertical = v;
            positioner.screenOffset = offset;
            return positioner;
        }

        Vector3 ScreenPoint(Component thing) { return m_Camera.WorldToScreenPoint(thing.transform.position); }

        [Test]
        public void AnchorsPlaceAgainstTheScreenEdges()
        {
            float w = m_Camera.pixelWidth, h = m_Camera.pixelHeight;
            float sy = 0.5f * h / m_Camera.orthographicSize;
            float sxCorrected = sy * m_Camera.aspect / 1.33f;
            Assert.AreEqual(1, sy, 1e-4f, "the test camera shows one world unit per pixel vertically");
            var cases = new[] {
                // Left and Bottom offsets are plain pixels; Right, Top and Middle are scaled by the unit scale.
                new { h = ScreenPositioner.HorizontalAnchor.Left, v = ScreenPositioner.VerticalAnchor.Bottom,
                      corrected = true, x = 12f, y = 7f },
                new { h = ScreenPositioner.HorizontalAnchor.Right, v = ScreenPositioner.VerticalAnchor.Top,
                      corrected = true, x = w + sxCorrected * -30, y = h + sy * -20 },
                new { h = ScreenPositioner.HorizontalAnchor.Right, v = ScreenPositioner.VerticalAnchor.Top,
                      corrected = false, x = w - 30, y = h - 20 },
                new { h = ScreenPositioner.HorizontalAnchor.Middle, v = ScreenPositioner.VerticalAnchor.Middle,
                      corrected = true, x = 0.5f * w + sxCorrected * 8, y = 0.5f * h + sy * 5 },
            };
            foreach (var c in cases)
            {
                string what = c.h + "/" + c.v + (c.corrected ? " aspect-corrected" : "");
                var offset = c.h == ScreenPositioner.HorizontalAnchor.Left    ? new Vector3(12, 7, 5)
                             : c.h == ScreenPositioner.HorizontalAnchor.Right ? new Vector3(-30, -20, 5)
                                                                              : new Vector3(8, 5, 5);
                ScreenPositioner p = MakePositioner(what, c.h, c.v, offset);
                p.aspectCorrection = c.corrected;
                p.UseCamera(m_Camera);
                Vector3 s = ScreenPoint(p);
                Assert.AreEqual(c.x, s.x, 0.01f, what + ": x");
                Assert.AreEqual(c.y, s.y, 0.01f, what + ": y");
                Assert.AreEqual(-5, p.transform.position.z, 1e-3f, what + ": the offset's z in front of the camera");
                Assert.AreEqual(new Vector2(w, h), p.screenSize, what);
            }
        }

        [Test]
        public void FreeAxesAndTargetsKeepTheirScreenCoordinates()
        {
            ScreenPositioner free = MakePositioner("Free", ScreenPositioner.HorizontalAnchor.Free,
                                                   ScreenPositioner.VerticalAnchor.Bottom, new Vector3(99, 40, 10));
            free.transform.position = new Vector3(17, 3, 0);
            float before = ScreenPoint(free).x;
            free.UseCamera(m_Camera);
            Assert.AreEqual(before, ScreenPoint(free).x, 0.01f, "a Free axis keeps the screen x");
            Assert.AreEqual(40, ScreenPoint(free).y, 0.01f);

            ScreenPositioner leader = MakePositioner("Leader", ScreenPositioner.HorizontalAnchor.Left,
                                                     ScreenPositioner.VerticalAnchor.Bottom, new Vector3(100, 50, 10));
            ScreenPositioner follower = MakePositioner("Follower", ScreenPositioner.HorizontalAnchor.Target,
                                                       ScreenPositioner.VerticalAnchor.Target, new Vector3(20, 10, 10));
            follower.target = leader.transform;
            leader.UseCamera(m_Camera);
            follower.UseCamera(m_Camera);
            Assert.AreEqual(120, ScreenPoint(follower).x, 0.01f, "the target's screen x plus plain pixels");
            Assert.AreEqual(50 + follower.unitScale.y * 10, ScreenPoint(follower).y, 0.01f,
                            "the target's screen y plus scaled pixels");
            ScreenPositioner lost = MakePositioner("Lost", ScreenPositioner.HorizontalAnchor.Target,
                                                   ScreenPositioner.VerticalAnchor.Target, new Vector3(20, 10, 10));
            lost.transform.position = new Vector3(5, 6, 0);
            Vector3 kept = ScreenPoint(lost);
            lost.UseCamera(m_Camera);
            Assert.AreEqual(kept.x, ScreenPoint(lost).x, 0.01f,
                            "a Target anchor without a target keeps its screen point");
            Assert.AreEqual(kept.y, ScreenPoint(lost).y, 0.01f);
        }

        [Test]
        public void AnOffsetComesFromAWorldPointInPlainPixels()
        {
            float w = m_Camera.pixelWidth, h = m_Camera.pixelHeight;
            ScreenPositioner p = MakePositioner("Inverse", ScreenPositioner.HorizontalAnchor.Right,
                                                ScreenPositioner.VerticalAnchor.Free, new Vector3(0, 33, 1));
            p.UseCamera(m_Camera);
            Vector3 point = m_Camera.ScreenToWorldPoint(new Vector3(w - 50, 0.25f * h, 10));
            p.SetOffsetFromWorldPosition(point);
            Assert.AreEqual(-50, p.screenOffset.x, 0.01f, "Right: the pixels back from the right edge");
            Assert.AreEqual(33, p.screenOffset.y, "Free leaves the y offset");
            Assert.AreEqual(10, p.screenOffset.z, 0.01f, "the depth of the point");
            var rows = new[] {
                new { h = ScreenPositioner.HorizontalAnchor.Left, v = ScreenPositioner.VerticalAnchor.Top, x = w - 50,
                      y = 0.25f * h - h },
                new { h = ScreenPositioner.HorizontalAnchor.Middle, v = ScreenPositioner.VerticalAnchor.Bottom,
                      x = w / 2 - 50, y = 0.25f * h },
                new { h = ScreenPositioner.HorizontalAnchor.Free, v = ScreenPositioner.VerticalAnchor.Middle,
                      x = w / 2 - 50, y = 0.25f * h - h / 2 },
            };
            foreach (var r in rows)
            {
                p.anchors.horizontal = r.h;
                p.anchors.vertical = r.v;
                p.SetOffsetFromWorldPosition(point);
                Assert.AreEqual(r.x, p.screenOffset.x, 0.01f, r.h + " x");
                Assert.AreEqual(r.y, p.screenOffset.y, 0.01f, r.v + " y");
            }
            GameObject bare = Make("No camera", Vector3.zero);
            var without = (ScreenPositioner)bare.AddComponent(typeof(ScreenPositioner));
            without.SetOffsetFromWorldPosition(point);
            Assert.AreEqual(new Vector3(0, 0, 1), without.screenOffset, "no camera, no change");
        }

        [Test]
        public void KeepingWorldDepthNeverMovesZ()
        {
            ScreenPositioner p = MakePositioner("Deep", ScreenPositioner.HorizontalAnchor.Left,
                                                ScreenPositioner.VerticalAnchor.Bottom, new Vector3(30, 40, 1));
            p.transform.position = new Vector3(0, 0, 7.5f);
            p.keepWorldDepth = true;
            p.UseCamera(m_Camera);
            Assert.AreEqual(7.5f, p.transform.position.z, 1e-4f);
            Assert.AreEqual(17.5f, p.screenOffset.z, 1e-3f, "the depth is the distance from the camera plane");
            Assert.AreEqual(30, ScreenPoint(p).x, 0.01f);
            p.SetScreenOffset(60, 10, 3);
            Assert.AreEqual(7.5f, p.transform.position.z, 1e-4f);
            Assert.AreEqual(60, ScreenPoint(p).x, 0.01f);
        }

        [Test]
        public void TargetChainsThatLoopAreFoundAndRefused()
        {
            ScreenPositioner a = MakePositioner("A", ScreenPositioner.HorizontalAnchor.Target,
                                                ScreenPositioner.VerticalAnchor.Target, new Vector3(1, 1, 5));
            ScreenPositioner b = MakePositioner("B", ScreenPositioner.HorizontalAnchor.Target,
                                                ScreenPositioner.VerticalAnchor.Target, new Vector3(1, 1, 5));
            ScreenPositioner c = MakePositioner("C", ScreenPositioner.HorizontalAnchor.Left,
                                                ScreenPositioner.VerticalAnchor.Top, new Vector3(1, 1, 5));
            a.target = b.transform;
            b.target = c.transform;
            Assert.IsTrue(a.TargetChainIsAcyclic(), "A -> B -> C");
            b.target = a.transform;
            Assert.IsFalse(a.TargetChainIsAcyclic(), "A -> B -> A");
            Assert.IsFalse(b.TargetChainIsAcyclic(), "B -> A -> B");

            // At run time the loop is walked once, with one error, and both objects are still placed.
            b.viewCamera = m_Camera;
            SpriteKitPlayer.TakeErrors();
            a.UseCamera(m_Camera);
            a.UseCamera(m_Camera);
            Assert.AreEqual(1, SpriteKitPlayer.TakeErrors().Count, "one error for the loop");

            // The editor's check clears the target of the one validated first and logs once.
            a.snapshot.Validate(a);
            Assert.IsNull(a.target);
            Assert.AreEqual(1, SpriteKitPlayer.TakeErrors().Count);
            b.snapshot.Validate(b);
            Assert.AreEqual(a.transform, b.target, "B's chain no longer loops");
            Assert.AreEqual(0, SpriteKitPlayer.TakeErrors().Count);
            c.target = a.transform;
            c.snapshot.Validate(c);
            Assert.IsNull(c.target, "a target that no anchor uses is dropped silently");
            Assert.AreEqual(0, SpriteKitPlayer.TakeErrors().Count);
        }

        [Test]
        public void TheEditSnapshotPutsAMovedObjectBack()
        {
            ScreenPositioner p = MakePositioner("Dragged", ScreenPositioner.HorizontalAnchor.Left,
                                                ScreenPositioner.VerticalAnchor.Bottom, new Vector3(30, 40, 5));
            var blind = new ScreenPositioner.EditorSnapshot();
            blind.Capture(p);
            Assert.IsFalse(blind.HasChanged(p), "a snapshot without a camera sees no screen-size change");
            p.UseCamera(m_Camera);
            var seen = new ScreenPositioner.EditorSnapshot();
            seen.Capture(p);
            Assert.IsFalse(seen.HasChanged(p));
            Vector3 placed = p.transform.position;
            p.transform.position = placed + new Vector3(10, 0, 0);
            Assert.IsTrue(seen.HasChanged(p));
            Assert.AreEqual(placed, p.transform.position, "put back");
            p.editorDragUpdatesOffset = true;
            p.transform.position = placed + new Vector3(10, 0, 0);
            Assert.IsTrue(seen.HasChanged(p));
            Assert.AreEqual(40, p.screenOffset.x, 0.01f, "the drag became the offset");
            seen.Capture(p);
            p.anchors.vertical = ScreenPositioner.VerticalAnchor.Middle;
            Assert.IsTrue(seen.HasChanged(p), "another anchor");
            p.CheckForEdits(); // play mode: nothing
        }

        // A camera whose orthographic size is 0 has no scale to give: the last one stays, and the
        // object stays where it was placed.
        [Test]
        public void AnOrthographicSizeOfZeroKeepsTheLastMetrics()
        {
            ScreenPositioner p = MakePositioner("Pinned", ScreenPositioner.HorizontalAnchor.Right,
                                                ScreenPositioner.VerticalAnchor.Top, new Vector3(-30, -20, 5));
            p.UseCamera(m_Camera);
            Vector2 scale = p.unitScale;
            Vector3 placed = p.transform.position;
            m_Camera.orthographicSize = 0;
            p.UseCamera(m_Camera);
            Assert.AreEqual(scale, p.unitScale);
            Assert.AreEqual(placed, p.transform.position);
        }

        [Test]
        public void ACopiedPositionerOwnsItsAnchors()
        {
            ScreenPositioner original = MakePositioner("Original", ScreenPositioner.HorizontalAnchor.Right,
                                                       ScreenPositioner.VerticalAnchor.Middle, new Vector3(-4, 2, 5));
            Assert.AreSame(original, original.anchors.owner);
            var copy = Keep((GameObject)Object.Instantiate(original.gameObject));
            var positioner = (ScreenPositioner)copy.GetComponent(typeof(ScreenPositioner));
            Assert.AreSame(positioner, positioner.anchors.owner, "the copy's own record");
            Assert.AreNotSame(original.anchors, positioner.anchors);
            Assert.AreEqual(ScreenPositioner.HorizontalAnchor.Right, positioner.anchors.horizontal);
            Assert.AreEqual(ScreenPositioner.VerticalAnchor.Middle, positioner.anchors.vertical);
            positioner.anchors.horizontal = ScreenPositioner.HorizontalAnchor.Left;
            Assert.AreEqual(ScreenPositioner.HorizontalAnchor.Right, original.anchors.horizontal);
        }

        [Test]
        public void WithoutACameraTheObjectStaysAndAnErrorIsLogged()
        {
            GameObject gameObject = Make("Camera-less", new Vector3(3, 4, 5));
            var p = (ScreenPositioner)gameObject.AddComponent(typeof(ScreenPositioner));
            SpriteKitPlayer.Run(1);
            Assert.AreEqual(1, SpriteKitPlayer.TakeErrors().Count, "starting without a camera");
            Assert.AreEqual(new Vector3(3, 4, 5), p.ComputeWorldPosition(new Vector3(1, 2, 3)));
            var errors = SpriteKitPlayer.TakeErrors();
            Assert.AreEqual(1, errors.Count, string.Join(" | ", errors.ToArray()));
            p.UseCamera(null);
            Assert.IsNull(p.viewCamera, "no camera changes nothing");
            p.enabled = false;
            p.UseCamera(m_Camera);
            Assert.IsNull(p.viewCamera, "a disabled positioner changes nothing");
        }

        [Test]
        public void ASpritePassesItsCameraToItsPositioner()
        {
            var texture = Keep(new Texture2D(4, 4, TextureFormat.ARGB32, false));
            var pixels = new Color[16];
            for (int i = 0; i < 16; ++i)
                pixels[i] = Color.white;
            texture.SetPixels(pixels);
            texture.Apply();
            var material = Keep(new Material(Shader.Find("Kit/Sprite")));
            material.mainTexture = texture;
            GameObject gameObject = Make("Corner sprite", Vector3.zero);
            var positioner = (ScreenPositioner)gameObject.AddComponent(typeof(ScreenPositioner));
            positioner.anchors.horizontal = ScreenPositioner.HorizontalAnchor.Left;
            positioner.anchors.vertical = ScreenPositioner.VerticalAnchor.Bottom;
            positioner.screenOffset = new Vector3(15, 25, 10);
            var sprite = (StateSprite)gameObject.AddComponent(typeof(StateSprite));
            sprite.SetMaterial(material);
            sprite.width = 20;
            sprite.height = 30;
            sprite.ViewCamera = m_Camera;
            SpriteKitPlayer.Run(1);
            m_Camera.Render();
            int width, height;
            Color32[] screen = SpriteKitPlayer.ReadScreen(out width, out height);
            int minX = width, minY = height, maxX = -1, maxY = -1;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (screen[y * width + x].r > 128)
                    {
                        minX = Math.Min(minX, x);
                        maxX = Math.Max(maxX, x);
                        minY = Math.Min(minY, y);
                        maxY = Math.Max(maxY, y);
                    }
            Assert.AreEqual(5, minX, 1, "a centred 20 x 30 sprite 15 pixels from the left edge");
            Assert.AreEqual(24, maxX, 1);
            Assert.AreEqual(10, minY, 1, "and 25 pixels from the bottom");
            Assert.AreEqual(39, maxY, 1);

            // A screen tween moves it through the positioner.
            KitTranslateScreen.Launch(gameObject, KitAnimation.ANIM_MODE.To, new Vector3(115, 25, 10),
                                      KitAnimation.Linear, 0.2f, 0, null, null);
            SpriteKitPlayer.Run(20);
            Assert.AreEqual(115, ScreenPoint(sprite).x, 0.01f);
            GameObject loose = Make("No positioner", Vector3.zero);
            int count = KitAnimationPump.Instance.AnimationCount;
            KitTranslateScreen.Launch(loose, KitAnimation.ANIM_MODE.To, Vector3.one, KitAnimation.Linear, 1, 0, null,
                                      null);
            Assert.AreEqual(count, KitAnimationPump.Instance.AnimationCount, "nothing starts");
            Assert.AreEqual(1, SpriteKitPlayer.TakeErrors().Count, "an error names the object");
        }
    }
}
