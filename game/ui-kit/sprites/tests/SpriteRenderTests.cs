using System;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.SpriteKit.Tests
{
    // Sprites seen by an orthographic camera at one world unit per screen pixel, the screen's centre
    // on the world origin; what they cover and show is read back from the screen.
    [TestFixture]
    public class SpriteRenderTests : KitFixture
    {
        static readonly Color kCell = new Color(0.8f, 0.6f, 0.4f, 1);
        Camera m_Camera;
        Material m_Solid;
        Material m_Ramp;

        [SetUp]
        public void MakeTheCameraAndMaterials()
        {
            Camera camera = m_Camera = Make("Camera", new Vector3(0, 0, -10), typeof(Camera)).camera;
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = Color.black;
            camera.orthographic = true;
            camera.orthographicSize = Camera.GetScreenHeight() / 2;
            camera.nearClipPlane = 0.1f;
            camera.farClipPlane = 100;
            m_Solid = MakeMaterial(4, 4, (x, y) => kCell);
            // Red counts the texture's columns: column i is i / 255.
            m_Ramp = MakeMaterial(256, 4, (x, y) => new Color(x / 255f, 0, 0, 1));
        }

        Material MakeMaterial(int width, int height, Func<int, int, Color> texel)
        {
            var texture = Keep(new Texture2D(width, height, TextureFormat.ARGB32, false));
            var pixels = new Color[width * height];
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    pixels[y * width + x] = texel(x, y);
            texture.SetPixels(pixels);
            texture.filterMode = FilterMode.Point;
            texture.wrapMode = TextureWrapMode.Clamp;
            texture.Apply();
            Shader shader = Shader.Find("Kit/Sprite");
            Assert.IsNotNull(shader, "the kit's sprite shader");
            var material = Keep(new Material(shader));
            material.mainTexture = texture;
            return material;
        }

        StateSprite MakeSprite(Material material, float width, float height, Quaternion rotation)
        {
            GameObject gameObject = Make("Sprite", Vector3.zero);
            gameObject.transform.rotation = rotation;
            var sprite = (StateSprite)gameObject.AddComponent(typeof(StateSprite));
            sprite.SetMaterial(material);
            sprite.width = width;
            sprite.height = height;
            sprite.ViewCamera = m_Camera;
            return sprite;
        }

        Color32[] Render(out int width, out int height)
        {
            SpriteKitPlayer.Run(1);
            m_Camera.Render();
            return SpriteKitPlayer.ReadScreen(out width, out height);
        }

        // The pixel rectangle (x, y, width, height) of everything not cleared, empty when nothing drew.
        static RectInt Covered(Color32[] pixels, int width, int height)
        {
            int minX = width, minY = height, maxX = -1, maxY = -1;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    Color32 p = pixels[y * width + x];
                    if (p.r + p.g + p.b == 0)
                        continue;
                    minX = Math.Min(minX, x);
                    maxX = Math.Max(maxX, x);
                    minY = Math.Min(minY, y);
                    maxY = Math.Max(maxY, y);
                }
            return maxX < 0 ? new RectInt(0, 0, 0, 0) : new RectInt(minX, minY, maxX - minX + 1, maxY - minY + 1);
        }

        struct RectInt
        {
            public int x, y, width, height;
            public RectInt(int x, int y, int width, int height)
            {
                this.x = x;
                this.y = y;
                this.width = width;
                this.height = height;
            }
            public override string ToString() { return "(" + x + ", " + y + ", " + width + " x " + height + ")"; }
        }

        // The world rectangle from (left, bottom) to (right, top) in screen pixels.
        static RectInt Expected(float left, float bottom, float right, float top, int width, int height)
        {
            int x0 = Mathf.RoundToInt(left + width / 2f), x1 = Mathf.RoundToInt(right + width / 2f);
            int y0 = Mathf.RoundToInt(bottom + height / 2f), y1 = Mathf.RoundToInt(top + height / 2f);
            return new RectInt(x0, y0, x1 - x0, y1 - y0);
        }

        static void AssertNear(RectInt expected, RectInt covered, string what)
        {
            bool near = Math.Abs(expected.x - covered.x) <= 1 && Math.Abs(expected.y - covered.y) <= 1 &&
                        Math.Abs(expected.width - covered.width) <= 1 &&
                        Math.Abs(expected.height - covered.height) <= 1;
            Assert.IsTrue(near, what + ": covered " + covered + " for " + expected);
        }

        static void AssertColor(Color expected, Color32 drawn, string what)
        {
            const float tolerance = 2.5f;
            Assert.AreEqual(expected.r * 255, drawn.r, tolerance, what + " red");
            Assert.AreEqual(expected.g * 255, drawn.g, tolerance, what + " green");
            Assert.AreEqual(expected.b * 255, drawn.b, tolerance, what + " blue");
        }

        // Corner tables: the anchor's top-left and bottom-right corners of a W x H quad, in the quad's
        // plane, with W = 20 and H = 10.
        static readonly object[][] kAnchors = {
            new object[] { QuadAnchor.TopLeft, 0f, 0f, 20f, -10f },
            new object[] { QuadAnchor.TopCenter, -10f, 0f, 10f, -10f },
            new object[] { QuadAnchor.TopRight, -20f, 0f, 0f, -10f },
            new object[] { QuadAnchor.MiddleLeft, 0f, 5f, 20f, -5f },
            new object[] { QuadAnchor.MiddleCenter, -10f, 5f, 10f, -5f },
            new object[] { QuadAnchor.MiddleRight, -20f, 5f, 0f, -5f },
            new object[] { QuadAnchor.BottomLeft, 0f, 10f, 20f, 0f },
            new object[] { QuadAnchor.BottomCenter, -10f, 10f, 10f, 0f },
            new object[] { QuadAnchor.BottomRight, -20f, 10f, 0f, 0f },
            new object[] { QuadAnchor.FrameOffsets, -10f, 5f, 10f, -5f },
        };

        [Test]
        public void EachAnchorWindingPlaneAndOffsetCoversItsCornerRectangleInTheTint()
        {
            var planes = new[] {
                new { plane = QuadPlane.XY, rotation = Quaternion.identity },
                new { plane = QuadPlane.XZ, rotation = Quaternion.Euler(-90, 0, 0) },
                new { plane = QuadPlane.YZ, rotation = Quaternion.Euler(0, 90, 0) },
            };
            var tint = new Color(0.5f, 1, 0.75f, 1);
            var offset = new Vector2(3, -4);
            foreach (var p in planes)
                foreach (QuadWinding winding in new[] { QuadWinding.Clockwise, QuadWinding.CounterClockwise })
                    foreach (object[] anchor in kAnchors)
                    {
                        StateSprite sprite = MakeSprite(m_Solid, 20, 10, p.rotation);
                        sprite.SetTint(tint);
                        sprite.ChoosePlane(p.plane);
                        sprite.ChooseWinding(winding);
                        // The offset is in the object's own axes: map the plane's two coordinates to them.
                        Vector3 local = p.plane == QuadPlane.XY   ? new Vector3(offset.x, offset.y, 0)
                                        : p.plane == QuadPlane.XZ ? new Vector3(offset.x, 0, offset.y)
                                                                  : new Vector3(0, offset.y, offset.x);
                        sprite.SetLocalOffset(local);
                        sprite.SetAnchor((QuadAnchor)anchor[0]);
                        float left = (float)anchor[1], top = (float)anchor[2], right = (float)anchor[3],
                              bottom = (float)anchor[4];
                        if (winding == QuadWinding.CounterClockwise)
                        {
                            float mirroredLeft = -right;
                            right = -left;
                            left = mirroredLeft;
                        }
                        string what = p.plane + " " + winding + " " + anchor[0];
                        int width, height;
                        Color32[] pixels = Render(out width, out height);
                        RectInt covered = Covered(pixels, width, height);
                        AssertNear(Expected(left + offset.x, bottom + offset.y, right + offset.x, top + offset.y, width,
                                            height),
                                   covered, what);
                        AssertColor(kCell * tint,
                                    pixels[(covered.y + covered.height / 2) * width + covered.x + covered.width / 2],
                                    what);
                        Object.Destroy(sprite.gameObject);
                    }
        }

        // Red at a pixel tells the texture column it shows: the shown UVs follow the cut and the clip.
        [Test]
        public void CuttingAndClippingShowTheirPartOfTheTexture()
        {
            var cases = new[] {
                new { what = "whole", cutRight = 1f, clip = new Rect(0, 0, 0, 0), left = 0f, right = 32f },
                new { what = "right half cut", cutRight = 0.5f, clip = new Rect(0, 0, 0, 0), left = 0f, right = 16f },
                new { what = "clipped to the middle", cutRight = 1f, clip = new Rect(8, -20, 16, 40), left = 8f,
                      right = 24f },
                new { what = "clipped past the left", cutRight = 1f, clip = new Rect(-40, -20, 20, 40), left = -20f,
                      right = -20f },
            };
            foreach (var c in cases)
            {
                StateSprite sprite = MakeSprite(m_Ramp, 32, 16, Quaternion.identity);
                sprite.SetAnchor(QuadAnchor.TopLeft);
                sprite.CutRight(c.cutRight);
                if (c.clip.width > 0)
                    sprite.ClipArea = new Rect3D(c.clip);
                int width, height;
                Color32[] pixels = Render(out width, out height);
                RectInt covered = Covered(pixels, width, height);
                if (c.left == c.right)
                {
                    Assert.AreEqual(0, covered.width, c.what + ": the quad collapses");
                    Assert.AreEqual(c.left, sprite.TopLeftVertex.x, 1e-4f, c.what + ": at the area's right edge");
                }
                else
                {
                    AssertNear(Expected(c.left, -16, c.right, 0, width, height), covered, c.what);
                    for (int column = covered.x; column < covered.x + covered.width; ++column)
                    {
                        float u = (column + 0.5f - width / 2f) / 32f;
                        Color32 drawn = pixels[(covered.y + covered.height / 2) * width + column];
                        Assert.AreEqual(Mathf.Floor(u * 256) / 255f * 255, drawn.r, 2.5f,
                                        c.what + " at column " + column);
                    }
                }
                Object.Destroy(sprite.gameObject);
            }
        }

        // Looks chosen by the material's offset and scale (a button's states, a sheet's frames): the
        // whole quad shows the texture from the offset on, over the scale's share of it.
        [Test]
        public void TheMaterialsTextureOffsetAndScaleChooseWhatTheSpriteShows()
        {
            var cases = new[] {
                new { what = "untouched", offset = new Vector2(0, 0), scale = new Vector2(1, 1) },
                new { what = "the right half", offset = new Vector2(0.5f, 0), scale = new Vector2(0.5f, 1) },
                new { what = "the second quarter", offset = new Vector2(0.25f, 0), scale = new Vector2(0.25f, 1) },
            };
            foreach (var c in cases)
            {
                m_Ramp.mainTextureOffset = c.offset;
                m_Ramp.mainTextureScale = c.scale;
                StateSprite sprite = MakeSprite(m_Ramp, 32, 16, Quaternion.identity);
                sprite.SetAnchor(QuadAnchor.TopLeft);
                int width, height;
                Color32[] pixels = Render(out width, out height);
                RectInt covered = Covered(pixels, width, height);
                for (int column = covered.x; column < covered.x + covered.width; ++column)
                {
                    float u = c.offset.x + (column + 0.5f - width / 2f) / 32f * c.scale.x;
                    Color32 drawn = pixels[(covered.y + covered.height / 2) * width + column];
                    Assert.AreEqual(Mathf.Floor(u * 256) / 255f * 255, drawn.r, 2.5f, c.what + " at column " + column);
                }
                Object.Destroy(sprite.gameObject);
            }
        }

        // Woken with its states, as a level's sprite is, a sprite shows its first state's first frame
        // before anything plays it; without frames in that state, the whole texture.
        [Test]
        public void AStateSpriteWakesShowingTheFirstFrameOfItsFirstState()
        {
            var cases = new[] {
                new { what = "a framed first state", frames = new[] { new Rect(0.5f, 0, 0.25f, 1) }, left = 0.5f,
                      right = 0.75f },
                new { what = "a first state without frames", frames = new Rect[0], left = 0f, right = 1f },
            };
            foreach (var c in cases)
            {
                GameObject gameObject = Make("Sprite", Vector3.zero);
                gameObject.active = false;
                var sprite = (StateSprite)gameObject.AddComponent(typeof(StateSprite));
                sprite.states = new[] { new StateAnimation("first"), new StateAnimation("second") };
                sprite.states[0].frames = Array.ConvertAll(c.frames, r => new SpriteFrameRecord { texRect = r });
                sprite.states[1].frames = new[] { new SpriteFrameRecord { texRect = new Rect(0, 0, 0.25f, 1) } };
                sprite.width = 32;
                sprite.height = 16;
                gameObject.active = true;
                sprite.SetMaterial(m_Ramp);
                sprite.ViewCamera = m_Camera;
                sprite.SetAnchor(QuadAnchor.TopLeft);
                int width, height;
                Color32[] pixels = Render(out width, out height);
                Assert.IsNull(sprite.CurAnim, c.what + ": nothing played");
                RectInt covered = Covered(pixels, width, height);
                AssertNear(Expected(0, -16, 32, 0, width, height), covered, c.what);
                for (int column = covered.x; column < covered.x + covered.width; ++column)
                {
                    float u = c.left + (column + 0.5f - width / 2f) / 32f * (c.right - c.left);
                    Color32 drawn = pixels[(covered.y + covered.height / 2) * width + column];
                    Assert.AreEqual(Mathf.Floor(u * 256) / 255f * 255, drawn.r, 2.5f, c.what + " at column " + column);
                }
                Object.Destroy(gameObject);
            }
        }

        // An inset of e on every side: a clip that covers the whole quad shows the same UVs as no
        // clip, from u.x + e to u.x + u.width - e.
        [Test]
        public void AnEdgeInsetTakesEachSideInOnceClippedOrNot()
        {
            StateSprite sprite = MakeSprite(m_Ramp, 32, 16, Quaternion.identity);
            sprite.SetAnchor(QuadAnchor.TopLeft);
            sprite.SetEdgeInset(new Vector2(8, 1));
            SpriteKitPlayer.Run(1);
            float e = 8 / 256f, f = 1 / 4f;
            Rect unclipped = sprite.ShownUV;
            Assert.AreEqual(e, unclipped.xMin, 1e-6f);
            Assert.AreEqual(1 - e, unclipped.xMax, 1e-6f);
            Assert.AreEqual(f, unclipped.yMin, 1e-6f);
            Assert.AreEqual(1 - f, unclipped.yMax, 1e-6f);
            sprite.ClipArea = new Rect3D(new Rect(-100, -100, 200, 200));
            Assert.AreEqual(unclipped, sprite.ShownUV, "the whole quad clipped");
            sprite.CutRight(0.5f);
            Assert.AreEqual(0.5f - e, sprite.ShownUV.xMax, 1e-6f, "cut: the far side's inset counted once");
        }

        [Test]
        public void ATopLeftQuadHasTheVerticesAndUVsOfItsTable()
        {
            StateSprite sprite = MakeSprite(m_Solid, 2, 1, Quaternion.identity);
            sprite.SetAnchor(QuadAnchor.TopLeft);
            Vector3[] v = sprite.Geometry.Vertices;
            Assert.AreEqual(new[] { new Vector3(0, 0, 0), new Vector3(0, -1, 0), new Vector3(2, -1, 0),
                                    new Vector3(2, 0, 0) },
                            v);
            Rect uv = sprite.ShownUV;
            Assert.AreEqual(new[] { new Vector2(uv.xMin, uv.yMax), new Vector2(uv.xMin, uv.yMin),
                                    new Vector2(uv.xMax, uv.yMin), new Vector2(uv.xMax, uv.yMax) },
                            sprite.Geometry.UVs);
            sprite.ChooseWinding(QuadWinding.CounterClockwise);
            sprite.SetAnchor(QuadAnchor.TopLeft);
            Assert.AreEqual(new[] { 0f, 0f, -2f, -2f }, new[] { v[0].x, v[1].x, v[2].x, v[3].x }, "mirrored");
            Assert.AreEqual(new Vector2(0, 1), sprite.PixelPointToUV(0, 0), "the solid texture is 4 x 4");
            Assert.AreEqual(new Vector2(1, 0), sprite.PixelPointToUV(3, 3));
            Assert.AreEqual(new Vector2(0.25f, 0.5f), sprite.PixelsToUVDistance(1, 2));
        }

        // A frame 0.25 wide on a 256-texel texture, one screen pixel per world unit: 64 units.
        [Test]
        public void ASizeFromPixelsFollowsTheFrameTextureAndCamera()
        {
            StateSprite sprite = MakeSprite(m_Ramp, 1, 1, Quaternion.identity);
            sprite.sizeFromPixels = true;
            SpriteKitPlayer.Run(1);
            sprite.ShowUVRect(new Rect(0, 0, 0.25f, 1));
            Assert.AreEqual(1, sprite.WorldPerPixel, 1e-3f);
            Assert.AreEqual(64, sprite.width, 0.1f);
            Assert.AreEqual(4, sprite.height, 0.01f);
        }
    }
}
