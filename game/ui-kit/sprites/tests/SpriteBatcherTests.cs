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
            Assert.AreEqual(new Color32(0, 0, 255, 255), PixelAt(screen, width, height, new Vector3(0, -20, 0)),
                            "moved");
            Assert.AreEqual(new Color32(0, 0, 0, 255), PixelAt(screen, width, height, new Vector3(20, 10, 0)));
            Assert.AreEqual(new Color32(0, 0, 0, 255), PixelAt(screen, width, height, new Vector3(-23, 0, 0)),
                            "hidden");
            Assert.AreEqual(new Color32(255, 255, 255, 255), PixelAt(screen, width, height, new Vector3(-18, 0, 0)));
            red.SetHidden(false);
            screen = Render(out width, out height);
            Assert.AreEqual(new Color32(255, 0, 0, 255), PixelAt(screen, width, height, new Vector3(-23, 0, 0)),
                            "shown again");

            // Back to standalone: out of the batcher, drawn by a quad of its own.
            red.SetBatched(false);
            Assert.IsFalse(batcher.HasSprite(red));
            Assert.IsTrue(red.Geometry is StandaloneQuad);
        }

        // Three overlapping squares, red over green over blue by their orders; each move is read
        // back in the pixels where all three overlap and in the slot's batch order.
        [Test]
        public void SingleMovesChangeWhatDrawsOnTopAndOnlyTheSlotsOrder()
        {
            SpriteBatcher batcher = MakeBatcher();
            StateSprite red = MakeSprite(batcher, Vector3.zero, Color.red, 3);
            StateSprite green = MakeSprite(batcher, new Vector3(2, 0, 0), Color.green, 2);
            StateSprite blue = MakeSprite(batcher, new Vector3(4, 0, 0), Color.blue, 1);
            BatchedQuad r = (BatchedQuad)red.Geometry, g = (BatchedQuad)green.Geometry, b = (BatchedQuad)blue.Geometry;
            Vector3 overlap = new Vector3(2, 0, 0);
            var cases = new[] {
                new { what = "blue brought to the front", move = (Action)(() => batcher.BringToFront(b)),
                      top = Color.blue, order = 4 },
                // Free slots draw nothing but hold their places at order 0.
                new { what = "blue sent to the back", move = (Action)(() => batcher.SendToBack(b)), top = Color.red,
                      order = -1 },
                new { what = "blue in front of green", move = (Action)(() => batcher.MoveInFrontOf(b, g)),
                      top = Color.red, order = 3 },
                new { what = "blue in front of red", move = (Action)(() => batcher.MoveInFrontOf(b, r)),
                      top = Color.blue, order = 4 },
                new { what = "blue behind red", move = (Action)(() => batcher.MoveBehind(b, r)), top = Color.red,
                      order = 2 },
                new { what = "red behind blue: red draws after it, so it may",
                      move = (Action)(() => batcher.MoveBehind(r, b)), top = Color.blue, order = 2 },
            };
            foreach (var c in cases)
            {
                c.move();
                int width, height;
                Color32[] screen = Render(out width, out height);
                Assert.AreEqual((Color32)c.top, PixelAt(screen, width, height, overlap), c.what);
                Assert.AreEqual(c.order, b.batchOrder, c.what + ": blue's slot order");
            }
            Assert.AreEqual(3, red.batchOrder, "the sprites keep their own orders");
            Assert.AreEqual(1, blue.batchOrder);

            // Moves that do not apply leave everything as it is; a move to the front of the front is
            // one order higher in the same triangle list.
            int[] before = (int[])batcher.Triangles.Clone();
            batcher.MoveInFrontOf(r, g);
            batcher.MoveBehind(g, b);
            CollectionAssert.AreEqual(before, batcher.Triangles, "red lies after green, green before blue");
            batcher.BringToFront(b);
            Assert.AreEqual(3, b.batchOrder);
            CollectionAssert.AreEqual(before, batcher.Triangles, "the last slot stays where it is");
        }

        // A spawned copy stands where it was asked and is drawn by the batcher; a prefab without a
        // sprite is copied and nothing is enrolled.
        [Test]
        public void ASpawnedSpriteIsACopyInTheBatcher()
        {
            SpriteBatcher batcher = MakeBatcher();
            StateSprite prefab = MakeSprite(null, new Vector3(500, 0, 0), Color.green, 0);
            SpriteRoot copy = batcher.SpawnSprite(prefab.gameObject, new Vector3(-30, 10, 0), Quaternion.identity);
            Keep(copy.gameObject);
            Assert.AreNotSame(prefab, copy);
            Assert.IsTrue(batcher.HasSprite(copy));
            Assert.AreEqual(new Vector3(-30, 10, 0), copy.transform.position);
            int width, height;
            Color32[] screen = Render(out width, out height);
            Assert.AreEqual(new Color32(0, 255, 0, 255), PixelAt(screen, width, height, new Vector3(-30, 10, 0)));
            Assert.AreEqual(Vector3.zero, Keep(batcher.SpawnSprite(prefab.gameObject).gameObject).transform.position);

            GameObject bare = Make("Bare", Vector3.zero);
            int objects = Object.FindObjectsOfType(typeof(GameObject)).Length;
            Assert.IsNull(batcher.SpawnSprite(bare));
            Assert.AreEqual(objects + 1, Object.FindObjectsOfType(typeof(GameObject)).Length, "copied all the same");
            Keep(GameObject.Find("Bare(Clone)"));
        }

        // A sprite spawned before its batcher has woken comes back all the same and is drawn by the
        // batcher once it wakes.
        [Test]
        public void ASpriteSpawnedBeforeTheBatcherWakesJoinsItThen()
        {
            GameObject holder = Make("Sleeping Batcher", Vector3.zero);
            holder.active = false;
            ((Renderer)holder.AddComponent("SkinnedMeshRenderer")).sharedMaterial = m_White;
            var batcher = (SpriteBatcher)holder.AddComponent(typeof(SpriteBatcher));
            StateSprite prefab = MakeSprite(null, new Vector3(500, 0, 0), Color.green, 0);
            SpriteRoot copy = batcher.SpawnSprite(prefab.gameObject, new Vector3(-30, 10, 0), Quaternion.identity);
            Assert.IsNotNull(copy, "the copy's sprite");
            Keep(copy.gameObject);
            Assert.IsFalse(batcher.HasSprite(copy), "not yet");
            holder.active = true;
            Assert.IsTrue(batcher.HasSprite(copy), "enrolled as the batcher wakes");
            int width, height;
            Color32[] screen = Render(out width, out height);
            Assert.AreEqual(new Color32(0, 255, 0, 255), PixelAt(screen, width, height, new Vector3(-30, 10, 0)));
        }

        // With automatic bounds off, vertex uploads leave the bounds; scheduled updates catch up.
        [Test]
        public void ScheduledBoundsUpdatesCatchUpWithoutAutomaticBounds()
        {
            SpriteBatcher batcher = MakeBatcher();
            batcher.autoBounds = false;
            StateSprite sprite = MakeSprite(batcher, Vector3.zero, Color.white, 0);
            SpriteKitPlayer.Run(1);
            batcher.BatchMesh.RecalculateBounds();
            Bounds first = batcher.BatchMesh.bounds;
            sprite.Resize(60, 10);
            SpriteKitPlayer.Run(1);
            Assert.AreEqual(first, batcher.BatchMesh.bounds, "left as they were");
            batcher.ScheduleBoundsUpdates(0.05f);
            Assert.AreEqual(0.05f, batcher.BoundsInterval);
            SpriteKitPlayer.Run(5);
            Assert.AreEqual(60, batcher.BatchMesh.bounds.size.x, 0.01f, "updated on schedule");
            batcher.CancelBoundsUpdates();
            sprite.Resize(20, 10);
            SpriteKitPlayer.Run(5);
            Assert.AreEqual(60, batcher.BatchMesh.bounds.size.x, 0.01f, "no longer after the cancel");
        }
    }
}
