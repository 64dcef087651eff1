using System;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.SpriteKit.Tests
{
    // Sprites drawn by one batcher as one skinned mesh, seen by an orthographic camera at one world
    // unit per screen pixel with the screen's centre on the world origin.
    [TestFixture]
    public class SpriteBatcherTests : KitFixture
    {
        Camera m_Camera;
        Material m_White;

        [SetUp]
        public void MakeTheCameraAndMaterial()
        {
            Camera camera = m_Camera = Make("Camera", new Vector3(0, 0, -10), typeof(Camera)).camera;
            camera.clearFlags = CameraClearFlags.SolidColor;
            camera.backgroundColor = Color.black;
            camera.orthographic = true;
            camera.orthographicSize = Camera.GetScreenHeight() / 2;
            camera.nearClipPlane = 0.1f;
            camera.farClipPlane = 100;
            var texture = Keep(new Texture2D(4, 4, TextureFormat.ARGB32, false));
            var pixels = new Color[16];
            for (int i = 0; i < 16; ++i)
                pixels[i] = Color.white;
            texture.SetPixels(pixels);
            texture.filterMode = FilterMode.Point;
            texture.Apply();
            m_White = Keep(new Material(Shader.Find("Kit/Sprite")));
            m_White.mainTexture = texture;
        }

        SpriteBatcher MakeBatcher()
        {
            GameObject gameObject = Make("Batcher", Vector3.zero);
            var renderer = (Renderer)gameObject.AddComponent("SkinnedMeshRenderer");
            renderer.sharedMaterial = m_White;
            return (SpriteBatcher)gameObject.AddComponent(typeof(SpriteBatcher));
        }

        StateSprite MakeSprite(SpriteBatcher batcher, Vector3 position, Color tint, int order)
        {
            GameObject gameObject = Make("Batched", position);
            var sprite = (StateSprite)gameObject.AddComponent(typeof(StateSprite));
            sprite.SetBatched(true);
            Assert.IsNull(gameObject.GetComponent(typeof(MeshFilter)), "its own filter goes");
            Assert.IsNull(gameObject.renderer, "and its own renderer");
            sprite.width = 10;
            sprite.height = 10;
            sprite.color = tint;
            sprite.batchOrder = order;
            sprite.ViewCamera = m_Camera;
            if (batcher != null)
                batcher.EnrolSprite(sprite);
            return sprite;
        }

        Color32 PixelAt(Color32[] screen, int width, int height, Vector3 world)
        {
            Vector3 p = m_Camera.WorldToScreenPoint(world);
            return screen[(int)p.y * width + (int)p.x];
        }

        Color32[] Render(out int width, out int height)
        {
            SpriteKitPlayer.Run(1);
            m_Camera.Render();
            return SpriteKitPlayer.ReadScreen(out width, out height);
        }

        [Test]
        public void SlotsAreHandedOutFromTheHeadAndGrowInBlocks()
        {
            SpriteBatcher batcher = MakeBatcher();
            Assert.IsTrue(batcher.IsInitialised);
            Assert.AreEqual(10, batcher.SlotCount);
            StateSprite first = MakeSprite(batcher, Vector3.zero, Color.white, 0);
            Assert.AreSame(batcher.GetSlot(9), first.Geometry, "the head of the free list");
            Assert.AreSame(batcher, first.batcher);
            Assert.IsTrue(first.AddedToBatcher);
            Assert.AreSame(first.Geometry, batcher.EnrolSprite(first), "adding again changes nothing");
            for (int i = 1; i < 10; ++i)
                MakeSprite(batcher, Vector3.zero, Color.white, 0);
            StateSprite eleventh = MakeSprite(batcher, Vector3.zero, Color.white, 0);
            Assert.AreEqual(20, batcher.SlotCount);
            Assert.AreSame(batcher.GetSlot(19), eleventh.Geometry);
            Assert.IsNull(batcher.GetSlot(20));

            var slot = (BatchedQuad)eleventh.Geometry;
            batcher.WithdrawSprite(eleventh);
            Assert.IsNull(eleventh.Geometry);
            Assert.IsFalse(batcher.HasSprite(eleventh));
            for (int v = 0; v < 4; ++v)
                Assert.AreEqual(Vector3.zero, batcher.SharedVertices[4 * 19 + v], "collapsed to a point");
            Assert.AreSame(batcher.transform, batcher.Bones[19]);
            StateSprite next = MakeSprite(batcher, Vector3.zero, Color.white, 0);
            Assert.AreSame(slot, next.Geometry, "the released slot is handed out next");
            Assert.IsTrue(batcher.HasSprite(next));
        }

        [Test]
        public void TrianglesFollowTheBatchOrderAndTheWinding()
        {
            SpriteBatcher batcher = MakeBatcher();
            StateSprite a = MakeSprite(batcher, Vector3.zero, Color.white, 2);
            StateSprite b = MakeSprite(batcher, Vector3.zero, Color.white, 1);
            int ia = ((BatchedQuad)a.Geometry).vertexIndex0, ib = ((BatchedQuad)b.Geometry).vertexIndex0;
            int[] triangles = batcher.Triangles;
            int posA = Array.IndexOf(triangles, ia) / 6, posB = Array.IndexOf(triangles, ib) / 6;
            Assert.Less(posB, posA, "the lower order draws first");
            batcher.winding = QuadWinding.CounterClockwise;
            batcher.SortByDrawOrder();
            int at = Array.IndexOf(batcher.Triangles, 0);
            CollectionAssert.AreEqual(new[] { 0, 1, 3, 3, 1, 2 }, new ArraySegment<int>(batcher.Triangles, at, 6));
            batcher.winding = QuadWinding.Clockwise;
            batcher.SortByDrawOrder();
            at = Array.IndexOf(batcher.Triangles, 0);
            CollectionAssert.AreEqual(new[] { 0, 3, 1, 3, 2, 1 }, new ArraySegment<int>(batcher.Triangles, at, 6));
        }

        [Test]
        public void ManySpritesDrawAsOneMeshAndMoveByTheirBones()
        {
            SpriteBatcher batcher = MakeBatcher();
            StateSprite red = MakeSprite(batcher, new Vector3(-20, 0, 0), Color.red, 2);
            StateSprite green = MakeSprite(batcher, new Vector3(-16, 0, 0), Color.green, 1);
            StateSprite blue = MakeSprite(batcher, new Vector3(20, 10, 0), Color.blue, 0);
            int width, height;
            Color32[] screen = Render(out width, out height);
            Assert.AreEqual(new Color32(255, 0, 0, 255), PixelAt(screen, width, height, new Vector3(-18, 0, 0)),
                            "the higher order draws over the lower");
            Assert.AreEqual(new Color32(0, 255, 0, 255), PixelAt(screen, width, height, new Vector3(-13, 0, 0)));
            Assert.AreEqual(new Color32(0, 0, 255, 255), PixelAt(screen, width, height, new Vector3(20, 10, 0)));
            Assert.AreEqual(new Color32(0, 0, 0, 255), PixelAt(screen, width, height, new Vector3(0, -20, 0)));
            Assert.AreEqual(40, batcher.BatchMesh.vertexCount, "one mesh of ten slots");

            // A moved sprite is carried by its bone; a hidden one collapses; a tint is one colour write.
            blue.transform.position = new Vector3(0, -20, 0);
            red.SetHidden(true);
            green.SetTint(Color.white);
            screen = Render(out width, out height);
            Assert.AreEqual(new Color32(0, 0, 255, 255), PixelAt(screen, width, height, new Vector3(0, -20, 0)), "moved");
            Assert.AreEqual(new Color32(0, 0, 0, 255), PixelAt(screen, width, height, new Vector3(20, 10, 0)));
            Assert.AreEqual(new Color32(0, 0, 0, 255), PixelAt(screen, width, height, new Vector3(-23, 0, 0)), "hidden");
            Assert.AreEqual(new Color32(255, 255, 255, 255), PixelAt(screen, width, height, new Vector3(-18, 0, 0)));
            red.SetHidden(false);
            screen = Render(out width, out height);
            Assert.AreEqual(new Color32(255, 0, 0, 255), PixelAt(screen, width, height, new Vector3(-23, 0, 0)), "shown again");

            // Back to standalone: out of the batcher, drawn by a quad of its own.
            red.SetBatched(false);
            Assert.IsFalse(batcher.HasSprite(red));
            Assert.IsTrue(red.Geometry is StandaloneQuad);
        }
    }
}
