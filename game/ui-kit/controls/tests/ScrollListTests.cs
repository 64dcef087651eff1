using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.UIKit.Tests
{
    // A column of rows 80 x 20 in a window 100 x 60 at the screen's centre, with gaps of 4.
    [TestFixture]
    public class ScrollListTests : UIKitFixture
    {
        UIScrollingList MakeList(int rows, bool gapAtEnds)
        {
            UIScrollingList list = UIScrollingList.Create("List", Vector3.zero);
            Keep(list.gameObject);
            list.gameObject.layer = UIKitPlayer.kUILayer;
            list.axis = (int)ListAxis.Vertical;
            list.viewSize = new Vector2(100, 60);
            list.gap = 4;
            list.gapAtEnds = gapAtEnds;
            for (int i = 0; i < rows; ++i)
                list.Append(MakeRow("Row " + i));
            return list;
        }

        UIListEntry MakeRow(string name)
        {
            var gameObject = Keep(new GameObject(name));
            gameObject.active = false;
            var row = (UIListEntry)gameObject.AddComponent(typeof(UIListEntry));
            string[] cells = { "row", "hover", "pressed", "inactive" };
            for (int i = 0; i < 4; ++i)
                row.states[i].frames = new[] { UIKitPlayer.Cell(cells[i]) };
            row.width = 80;
            row.height = 20;
            gameObject.active = true;
            row.SetMaterial(UIKitPlayer.Atlas);
            row.Start();
            return row;
        }

        static float[] Heights(UIScrollingList list)
        {
            var ys = new float[list.Count];
            for (int i = 0; i < ys.Length; ++i)
                ys[i] = list.GetItem(i).transform.localPosition.y;
            return ys;
        }

        [TestCase(false)]
        [TestCase(true)]
        public void AppendedRowsLieWhereAFullLayoutPutsThem(bool gapAtEnds)
        {
            UIScrollingList list = MakeList(3, gapAtEnds);
            float[] placed = Heights(list);
            Assert.AreEqual(3 * 20 + 2 * 4, list.ContentLength, 1e-4f);
            list.RemeasureAndRelayout();
            CollectionAssert.AreEqual(placed, Heights(list));
            Assert.AreEqual(3 * 20 + 2 * 4, list.ContentLength, 1e-4f);
            float top = gapAtEnds ? 30 - 4 - 10 : 30 - 10;
            Assert.AreEqual(top, placed[0], 1e-4f, "the first row starts at the window's top");
            Assert.AreEqual(top - 24, placed[1], 1e-4f);
            for (int i = 0; i < list.Count; ++i)
                Assert.AreEqual(i, list.GetItem(i).ListIndex);
        }

        // Rows of three sizes, placed one at a time as they are appended, lie where the full layout
        // puts them, in a row or a column, either way round; a reversed list starts at its end.
        [TestCase(ListAxis.Horizontal, ListOrder.Forward)]
        [TestCase(ListAxis.Horizontal, ListOrder.Reverse)]
        [TestCase(ListAxis.Vertical, ListOrder.Forward)]
        [TestCase(ListAxis.Vertical, ListOrder.Reverse)]
        public void PlacementMatchesTheFullLayoutInEveryAxisAndOrder(ListAxis axis, ListOrder order)
        {
            UIScrollingList list = UIScrollingList.Create("List", Vector3.zero);
            Keep(list.gameObject);
            list.axis = (int)axis;
            list.order = (int)order;
            list.viewSize = new Vector2(100, 60);
            list.gap = 3;
            list.endMargin = 2;
            list.Prepare();
            Assert.AreEqual(order == ListOrder.Reverse ? 1 : 0, list.ScrollPosition, "where the list starts");
            float[] sizes = { 20, 35, 12 };
            foreach (float size in sizes)
            {
                UIListEntry row = MakeRow("Row " + size);
                row.Resize(axis == ListAxis.Horizontal ? size : 80, axis == ListAxis.Horizontal ? 18 : size);
                list.Append(row);
            }
            var placed = new Vector3[list.Count];
            for (int i = 0; i < placed.Length; ++i)
                placed[i] = list.GetItem(i).transform.localPosition;
            list.RemeasureAndRelayout();
            for (int i = 0; i < placed.Length; ++i)
                Assert.AreEqual(0, Vector3.Distance(placed[i], list.GetItem(i).transform.localPosition), 1e-3f,
                                "row " + i);
            Assert.AreEqual(20 + 35 + 12 + 2 * 3, list.ContentLength, 1e-3f);
        }

        // The scroll bar follows the list, and moving the bar scrolls the list.
        [Test]
        public void TheScrollBarAndTheListFollowEachOther()
        {
            var barObject = Keep(new GameObject("Bar"));
            barObject.transform.position = new Vector3(100, 0, 0);
            barObject.active = false;
            var bar = (UIValueSlider)barObject.AddComponent(typeof(UIValueSlider));
            bar.width = 60;
            bar.height = 8;
            bar.knobDimensions = new Vector2(8, 8);
            barObject.active = true;
            bar.SetMaterial(UIKitPlayer.Atlas);
            bar.Start();
            UIScrollingList list = UIScrollingList.Create("List", Vector3.zero);
            Keep(list.gameObject);
            list.scrollBar = bar;
            list.axis = (int)ListAxis.Vertical;
            list.viewSize = new Vector2(100, 60);
            for (int i = 0; i < 10; ++i)
                list.Append(MakeRow("Row " + i));
            list.ScrollPosition = 0.25f;
            Assert.AreEqual(0.25f, bar.Value, 1e-4f);
            bar.Value = 0.75f;
            Assert.AreEqual(0.75f, list.ScrollPosition, 1e-4f);
            Assert.AreEqual(0.75f * list.ScrollSpan, list.ContentRoot.transform.localPosition.y, 1e-3f);
        }

        // Ten rows: a finger drag scrolls the column; rows outside the window are hidden and
        // switched off, the row across the window's edge is clipped to it.
        [Test]
        public void AFingerDragScrollsTheListAndItsEdgesClipTheRows()
        {
            UIScrollingList list = MakeList(10, false);
            UIKitPlayer.Run(1);
            Assert.AreEqual(10 * 20 + 9 * 4 - 60, list.ScrollSpan, 1e-4f);
            Assert.IsTrue(list.GetItem(0).gameObject.active);
            Assert.IsFalse(list.GetItem(5).gameObject.active, "far below the window");
            Assert.AreEqual(3, list.ShownCount, "two whole rows and one crossing the bottom edge");
            AssertColour("row", new Vector3(0, 20, 0), "the first row");
            AssertColour(null, new Vector3(0, -35, 0), "below the window the third row is clipped away");
            AssertColour("row", new Vector3(0, -28, 0), "the third row inside the window");

            new Finger()
                .Down(new Vector3(0, -20, 0))
                .MoveTo(new Vector3(0, -10, 0))
                .MoveTo(new Vector3(0, 20, 0))
                .MoveTo(new Vector3(0, 40, 0))
                .Up();
            Assert.That(list.ScrollPosition, Is.GreaterThan(0.2f), "dragging up scrolls towards the end");
            Assert.IsNull(list.SelectedItem, "a drag picks nothing");
            UIKitPlayer.Run(60);
            Assert.That(list.ScrollPosition, Is.InRange(0f, 1.001f), "back within its ends");
            Assert.IsFalse(list.Coasting, "it comes to rest");
            Assert.IsFalse(list.GetItem(0).gameObject.active, "the first row scrolled out");
        }

        // With a sprite batcher, a row spawned from a prefab is the batcher's own copy and a group's
        // child sprites are each drawn by it: no sprite keeps a renderer of its own, and the rows
        // still show in the window.
        [Test]
        public void SpawnedRowsAreDrawnByTheListsBatcher()
        {
            GameObject drawer = Keep(new GameObject("Batcher"));
            drawer.layer = UIKitPlayer.kUILayer;
            ((Renderer)drawer.AddComponent("SkinnedMeshRenderer")).sharedMaterial = UIKitPlayer.Atlas;
            var batcher = (SpriteBatcher)drawer.AddComponent(typeof(SpriteBatcher));
            UIScrollingList list = MakeList(0, false);
            list.spriteBatcher = batcher;
            UIListEntry rowPrefab = MakeRow("Row Prefab");
            rowPrefab.transform.position = new Vector3(5000, 0, 0);
            GameObject groupPrefab = Keep(new GameObject("Group Prefab"));
            groupPrefab.transform.position = new Vector3(5000, 100, 0);
            UIListEntry inner = MakeRow("Inner");
            inner.transform.parent = groupPrefab.transform;
            inner.transform.localPosition = Vector3.zero;
            groupPrefab.AddComponent(typeof(UIListEntryGroup));

            IUIListObject first = list.Spawn(rowPrefab.gameObject, 0);
            IUIListObject second = list.Spawn(rowPrefab.gameObject, 1);
            IUIListObject group = list.Spawn(groupPrefab, 2);
            foreach (IUIListObject item in new[] { first, second, group })
                Keep(item.gameObject);
            UIKitPlayer.Run(2);
            Assert.AreEqual(3, list.Count);
            foreach (IUIListObject item in new[] { first, second })
            {
                var sprite = (SpriteRoot)item.gameObject.GetComponent(typeof(SpriteRoot));
                Assert.IsTrue(batcher.HasSprite(sprite), item.gameObject.name + " is in the batcher");
                Assert.IsNull(item.gameObject.renderer, item.gameObject.name + " draws through it alone");
            }
            var innerCopy = (SpriteRoot)group.gameObject.GetComponentsInChildren(typeof(UIListEntry), true)[0];
            Assert.IsTrue(batcher.HasSprite(innerCopy), "the group's child sprite is in the batcher");
            Assert.IsFalse(batcher.HasSprite(rowPrefab), "the prefab stays out");
            AssertColour("row", new Vector3(0, 20, 0), "the first row drawn by the batcher");
        }

        // The desktop wheel over the list: a notch towards the user scrolls a tenth of the wheel
        // factor towards the end, one away scrolls back; without the pointer over it nothing moves.
        [Test]
        public void TheWheelScrollsTheListUnderThePointer()
        {
            UIScrollingList list = MakeList(10, false);
            UIKitPlayer.Run(1);
            float notch = 0.1f * list.wheelFactor / list.ScrollSpan;
            try
            {
                DesktopMouse.MoveTo(new Vector3(0, 200, 0));
                DesktopMouse.Wheel(-1);
                Assert.AreEqual(0, list.ScrollPosition, "the pointer is elsewhere");
                DesktopMouse.MoveTo(new Vector3(0, 20, 0));
                DesktopMouse.Wheel(-2);
                Assert.AreEqual(2 * notch, list.ScrollPosition, 1e-4f, "two notches towards the user");
                DesktopMouse.Wheel(1);
                Assert.AreEqual(notch, list.ScrollPosition, 1e-4f, "one back");
                DesktopMouse.Wheel(5);
                Assert.AreEqual(0, list.ScrollPosition, "held at its start");
            }
            finally
            {
                DesktopMouse.LeaveWindow();
            }
        }

        // Rows named after they joined the list: the labels of the rows it keeps switched off stay
        // off until their rows come into the window.
        [Test]
        public void ALabelGivenToARowOutsideTheWindowShowsOnlyWithIt()
        {
            UIScrollingList list = MakeList(10, false);
            for (int i = 0; i < list.Count; ++i)
                ((UIListEntry)list.GetItem(i)).Text = "Row " + i;
            UIKitPlayer.Run(1);
            SpriteText last = list.GetItem(9).Label;
            Assert.IsTrue(list.GetItem(0).Label.gameObject.active, "the first row's label");
            Assert.IsFalse(last.gameObject.active, "the last row's label, far below the window");
            list.ScrollPosition = 1;
            UIKitPlayer.Run(1);
            Assert.IsTrue(last.gameObject.active, "the last row's label scrolled in with it");
            Assert.IsFalse(last.IsHidden);
        }

        // A row of a single control, and one whose button carries it as the shop's rows do.
        IUIListObject MakeRow(string name, bool grouped)
        {
            if (!grouped)
                return MakeRow(name);
            UIListEntryGroup entry = UIListEntryGroup.Create(name, Vector3.zero);
            Keep(entry.gameObject);
            UIButton button = MakeButton(name + " Button", Vector3.zero);
            button.width = 80;
            button.height = 20;
            button.transform.parent = entry.transform;
            button.transform.localPosition = new Vector3(0, 0, -0.05f);
            return entry;
        }

        // The third row crosses the window's bottom edge at -30: a tap on its part inside the
        // window lands on it, one on its part below the window reaches nothing.
        [TestCase(false)]
        [TestCase(true)]
        public void ARowCrossingTheWindowsEdgeTakesNoTapBeyondIt(bool grouped)
        {
            UIScrollingList list = UIScrollingList.Create("List", Vector3.zero);
            Keep(list.gameObject).layer = UIKitPlayer.kUILayer;
            list.axis = (int)ListAxis.Vertical;
            list.viewSize = new Vector2(100, 60);
            list.gap = 4;
            list.gapAtEnds = false;
            for (int i = 0; i < 10; ++i)
                list.Append(MakeRow("Row " + i, grouped));
            UIKitPlayer.Run(1);
            // Below first: the list keeps its last activation.
            var cases = new[] { new { Y = -35f, Lands = false }, new { Y = -28f, Lands = true } };
            foreach (var c in cases)
            {
                Finger.Tap(new Vector3(0, c.Y, 0));
                UIKitPlayer.Run(1);
                IUIObject landed = list.LastActivatedItem;
                bool onThird = landed != null && ((Component)landed).transform.IsChildOf(list.GetItem(2).transform);
                Assert.AreEqual(c.Lands, onThird, "a tap at " + c.Y + (grouped ? " on grouped rows" : ""));
                if (!c.Lands)
                    Assert.IsNull(list.SelectedItem, "nothing is picked below the window");
            }
        }

        [Test]
        public void ATapPicksTheRowUnderTheFinger()
        {
            UIScrollingList list = MakeList(10, false);
            int heard = 0;
            list.AddChangeHandler(control => ++heard);
            UIKitPlayer.Run(1);
            Finger.Tap(new Vector3(0, -4, 0));
            Assert.AreSame(list.GetItem(1), list.SelectedItem);
            Assert.AreSame(list.GetItem(1), list.LastActivatedItem);
            Assert.AreEqual(1, heard);
            Assert.AreEqual((int)UIButton.ButtonState.Pressed, ((UIListEntry)list.GetItem(1)).CurrentState,
                            "selected looks pressed");
            list.SelectIndex(-1);
            Assert.IsNull(list.SelectedItem);
            Assert.AreEqual(2, heard, "clearing a selection is told");
        }

        // A glide centres its item; with snapping, a fling comes to rest on the row nearest to where
        // it would have coasted.
        [Test]
        public void AGlideCentresItsRowAndAFlingSnapsToARow()
        {
            UIScrollingList list = MakeList(10, false);
            list.GlideTo(5, 0.3f);
            UIKitPlayer.Run(20);
            Assert.IsFalse(list.Gliding);
            Assert.AreEqual(0, list.GetItem(5).transform.position.y, 1e-3f, "the sixth row at the window's middle");

            list.snapToItems = true;
            list.minGlideTime = 0.2f;
            new Finger()
                .Down(new Vector3(0, 0, 0))
                .MoveTo(new Vector3(0, 10, 0))
                .MoveTo(new Vector3(0, 25, 0))
                .MoveTo(new Vector3(0, 40, 0))
                .Up();
            // The glide lasts as long as the coasting would have: a few seconds for this fling.
            UIKitPlayer.Run(250);
            IUIListObject target = list.GlideTarget;
            Assert.AreNotSame(list.GetItem(5), target, "the fling moved it on");
            Assert.IsFalse(list.Gliding);
            // A row near the end cannot come to the middle: the list stops at its end instead.
            if (list.ScrollPosition < 1)
                Assert.AreEqual(0, target.transform.position.y, 1e-2f, "the row it snapped to rests at the middle");
            else
                Assert.AreSame(list.GetItem(list.Count - 1), target, "flung past the end, it snaps to the last row");
        }

        // Content shorter than the window: no span to scroll, so no position moves the rows, and
        // nothing becomes NaN; an empty list is safe to scroll, snap and glide.
        [Test]
        public void AShortOrEmptyListScrollsNothingAndStaysFinite()
        {
            UIScrollingList list = MakeList(2, true);
            Assert.That(list.ScrollSpan, Is.LessThan(0));
            list.ScrollPosition = 0.7f;
            list.WheelBy(3);
            list.SnapToNearest();
            UIKitPlayer.Run(5);
            Assert.AreEqual(Vector3.zero, list.ContentRoot.transform.localPosition);
            Assert.IsFalse(float.IsNaN(list.ScrollPosition));
            new Finger().Down(new Vector3(0, 16, 0)).MoveTo(new Vector3(0, 0, 0)).MoveTo(new Vector3(0, -20, 0)).Up();
            UIKitPlayer.Run(5);
            Assert.AreEqual(Vector3.zero, list.ContentRoot.transform.localPosition);

            list.RemoveAll(true);
            Assert.AreEqual(0, list.ContentLength);
            list.ScrollPosition = 0.5f;
            list.SnapToNearest();
            list.GlideTo(0, 1);
            UIKitPlayer.Run(3);
            Assert.AreEqual(Vector3.zero, list.ContentRoot.transform.localPosition);
        }

        [Test]
        public void RowsRemovedOrDestroyedWhileTheListGlidesLeaveItSafely()
        {
            UIScrollingList list = MakeList(10, false);
            list.GlideTo(9, 0.5f);
            UIKitPlayer.Run(5);
            list.Remove(9, true);
            Object.DestroyImmediate(list.GetItem(8).gameObject);
            UIKitPlayer.Run(30);
            Assert.AreEqual(8, list.Count, "the destroyed row left the list");
            Assert.IsFalse(list.Gliding);
            Assert.That(list.ScrollPosition, Is.InRange(0f, 1f));
            for (int i = 0; i < list.Count; ++i)
                Assert.AreEqual(i, list.GetItem(i).ListIndex);
        }

        // A null cell is the camera's black background.
        static void AssertColour(string cell, Vector3 at, string why)
        {
            Color32 shown = UIKitPlayer.PixelAt(at);
            Color32 expected = new Color32(0, 0, 0, 255);
            if (cell != null)
            {
                var atlas = (Texture2D)UIKitPlayer.Atlas.mainTexture;
                Rect uv = UIKitPlayer.Cell(cell).texRect;
                expected = atlas.GetPixelBilinear(uv.center.x, uv.center.y);
            }
            Assert.That(Mathf.Abs(shown.r - expected.r) + Mathf.Abs(shown.g - expected.g) +
                            Mathf.Abs(shown.b - expected.b),
                        Is.LessThanOrEqualTo(2), why + ": " + shown + " for " + expected);
        }
    }
}
