using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing
{
    // Measuring and placing layout trees: width first, then height, as the layout passes do.
    [TestFixture]
    public class LayoutEngineTests
    {
        static GUIStyle Margined(int left, int right, int top, int bottom, bool stretch = false)
        {
            var style = new GUIStyle();
            style.margin = new RectOffset(left, right, top, bottom);
            style.stretchWidth = stretch;
            return style;
        }

        static GUILayoutCell Cell(float minWidth, float maxWidth, GUIStyle style = null)
        {
            return new GUILayoutCell(minWidth, maxWidth, 20, 20, style ?? Margined(0, 0, 0, 0));
        }

        static GUICellGroup Row(params GUILayoutCell[] cells)
        {
            var row = new GUICellGroup();
            row.isColumn = false;
            foreach (GUILayoutCell cell in cells)
                row.AddCell(cell);
            return row;
        }

        static void Lay(GUILayoutCell root, float x, float y, float width, float height)
        {
            root.MeasureWidth();
            root.PlaceHorizontally(x, width);
            root.MeasureHeight();
            root.PlaceVertically(y, height);
        }

        // The row's width; each cell's placed width for cells of 10..30 and 20..60, the second
        // stretching with weight 1.
        [TestCase(20, 10, 20)] // below the minimum: minimum widths
        [TestCase(30, 10, 20)] // at the minimum
        [TestCase(60, 20, 40)] // half way: the same fraction of each range
        [TestCase(90, 30, 60)] // at the maximum
        [TestCase(130, 30, 100)] // above: the stretching cell takes the surplus
        public void ARowSharesItsWidthByOneFractionThenByStretch(float width, float first, float second)
        {
            GUILayoutCell a = Cell(10, 30), b = Cell(20, 60);
            b.stretchWidth = 1;
            GUICellGroup row = Row(a, b);
            Lay(row, 0, 0, width, 20);
            Assert.AreEqual(first, a.rect.width);
            Assert.AreEqual(second, b.rect.width);
            Assert.AreEqual(first, b.rect.x);
        }

        [Test]
        public void WithoutAStretchingCellTheSurplusStaysEmpty()
        {
            GUILayoutCell a = Cell(10, 30), b = Cell(20, 60);
            GUICellGroup row = Row(a, b);
            Lay(row, 5, 0, 200, 20);
            Assert.AreEqual(new Rect(5, 0, 30, 20), a.rect);
            Assert.AreEqual(new Rect(35, 0, 60, 20), b.rect);
        }

        [Test]
        public void MarginsBetweenNeighboursCollapseToTheLargerAndMoveOutOfAnUnstyledGroup()
        {
            GUILayoutCell a = Cell(10, 10, Margined(3, 4, 2, 2)), b = Cell(10, 10, Margined(6, 5, 1, 7));
            GUICellGroup row = Row(a, b);
            row.MeasureWidth();
            Assert.AreEqual(26, row.minWidth); // 10 + max(4, 6) + 10
            Assert.AreEqual(3, row.outerMargin.left);
            Assert.AreEqual(5, row.outerMargin.right);
            row.PlaceHorizontally(100, 26);
            Assert.AreEqual(100, a.rect.x);
            Assert.AreEqual(116, b.rect.x);
            row.MeasureHeight();
            Assert.AreEqual(1, row.outerMargin.top); // the smallest of the children's
            Assert.AreEqual(2, row.outerMargin.bottom);
        }

        [Test]
        public void SpacersTakeRoomButNoMarginsAndTheSpacingStillFollowsThem()
        {
            var spacer = new GUILayoutCell(15, 15, 0, 0, GUILayoutUtility.spacerStyle);
            GUILayoutCell a = Cell(10, 10, Margined(0, 4, 0, 0)), b = Cell(10, 10, Margined(6, 0, 0, 0));
            GUICellGroup row = Row(a, spacer, b);
            row.spacing = 2;
            row.MeasureWidth();
            Assert.AreEqual(10 + 15 + 6 + 10 + 2 * 1, row.minWidth); // the spacer adds no spacing of its own
            row.PlaceHorizontally(0, row.minWidth);
            Assert.AreEqual(12, spacer.rect.x);
            Assert.AreEqual(35, b.rect.x); // 12 + 15 + 2, then max(4, 6)
        }

        [Test]
        public void AStyledGroupPadsWithTheLargerOfPaddingAndMargin()
        {
            var style = Margined(0, 0, 0, 0);
            style.padding = new RectOffset(8, 1, 4, 4);
            GUILayoutCell a = Cell(10, 10, Margined(3, 5, 0, 0));
            var column = new GUICellGroup(style, null);
            column.AddCell(a);
            Lay(column, 0, 0, 100, 100);
            Assert.AreEqual(10 + 8 + 5, column.minWidth);
            Assert.AreEqual(8, a.rect.x);
            // A styled group keeps its own margin.
            Assert.AreEqual(0, column.outerMargin.left);
            Assert.AreEqual(0, column.outerMargin.right);
        }

        [Test]
        public void AnEmptyGroupMeasuresToItsPadding()
        {
            var style = new GUIStyle();
            style.padding = new RectOffset(3, 4, 5, 6);
            var group = new GUICellGroup(style, null);
            Lay(group, 10, 20, 50, 60);
            Assert.AreEqual(7, group.minWidth);
            Assert.AreEqual(7, group.maxWidth);
            Assert.AreEqual(11, group.minHeight);
            Assert.AreEqual(new Rect(10, 20, 50, 60), group.rect);
        }

        [Test]
        public void AColumnGivesEveryCellTheFullWidthWithinItsLimits()
        {
            GUILayoutCell fixedCell = Cell(10, 30), stretching = Cell(10, 30, Margined(2, 3, 0, 0, true));
            var column = new GUICellGroup();
            column.AddCell(fixedCell);
            column.AddCell(stretching);
            Lay(column, 0, 0, 100, 100);
            Assert.AreEqual(30, fixedCell.rect.width);
            Assert.AreEqual(1, stretching.stretchWidth);
            Assert.AreEqual(2, stretching.rect.x);
            Assert.AreEqual(95, stretching.rect.width);
            Assert.AreEqual(20, stretching.rect.y);
        }

        [Test]
        public void OptionsOrderDecidesBetweenMinimumAndMaximum()
        {
            var cell =
                new GUILayoutCell(0, 0, 0, 0, GUIStyle.none, new[] { GUILayout.MinWidth(50), GUILayout.MaxWidth(30) });
            Assert.AreEqual(30, cell.minWidth);
            Assert.AreEqual(30, cell.maxWidth);
            Assert.AreEqual(0, cell.stretchWidth);
            cell = new GUILayoutCell(0, 0, 0, 0, GUIStyle.none,
                                     new[] { GUILayout.MaxWidth(30), GUILayout.MinWidth(50),
                                             GUILayout.StretchHeight(true) });
            Assert.AreEqual(50, cell.minWidth);
            Assert.AreEqual(50, cell.maxWidth);
            Assert.AreEqual(1, cell.stretchHeight);
            var fixedStyle = new GUIStyle();
            fixedStyle.fixedWidth = 40;
            var group = new GUICellGroup(fixedStyle, new[] { GUILayout.MinWidth(80) });
            group.AddCell(Cell(100, 120));
            group.MeasureWidth();
            Assert.AreEqual(40, group.minWidth);
            Assert.AreEqual(40, group.maxWidth);
        }

        [Test]
        public void AHeightOptionMakesAnUnstyledGroupPadItsWidth()
        {
            GUILayoutCell a = Cell(10, 10, Margined(3, 4, 0, 0));
            var group = new GUICellGroup(GUIStyle.none, new[] { GUILayout.FixedHeight(30) });
            group.AddCell(a);
            group.MeasureWidth();
            Assert.AreEqual(17, group.minWidth);
            Assert.AreEqual(0, group.outerMargin.left);
        }

        [Test]
        public void AnAspectCellTakesItsHeightFromItsWidth()
        {
            var cell = new GUIAspectCell(2, null);
            cell.PlaceHorizontally(0, 120);
            cell.MeasureHeight();
            Assert.AreEqual(60, cell.minHeight);
            Assert.AreEqual(60, cell.maxHeight);
        }

        [Test]
        public void AScrollViewScrollsOnlyContentWiderThanItself()
        {
            var bar = new GUIStyle();
            bar.fixedHeight = 15;
            bar.fixedWidth = 15;
            foreach (float contentWidth in new[] { 80f, 300f })
            {
                var view = new GUIScrollingCellGroup();
                view.horizontalScrollbar = view.verticalScrollbar = bar;
                view.AddCell(Cell(contentWidth, contentWidth));
                view.MeasureWidth();
                Assert.AreEqual(32, view.minWidth, "content " + contentWidth);
                view.PlaceHorizontally(0, 200);
                Assert.AreEqual(contentWidth > 200, view.showHorizontalScrollbar);
                Assert.AreEqual(contentWidth > 200 ? contentWidth : 200, view.viewWidth);
                Assert.AreEqual(200, view.rect.width);
            }
        }

        [Test]
        public void ReplayingPastTheRecordedCellsFails()
        {
            GUICellGroup row = Row(Cell(1, 1));
            Event.current = GUIPass.MakeEvent(EventType.Repaint);
            try
            {
                Assert.AreEqual(row.cells[0].rect, row.PeekNextRect());
                row.NextCell();
                Assert.AreEqual(row.cells[0].rect, row.LastCellRect());
                Assert.Throws<System.ArgumentException>(() => row.NextCell());
                row.ResetCursor();
                Assert.AreEqual(new Rect(0, 0, 1, 1), row.LastCellRect());
            }
            finally
            {
                Event.current = null;
            }
        }
    }
}
