using System.Linq;
using System.Text.RegularExpressions;
using NUnit.Framework;
using VarurIzorov;
using Morvask.UIKit.Tests;

namespace Morvask.Screens.RootTests
{
    // The check of how a shot is laid out, on the kit's 320 x 240 UI camera: each fault a person
    // would see is told with the shot and where, and what is laid out well is not.
    [TestFixture]
    public class ShownLayoutCheckTests : RootFixture
    {
        const string Long = "Enchant Stone Owned 0";

        GameObject m_Panel;

        [SetUp]
        public void MakeThePanel()
        {
            m_Panel = Keep(new GameObject("LayoutPanel"));
            m_Panel.layer = UIKitPlayer.kUILayer;
        }

        SpriteText Text(string name, string shown, Vector3 at, Transform parent = null)
        {
            SpriteText text = MakeText(name, parent ?? m_Panel.transform);
            text.transform.position = at;
            text.anchor = SpriteText.AnchorPosition.MiddleCenter;
            text.pixelPerfect = true;
            text.RenderCamera = UIKitPlayer.UICamera;
            text.Text = shown;
            return text;
        }

        UIButton Frame(string name, Vector3 at, Transform parent = null)
        {
            UIButton button = MakeButton(name, at);
            button.transform.parent = parent ?? m_Panel.transform;
            return button;
        }

        // The one fault a case tells, or none.
        static string[] Expected(bool told, string fault)
        {
            return told ? new[] { "The shot bag-open shows " + fault } : new string[0];
        }

        static string[] Told()
        {
            UIKitPlayer.TakeErrors();
            ShownLayoutCheck.Check("bag-open");
            // Texts other fixtures left behind may be told too; only those naming this fixture's
            // objects alone are read.
            return UIKitPlayer.TakeErrors()
                .Select(l => l.Substring(l.IndexOf("] ") + 2).Split('|')[0])
                .Where(l => l.Contains(" Layout") && !Regex.IsMatch(l, "(\" on |, past | under |dialog )(?!Layout)"))
                .ToArray();
        }

        [Test]
        public void TextsOverEachOtherAreToldButNotApartCoveredOrAShadowOfTheSameText()
        {
            Text("Gold", "Gold 120", new Vector3(0, 0, 0));
            Text("Level", "Level 3", new Vector3(6, 2, 0));
            Text("Shadow", "Gold 120", new Vector3(1, -1, 0));
            Text("Apart", "Level 3", new Vector3(0, -80, 0));
            // Under a card drawn in front of them, two texts are not seen at all.
            Frame("Card", new Vector3(0, -40, -1));
            Text("Count", "6", new Vector3(0, -40, 0));
            Text("Expand", "+", new Vector3(3, -40, 0));
            CollectionAssert.AreEquivalent(
                new[] {
                    "The shot bag-open shows two texts over each other: \"Gold 120\" on LayoutPanel/Gold and \"Level 3\" on LayoutPanel/Level",
                    "The shot bag-open shows two texts over each other: \"Level 3\" on LayoutPanel/Level and \"Gold 120\" on LayoutPanel/Shadow"
                },
                Told());
        }

        // A window opened over a screen, as the chat over a room, hides the left of a long name of the
        // screen; its own caption in front meets the name only where the window leaves it shown.
        [TestCase(-30f, false, TestName = "a caption over the part of a text a window hides")]
        [TestCase(30f, true, TestName = "a caption over the part of a text a window leaves shown")]
        public void ACaptionMeetsATextBehindAWindowOnlyWhereTheWindowLeavesItShown(float captionX, bool told)
        {
            Text("Name", "Morvask12345", new Vector3(0, 0, 0));
            Frame("Window", new Vector3(-40, 0, -1)).Resize(80, 30);
            Text("Close", "Close", new Vector3(captionX, 0, -2));
            string[] expected =
                told ? new
                    [] { "The shot bag-open shows two texts over each other: \"Close\" on LayoutPanel/Close and \"Morvask12345\" on LayoutPanel/Name" }
                     : new string[0];
            CollectionAssert.AreEqual(expected, Told().Where(line => line.Contains("two texts")).ToArray());
        }

        // The timed notice shown over a screen's heading, opaque or fading, or where no text is.
        [TestCase(100f)]
        [TestCase(-60f)]
        public void TheTimedNoticeOverATextIsTold(float noticeY)
        {
            Text("Heading", "Select Character", new Vector3(0, 100, 0));
            UIButton box = Frame("LayoutNotice", new Vector3(0, noticeY, -3));
            box.Resize(240, 28);
            box.gameObject.AddComponent(typeof(TimedNotice));
            TimedNotice.Instance.Show("Gift received.", 1);
            box.transform.position = new Vector3(0, noticeY, -3);
            string[] expected =
                noticeY > 0 ? new
                    [] { "The shot bag-open shows the timed notice \"Gift received.\" over a text: \"Select Character\" on LayoutPanel/Heading" }
                            : new string[0];
            CollectionAssert.AreEqual(expected, Told().Where(line => line.Contains("timed notice")).ToArray());
        }

        // The notice shown from the top of a screen whose heading, tabs and a list's rows stand
        // where it would: it goes down to the first band clear of them all, and the check finds it
        // over none. A screen full of texts leaves it where it was put.
        [TestCase(false)]
        [TestCase(true)]
        public void TheTimedNoticeStandsWhereItCoversNoText(bool full)
        {
            Text("Heading", "Select Character", new Vector3(0, 100, 0));
            for (int row = 0; row < (full ? 12 : 4); ++row)
                Text("Row " + row, "Worn Blade " + row, new Vector3(0, 70 - 20 * row, 0));
            UIButton box = Frame("LayoutNotice", new Vector3(0, 100, -3));
            box.Resize(240, 28);
            var notice = (TimedNotice)box.gameObject.AddComponent(typeof(TimedNotice));
            UIKitPlayer.Run(1);
            notice.Show("Gift received.", 1);
            string[] told = Told().Where(line => line.Contains("timed notice")).ToArray();
            if (full)
                Assert.AreEqual(100f, box.transform.position.y, 1e-3f, "no band is clear");
            else
                CollectionAssert.IsEmpty(told);
            Assert.IsTrue(box.gameObject.active);
        }

        // The selection's stats: a column of names beside their values, whose missing value is told,
        // and a group's caption standing on the table's first row past the values, which reads as a
        // heading of a column with none.
        [TestCase("350\n30", -40f, 62f, new string[0], TestName = "a table whole with its caption above it")]
        [TestCase("350\n", -40f, 62f, new[] { "Energy" }, TestName = "a table with a name without its value")]
        [TestCase("350\n30", 110f, 32f, new[] { "Attack" },
                  TestName = "a caption on a table's first row past its values")]
        public void AHeadingWithNoValueIsTold(string values, float captionX, float captionY, string[] headings)
        {
            UIButton stats = Frame("Stats", new Vector3(40, 20, 0));
            stats.Resize(240, 160);
            foreach (var column in new[] { new { name = "Names", text = "Health\nEnergy", x = -60f },
                                           new { name = "Values", text = values, x = 20f } })
            {
                SpriteText label = Text(column.name, column.text, new Vector3(column.x, 40, -0.1f), stats.transform);
                label.anchor = SpriteText.AnchorPosition.UpperLeft;
            }
            Text("Caption", "Attack", new Vector3(captionX, captionY, -0.1f), stats.transform);
            CollectionAssert.AreEqual(headings
                                          .Select(h => "The shot bag-open shows a heading with no value: \"" + h +
                                                       "\" on LayoutPanel/Stats/" +
                                                       (h == "Attack" ? "Caption" : "Names"))
                                          .ToArray(),
                                      Told().Where(line => line.Contains("heading")).ToArray());
        }

        // The ranking's heading row: the period's caption with the label of the time left beside it,
        // empty or written, a label left empty beside a figure or under the caption, a caption far
        // from an empty label across the panel, and a column's heading beside the next one's empty
        // heading.
        [TestCase("", 50f, 20f, true, null, TestName = "a caption beside its empty value")]
        [TestCase("2d 20h", 50f, 20f, false, null, TestName = "a caption beside its value")]
        [TestCase("", 50f, -10f, false, null, TestName = "an empty label under a caption")]
        [TestCase("", 140f, 20f, false, null, TestName = "an empty label far past a caption")]
        [TestCase("", 50f, 20f, false, "5", TestName = "an empty label beside a column's heading")]
        public void ACaptionBesideItsEmptyValueIsTold(string left, float leftX, float leftY, bool told, string below)
        {
            UIButton ranking = Frame("Ranking", new Vector3(0, 0, 0));
            ranking.Resize(300, 120);
            Text("Week", "This Week", new Vector3(-90, 20, -0.1f), ranking.transform);
            Text("Period", "Period", new Vector3(10, 20, -0.1f), ranking.transform);
            Text("Time Left", left, new Vector3(leftX, leftY, -0.1f), ranking.transform);
            Text("Score", "350", new Vector3(-90, -20, -0.1f), ranking.transform);
            Text("Empty", "", new Vector3(-50, -20, -0.1f), ranking.transform);
            if (below != null)
                Text("Below", below, new Vector3(10, 0, -0.1f), ranking.transform);
            CollectionAssert.AreEqual(
                Expected(told, "a caption beside its empty value: \"Period\" on LayoutPanel/Ranking/Period, beside " +
                                   "LayoutPanel/Ranking/Time Left"),
                Told().Where(line => line.Contains("empty value")).ToArray());
        }

        // An arrow to an actor off the screen, inside its edge or half past it; a button's box at the
        // edge is told with its caption.
        [TestCase(150f, 0f, true)]
        [TestCase(150f, 110f, true)]
        [TestCase(100f, 0f, false)]
        public void ASmallPlainSpriteCutByTheScreensEdgeIsTold(float x, float y, bool told)
        {
            Badge("Arrow", new Vector3(x, y, 0), m_Panel.transform).Resize(32, 32);
            Frame("Box", new Vector3(-x, -y, 0));
            string[] expected =
                told ? new[] { "The shot bag-open shows a sprite cut by the screen's edge: LayoutPanel/Arrow" }
                     : new string[0];
            CollectionAssert.AreEqual(expected, Told());
        }

        [Test]
        public void ATextPastTheScreensEdgeIsToldButNotOneInside()
        {
            Text("Edge", Long, new Vector3(150, 0, 0));
            Text("Inside", Long, new Vector3(0, 100, 0));
            CollectionAssert.AreEqual(new[] { "The shot bag-open shows a text cut by the screen's edge: \"" + Long +
                                              "\" on LayoutPanel/Edge" },
                                      Told());
        }

        // A field keeps a line longer than it to its width, the caret scrolled to its middle: it is
        // told only where what the field shows runs past the screen's edge, 160 units out.
        [TestCase(0f, false, TestName = "a long line in a field inside the screen")]
        [TestCase(150f, false, TestName = "a long line in a field whose shown part ends inside the screen")]
        [TestCase(175f, true, TestName = "a field whose shown part runs past the screen's edge")]
        public void ALongLineInAFieldIsToldOnlyWhereTheFieldLeavesTheScreen(float x, bool told)
        {
            var gameObject = Keep(new GameObject("Field"));
            gameObject.layer = UIKitPlayer.kUILayer;
            gameObject.transform.parent = m_Panel.transform;
            gameObject.transform.position = new Vector3(x, 0, 0);
            gameObject.active = false;
            var field = (UITextField)gameObject.AddComponent(typeof(UITextField));
            field.states[0].frames = new[] { UIKitPlayer.Cell("panel") };
            field.states[1].frames = new[] { UIKitPlayer.Cell("knob") };
            field.width = 100;
            field.height = 30;
            field.textInset = new Vector2(4, 4);
            gameObject.active = true;
            field.SetMaterial(UIKitPlayer.Atlas);
            field.Start();
            string line = Long + " and more typed after it, " + Long;
            field.Text = line;
            SpriteText label = (SpriteText)field.GetComponentInChildren(typeof(SpriteText));
            label.gameObject.layer = UIKitPlayer.kUILayer;
            label.RenderCamera = UIKitPlayer.UICamera;
            UIKitPlayer.Run(1);
            string[] expected = told ? new[] { "The shot bag-open shows a text cut by the screen's edge: \"" + line +
                                               "\" on LayoutPanel/Field/" + label.name }
                                     : new string[0];
            CollectionAssert.AreEqual(expected, Told());
        }

        // The kit's screen is 320 points wide: a box out to its edge loses its border there.
        [TestCase(140f, true)]
        [TestCase(150f, true)]
        [TestCase(100f, false)]
        public void ATextOnABoxOutToTheScreensEdgeIsTold(float x, bool told)
        {
            UIButton box = Frame("Third Currency", new Vector3(x, 60, 0));
            Text("Amount", "10", new Vector3(x, 60, -0.1f), box.transform);
            string[] expected =
                told ? new
                    [] { "The shot bag-open shows a text's frame cut by the screen's edge: \"10\" on LayoutPanel/Third Currency/Amount, in LayoutPanel/Third Currency" }
                     : new string[0];
            CollectionAssert.AreEqual(expected, Told());
        }

        [Test]
        public void ACaptionWiderThanTheSpriteItIsWrittenOnIsToldButNotOneThatFitsOrStandsBesideIt()
        {
            UIButton cut = Frame("Cut Button", new Vector3(0, 60, 0));
            Text("Caption", Long, new Vector3(0, 60, 0), cut.transform);
            UIButton fits = Frame("Fit Button", new Vector3(-100, -60, 0));
            Text("Caption", "OK", new Vector3(-100, -60, 0), fits.transform);
            // A label beside its icon starts outside it: the icon is not what it is written on.
            UIButton icon = Frame("Icon", new Vector3(60, -60, 0));
            Text("Beside", "Owned 0", new Vector3(120, -60, 0), icon.transform);
            CollectionAssert.AreEqual(new[] { "The shot bag-open shows a text cut by its frame: \"" + Long +
                                              "\" on LayoutPanel/Cut Button/Caption, past LayoutPanel/Cut Button" },
                                      Told());
        }

        // A tab's caption wrapped to two lines crosses the tab's border, though not its rectangle.
        [TestCase("OK", false)]
        [TestCase("A\nB", true)]
        public void AControlsCaptionOverItsBorderIsTold(string caption, bool told)
        {
            UIButton tab = Frame("Special Tab", new Vector3(0, -60, 0));
            tab.label = Text("Label", caption, new Vector3(0, -60, -0.1f), tab.transform);
            string[] expected =
                told ? new
                    [] { "The shot bag-open shows a text cut by its frame: \"A\nB\" on LayoutPanel/Special Tab/Label, past LayoutPanel/Special Tab" }
                     : new string[0];
            CollectionAssert.AreEqual(expected, Told());
        }

        // A tab's caption the kit wrapped to the tab's width reads broken; one that fits it whole does not.
        [TestCase("Weapons", false)]
        [TestCase("Special / Gold", true)]
        public void ACaptionWrappedToItsControlsWidthIsTold(string caption, bool told)
        {
            UIButton tab = Frame("Tab", new Vector3(0, -60, 0));
            tab.Resize(80, 60);
            tab.label = Text("Label", "", new Vector3(0, -60, -0.1f), tab.transform);
            tab.label.maxWidth = 80;
            tab.label.Text = caption;
            CollectionAssert.AreEqual(Expected(told, "a caption wrapped to fit its control: \"" + caption +
                                                         "\" on LayoutPanel/Tab/Label"),
                                      Told());
        }

        // A frame whose picture has a border of two texels of its 32 across and 16 down, 10 pixels of
        // the frame's 160 by 80: a text clear of it, on it at any side, or at the side of a picture of
        // one colour, which has none. A band of one colour laid in front of the frame's top is the
        // heading's own frame; a clear touch area there is written on by nothing.
        [TestCase(true, true, 0f, 0f, 2, null, true, TestName = "a caption clear of its tab's border")]
        [TestCase(true, true, 40f, 0f, 2, null, false, TestName = "a caption on its tab's border")]
        [TestCase(true, true, 40f, 0f, 0, null, true, TestName = "a caption at the side of a tab without a border")]
        [TestCase(true, true, 0f, 32f, 2, null, false, TestName = "a caption on its tab's top border")]
        [TestCase(true, false, 0f, -32f, 2, null, false, TestName = "a card's text on its card's bottom border")]
        [TestCase(false, false, 0f, 32f, 2, null, false, TestName = "a heading on its panel's top border")]
        [TestCase(false, false, 0f, -32f, 2, null, false, TestName = "a text on its panel's bottom border")]
        [TestCase(false, false, -40f, 0f, 2, null, false, TestName = "a text on its panel's left border")]
        [TestCase(false, false, 0f, 32f, 2, "band", true, TestName = "a heading on a band of its own")]
        [TestCase(false, false, 0f, 32f, 2, "touch", false, TestName = "a heading on a touch area over the border")]
        public void ATextOnItsFramesBorderIsTold(bool control, bool caption, float x, float y, int border, string laid,
                                                 bool clear)
        {
            SpriteRoot frame = control ? (SpriteRoot)Frame("Frame", new Vector3(0, 40, 0))
                                       : Badge("Frame", new Vector3(0, 40, 0), m_Panel.transform);
            frame.Resize(160, 80);
            Paint(frame, border, new Color(0.5f, 0f, 0f), Color.blue);
            if (laid != null)
            {
                StateSprite band = Badge("Band", new Vector3(0, 68, -0.05f), frame.transform);
                band.Resize(160, 24);
                Paint(band, 0, Color.clear, laid == "band" ? Color.blue : Color.clear);
            }
            SpriteText text = Text("Caption", "Weapons", new Vector3(x, 40 + y, -0.1f), frame.transform);
            if (caption)
                ((UIButton)frame).label = text;
            CollectionAssert.AreEqual(
                Expected(
                    !clear,
                    "a text on its frame's border: \"Weapons\" on LayoutPanel/Frame/Caption, in LayoutPanel/Frame"),
                Told());
        }

        // A shade over the whole screen, as the low health's red edge, is written on by nothing: the
        // level in the screen's corner stands on its edge and is not told, though on a panel it is.
        [TestCase(330f, false)]
        [TestCase(300f, true)]
        public void AShadeOverTheWholeScreenFramesNoText(float across, bool told)
        {
            StateSprite shade = Badge("Shade", new Vector3(0, 0, 0), m_Panel.transform);
            shade.Resize(across, across * 0.75f);
            Paint(shade, 2, new Color(0.8f, 0f, 0f), Color.blue);
            Text("Level", "1", new Vector3(-130, 105, -0.1f), shade.transform);
            CollectionAssert.AreEqual(
                Expected(told, "a text on its frame's border: \"1\" on LayoutPanel/Shade/Level, in LayoutPanel/Shade"),
                Told());
        }

        // A picture of 32 by 16 texels, a border of the given texels in the edge's colour about the
        // middle's.
        void Paint(SpriteRoot sprite, int border, Color edge, Color middle)
        {
            const int across = 32, down = 16;
            var texture = Keep(new Texture2D(across, down));
            var texels = new Color[across * down];
            for (int row = 0; row < down; ++row)
                for (int column = 0; column < across; ++column)
                    texels[row * across + column] =
                        column < border || column >= across - border || row < border || row >= down - border ? edge
                                                                                                             : middle;
            texture.SetPixels(texels);
            texture.Apply();
            var material = Keep(new Material(UIKitPlayer.Atlas));
            material.mainTexture = texture;
            sprite.SetMaterial(material);
            sprite.ShowUVRect(new Rect(0, 0, 1, 1));
        }

        // A bag's card in a list's row, 200 by 120 with a border of 12.5 pixels across and 15 down: its
        // name, its grade 4 pixels under it, its picture at the left and its badge below the picture, each
        // inside the border and apart; the name moved onto the top border, the grade up to touch the
        // name, the badge up over the picture; and the name on the border of a card the list's window
        // cuts, or of one in no list, which this rule leaves to the others.
        [TestCase(30f, 4f, -34f, true, false, "", TestName = "a card whose parts stand apart inside its border")]
        [TestCase(
            46f, 4f, -34f, true, false,
            "a card's part on its border: \"Titan's Blade\" on LayoutPanel/List/Row/Card/Name in LayoutPanel/List/Row/Card",
            TestName = "a card's name on its top border")]
        [TestCase(
            30f, 0f, -34f, true, false,
            "two parts of a card meeting: \"Rare\" on LayoutPanel/List/Row/Card/Grade and \"Titan's Blade\" on LayoutPanel/List/Row/Card/Name",
            TestName = "a card's grade touching its name")]
        [TestCase(
            30f, 4f, -14f, true, false,
            "two parts of a card meeting: \"Equipped\" on LayoutPanel/List/Row/Card/Equipped and LayoutPanel/List/Row/Card/Picture",
            TestName = "a card's badge over its picture")]
        [TestCase(46f, 4f, -34f, true, true, "", TestName = "a card the list's window cuts")]
        [TestCase(46f, 4f, -34f, false, false, "", TestName = "a card in no list")]
        public void ACardsPartsOnItsBorderOrMeetingAreTold(float nameY, float gradeGap, float badgeY, bool listed,
                                                           bool cut, string fault)
        {
            GameObject list = Keep(new GameObject("List"));
            list.layer = UIKitPlayer.kUILayer;
            list.transform.parent = m_Panel.transform;
            if (listed)
                list.AddComponent(typeof(UIScrollingList));
            GameObject row = Keep(new GameObject("Row"));
            row.layer = UIKitPlayer.kUILayer;
            row.transform.parent = list.transform;
            UIButton card = Frame("Card", new Vector3(0, 0, 0), row.transform);
            card.Resize(200, 120);
            Paint(card, 2, new Color(0.5f, 0f, 0f), Color.blue);
            SpriteText name = Text("Name", "Titan's Blade", new Vector3(30, nameY, -0.1f), card.transform);
            float nameBottom = name.transform.TransformPoint(name.BottomRight).y;
            SpriteText grade = Text("Grade", "Rare", new Vector3(30, 0, -0.1f), card.transform);
            float half = (grade.TopLeft.y - grade.BottomRight.y) / 2;
            grade.transform.position = new Vector3(30, nameBottom - half - gradeGap, -0.1f);
            Badge("Picture", new Vector3(-60, 0, -0.1f), card.transform).Resize(40, 40);
            Captioned("Equipped", "Equipped", new Vector3(-45, badgeY, -0.2f), card.transform).Resize(70, 18);
            if (cut)
                card.ClipArea = new Rect3D(new Rect(-100, -60, 200, 90));
            CollectionAssert.AreEqual(fault.Length == 0 ? new string[0] : new[] { "The shot bag-open shows " + fault },
                                      Told().Where(line => line.Contains(" card")).ToArray());
        }

        // A panel laid over the end of a label of another panel, in front of it; behind it, beside it
        // or a clear touch area there, it hides nothing.
        [TestCase(40f, -1f, true, TestName = "a panel in front of a label's end")]
        [TestCase(40f, 1f, false, TestName = "a panel behind a label's end")]
        [TestCase(90f, -1f, false, TestName = "a panel in front beside a label")]
        public void ATextPartlyUnderAnotherPanelsSpriteIsTold(float panelX, float panelZ, bool told)
        {
            UIButton stats = Frame("Stats", new Vector3(0, 0, 0));
            stats.Resize(120, 60);
            Text("Dodge", "Dodge 0.2", new Vector3(0, 0, -0.1f), stats.transform);
            Badge("Bag", new Vector3(panelX, 0, panelZ), m_Panel.transform).Resize(60, 60);
            Frame("Touch", new Vector3(-40, 0, -1)).Resize(40, 40);
            CollectionAssert.AreEqual(
                Expected(
                    told,
                    "a text with another panel's sprite drawn over part of it: \"Dodge 0.2\" on LayoutPanel/Stats/Dodge, under LayoutPanel/Bag"),
                Told());
        }

        [Test]
        public void ATextCutByAClippingRectangleIsTold()
        {
            SpriteText clipped = Text("Clipped", Long, new Vector3(0, 0, 0));
            clipped.ClippingRect = new Rect3D(new Rect(-20, -20, 40, 40));
            CollectionAssert.AreEqual(new[] { "The shot bag-open shows a text cut by its clipping: \"" + Long +
                                              "\" on LayoutPanel/Clipped" },
                                      Told());
        }

        // A list's row scrolled out of its window keeps its place over the screen's own texts.
        [Test]
        public void ATextClippedAwayWholeIsNotSeen()
        {
            SpriteText gone = Text("Gone", "Worn Blade", new Vector3(0, 60, 0));
            gone.ClippingRect = new Rect3D(new Rect(-100, -100, 200, 140));
            Text("Count", "7 / 20", new Vector3(10, 60, 0));
            CollectionAssert.IsEmpty(Told());
        }

        [Test]
        public void AControlOfAnotherScreenInFrontOfAShownDialogIsToldButNotOneBehindItsBlocker()
        {
            m_Blocker.layer = UIKitPlayer.kUILayer;
            GameObject dialog = Keep(new GameObject("LayoutDialog"));
            dialog.layer = UIKitPlayer.kUILayer;
            dialog.transform.position = new Vector3(0, 0, 0);
            Frame("Notice", new Vector3(0, 0, 0), dialog.transform);
            Frame("Bottom Row", new Vector3(10, 5, -2));
            Frame("Home", new Vector3(-10, 0, 2));
            UIRootController.SetModalBlocker(dialog.transform, true);
            CollectionAssert.AreEqual(
                new[] { "The shot bag-open shows the dialog LayoutDialog under LayoutPanel/Bottom Row" }, Told());
            UIRootController.SetModalBlocker(dialog.transform, false);
        }

        // A dialog left up once its blocker went (the back key took a question over it and the blocker
        // with it) lets taps through to the screen beneath: told until it is hidden through the blocker.
        [TestCase(false, false, TestName = "a dialog up over its blocker")]
        [TestCase(true, true, TestName = "a dialog left up when its blocker went")]
        [TestCase(true, false, TestName = "a dialog hidden with its blocker gone")]
        public void ADialogLeftUpWithoutItsBlockerIsTold(bool blockerGone, bool stillUp)
        {
            m_Blocker.layer = UIKitPlayer.kUILayer;
            GameObject dialog = Keep(new GameObject("LayoutWindow"));
            dialog.layer = UIKitPlayer.kUILayer;
            Frame("Close", new Vector3(0, 0, 0), dialog.transform);
            UIRootController.SetModalBlocker(dialog.transform, true);
            if (blockerGone)
                UIRootController.blocker.SetActiveRecursively(false);
            if (blockerGone && !stillUp)
                dialog.SetActiveRecursively(false);
            string[] told = Told().Where(line => line.Contains("without its blocker")).ToArray();
            UIRootController.SetModalBlocker(dialog.transform, false);
            CollectionAssert.AreEqual(
                stillUp ? new[] { "The shot bag-open shows the dialog LayoutWindow up without its blocker" }
                        : new string[0],
                told);
            // Hidden through the blocker it is let go: shown again on its own, it is a panel, no dialog.
            dialog.SetActiveRecursively(true);
            CollectionAssert.IsEmpty(Told().Where(line => line.Contains("without its blocker")));
        }

        // A dialog shown over another, as the connection's loss over the lobby's question, stands in
        // front of it at the same place: the one below is its backing, and a control of another
        // screen in front of both still lies over the one on top.
        [Test]
        public void ADialogShownOverAnotherHasItForBackingButNotAControlInFrontOfBoth()
        {
            m_Blocker.layer = UIKitPlayer.kUILayer;
            ModalDialogController question = NewDialog("Room?"), lost = NewDialog("Lost");
            question.name = "LayoutQuestion";
            lost.name = "LayoutLost";
            question.SetModal(true);
            lost.SetModal(true);
            Transform camera = UIKitPlayer.UICamera.transform;
            Frame("Bottom Row", camera.position + camera.forward * 1.0f + new Vector3(10, 5, 0));
            string[] under = Told().Where(line => line.Contains(" under ")).ToArray();
            lost.Close();
            question.Close();
            CollectionAssert.AreEqual(
                new[] { "The shot bag-open shows the dialog LayoutLost under LayoutPanel/Bottom Row" }, under);
        }

        // A panel made modal by itself (as the server select is) and a notice, both opened at one
        // depth before the camera in either order, as a new game on lost files opens them: the
        // later stands wholly in front of the other, and closed, the panel is back where it was.
        [TestCase(true, TestName = "a notice opened over a panel at its depth")]
        [TestCase(false, TestName = "a panel opened over a notice at its depth")]
        public void ADialogOpenedOverAnotherAtItsDepthIsNotDrawnThroughIt(bool panelFirst)
        {
            m_Blocker.layer = UIKitPlayer.kUILayer;
            Transform camera = UIKitPlayer.UICamera.transform;
            var panel = Keep(new GameObject("LayoutServers"));
            panel.layer = UIKitPlayer.kUILayer;
            Vector3 place = camera.position + camera.forward * 2.0f;
            panel.transform.position = place;
            panel.transform.rotation = camera.rotation;
            Frame("Servers", place, panel.transform).Resize(100, 60);
            Text("Servers Title", "Servers", place + new Vector3(0, 20, 0) - camera.forward * 0.1f, panel.transform);
            ModalDialogController notice = NewDialog("Lost");
            notice.name = "LayoutNotice";
            if (panelFirst)
                UIRootController.SetModalBlocker(panel.transform, true);
            notice.SetModal(true);
            if (!panelFirst)
                UIRootController.SetModalBlocker(panel.transform, true);
            string[] under = Told().Where(line => line.Contains(" under ")).ToArray();
            UIRootController.SetModalBlocker(panel.transform, false);
            notice.Close();
            CollectionAssert.IsEmpty(under);
            Assert.AreEqual(place, panel.transform.position);
        }

        // The kit's camera is 240 high: a 20-high frame at -105 ends 5 inside its bottom, at -115 5 past it.
        [TestCase(-105f, false)]
        [TestCase(-115f, true)]
        [TestCase(115f, true)]
        public void AShownDialogsFramePastTheScreensEdgeIsTold(float y, bool told)
        {
            m_Blocker.layer = UIKitPlayer.kUILayer;
            GameObject dialog = Keep(new GameObject("LayoutDialog"));
            dialog.layer = UIKitPlayer.kUILayer;
            Frame("Notice", new Vector3(0, y, 0), dialog.transform);
            UIRootController.SetModalBlocker(dialog.transform, true);
            string[] expected =
                told ? new
                    [] { "The shot bag-open shows the dialog LayoutDialog cut by the screen's edge: LayoutDialog/Notice" }
                     : new string[0];
            CollectionAssert.AreEqual(expected, Told());
            UIRootController.SetModalBlocker(dialog.transform, false);
        }

        [Test]
        public void AFigureInFrontOfAShownDialogIsToldButNotOneBehindItsBlocker()
        {
            m_Blocker.layer = UIKitPlayer.kUILayer;
            GameObject dialog = Keep(new GameObject("LayoutDialog"));
            dialog.layer = UIKitPlayer.kUILayer;
            Frame("Notice", new Vector3(0, 0, 0), dialog.transform);
            // A box reaching deeper than it stands, as a character's parts do on a screen.
            foreach (var figure in new[] { new { name = "Figure", z = 0f }, new { name = "Far Figure", z = 30f } })
            {
                GameObject box = Keep(GameObject.CreatePrimitive(PrimitiveType.Cube));
                box.name = figure.name;
                box.layer = UIKitPlayer.kUILayer;
                box.transform.parent = m_Panel.transform;
                box.transform.position = new Vector3(5, 0, figure.z);
                box.transform.localScale = new Vector3(20, 40, 20);
            }
            UIRootController.SetModalBlocker(dialog.transform, true);
            CollectionAssert.AreEqual(
                new[] { "The shot bag-open shows the dialog LayoutDialog under LayoutPanel/Figure" }, Told());
            UIRootController.SetModalBlocker(dialog.transform, false);
        }

        // The battle's UI camera looks the battle camera's way: a plate facing it behind the blocker
        // is behind the dialog, one nearer than the blocker is in front of it.
        [Test]
        public void APlateFacingATurnedCameraIsToldInFrontOfADialogButNotBehindIt()
        {
            Transform camera = UIKitPlayer.UICamera.transform;
            Quaternion straight = camera.rotation;
            camera.rotation = Quaternion.Euler(35, 135, 0);
            try
            {
                m_Blocker.layer = UIKitPlayer.kUILayer;
                GameObject dialog = Keep(new GameObject("LayoutDialog"));
                dialog.layer = UIKitPlayer.kUILayer;
                foreach (GameObject facing in new[] { dialog, m_Panel })
                {
                    facing.transform.position = camera.position;
                    facing.transform.rotation = camera.rotation;
                }
                dialog.transform.position += camera.forward * 20;
                Transform notice = Frame("Notice", Vector3.zero, dialog.transform).transform;
                notice.localPosition = Vector3.zero;
                notice.localRotation = Quaternion.identity;
                // A banner's plate across the notice, wider than it: the world's box of the far one
                // reaches nearer the camera than the blocker.
                foreach (var plate in new[] { new { name = "Near Plate", z = 10f },
                                              new { name = "Far Plate", z = 40f } })
                {
                    GameObject box = Keep(GameObject.CreatePrimitive(PrimitiveType.Cube));
                    box.name = plate.name;
                    box.layer = UIKitPlayer.kUILayer;
                    box.transform.parent = m_Panel.transform;
                    box.transform.localRotation = Quaternion.identity;
                    box.transform.localPosition = new Vector3(0, 0, plate.z);
                    box.transform.localScale = new Vector3(120, 10, 0.1f);
                }
                UIRootController.SetModalBlocker(dialog.transform, true);
                CollectionAssert.AreEqual(
                    new[] { "The shot bag-open shows the dialog LayoutDialog under LayoutPanel/Near Plate" }, Told());
                UIRootController.SetModalBlocker(dialog.transform, false);
            }
            finally
            {
                camera.rotation = straight;
            }
        }

        // A bar of the text's own frame in front of it, or as near when either may be drawn last, or
        // a button beside it over its end.
        [TestCase(0f, -0.2f, "")]
        [TestCase(0f, -0.1f, "")]
        [TestCase(25f, -0.2f, "?")]
        public void ATextUnderASpriteOfItsOwnFrameIsToldButNotOneUnderAnotherScreensCard(float barX, float barZ,
                                                                                         string caption)
        {
            UIButton back = Frame("Back", new Vector3(0, 40, 0));
            Text("Rate", "90%", new Vector3(0, 40, -0.1f), back.transform);
            UIButton bar = Frame("Bar", new Vector3(barX, 40, barZ), back.transform);
            bar.labelText = caption;
            // A clear touch area without a caption over part of a text draws nothing there.
            UIButton hintBack = Frame("Hint Back", new Vector3(0, 0, 0));
            Text("Hint", "75%", new Vector3(0, 0, -0.1f), hintBack.transform);
            Frame("Touch", new Vector3(25, 0, -0.2f), hintBack.transform);
            UIButton list = Frame("List", new Vector3(0, -40, 0));
            Text("Row", "0", new Vector3(0, -40, -0.1f), list.transform);
            Frame("Card", new Vector3(0, -40, -1));
            CollectionAssert.AreEqual(
                new[] {
                    "The shot bag-open shows a text with a sprite beside it drawn over it: \"90%\" on LayoutPanel/Back/Rate, under LayoutPanel/Back/Bar"
                },
                Told());
        }

        StateSprite Badge(string name, Vector3 at, Transform parent)
        {
            var badge = Keep(new GameObject(name));
            badge.layer = UIKitPlayer.kUILayer;
            badge.active = false;
            var sprite = (StateSprite)badge.AddComponent(typeof(StateSprite));
            sprite.states = new[] { new StateAnimation("Idle") };
            sprite.states[0].frames = new[] { UIKitPlayer.Cell("idle") };
            sprite.width = 10;
            sprite.height = 10;
            badge.transform.parent = parent;
            badge.transform.position = at;
            badge.active = true;
            sprite.SetMaterial(UIKitPlayer.Atlas);
            sprite.Start();
            return sprite;
        }

        // The bag's buttons on the plane of the bag's back, their sibling: the renderers' order,
        // which a tap or a scroll elsewhere changes, drew the back over some of their frames. One
        // in front of the panel, or beside it, is laid out well.
        [TestCase(0f, 0f, true)]
        [TestCase(0f, -0.1f, false)]
        [TestCase(140f, 0f, false)]
        public void AControlOnThePlaneOfThePanelBehindItIsTold(float buttonX, float buttonZ, bool told)
        {
            Badge("Back", new Vector3(0, 0, 0), m_Panel.transform).Resize(200, 120);
            Frame("Equip", new Vector3(buttonX, -30, buttonZ));
            string[] expected =
                told ? new
                    [] { "The shot bag-open shows a control on the plane of the panel behind it, which may be drawn over it: LayoutPanel/Equip on LayoutPanel/Back" }
                     : new string[0];
            CollectionAssert.AreEqual(expected, Told());
        }

        // A card's badge over the end of its item's name, or a slot of the panel as near as a block
        // of stats it runs into: a plain sprite draws where it stands, caption or none. One beside
        // the text, or behind it, does not hide it.
        [TestCase(14f, -0.2f, true)]
        [TestCase(14f, -0.1f, true)]
        [TestCase(14f, 0.5f, false)]
        [TestCase(40f, -0.2f, false)]
        public void APlainSpriteOverPartOfATextOfItsFrameIsTold(float badgeX, float badgeZ, bool told)
        {
            UIButton card = Frame("Card", new Vector3(0, 40, 0));
            Text("Name", "Worn", new Vector3(0, 40, -0.1f), card.transform);
            Badge("Marker", new Vector3(badgeX, 40, badgeZ), card.transform);
            string[] expected =
                told ? new
                    [] { "The shot bag-open shows a text with a sprite beside it drawn over it: \"Worn\" on LayoutPanel/Card/Name, under LayoutPanel/Card/Marker" }
                     : new string[0];
            CollectionAssert.AreEqual(expected, Told());
        }

        // A name in the colour of the card it is written on, or a shade off it, is not read; one in
        // the card's colour far lighter or darker is.
        [TestCase(0f, true)]
        [TestCase(0.1f, true)]
        [TestCase(1f, false)]
        public void ATextInNearlyTheColourItIsWrittenOnIsTold(float apart, bool told)
        {
            UIButton card = Frame("Card", new Vector3(0, 40, 0));
            Color32 drawn = UIKitPlayer.PixelAt(new Vector3(-20, 30, 0));
            Color back = drawn;
            bool light = back.r + back.g + back.b > 1.5f;
            Color far = light ? Color.black : Color.white;
            Text("Name", "Worn", new Vector3(0, 40, -0.1f), card.transform).Color = Color.Lerp(back, far, apart);
            CollectionAssert.AreEqual(
                Expected(
                    told,
                    "a text in nearly the colour it is written on: \"Worn\" on LayoutPanel/Card/Name, over LayoutPanel/Card"),
                Told());
        }

        // A control keeps its atlas cell's coordinates when it is given another material: on a small
        // texture of its own they take a texel or two, stretched over the whole control. Drawn whole,
        // the small texture is a picture; on the atlas, the cell is.
        [TestCase(8, false, true)]
        [TestCase(8, true, false)]
        [TestCase(0, false, false)]
        public void ASpriteStretchingATexelOrTwoOfItsTextureIsTold(int side, bool whole, bool told)
        {
            UIButton icon = Frame("Skill Icon", new Vector3(0, 0, 0));
            if (side > 0)
            {
                var texture = Keep(new Texture2D(side, side));
                texture.name = "Skill Ready";
                var material = Keep(new Material(UIKitPlayer.Atlas));
                material.mainTexture = texture;
                icon.SetMaterial(material);
            }
            if (whole)
                icon.ShowUVRect(new Rect(0, 0, 1, 1));
            string[] expected =
                told ? new
                    [] { "The shot bag-open shows a sprite of one flat colour where its picture should be: LayoutPanel/Skill Icon, 1 x 1 texels of Skill Ready" }
                     : new string[0];
            CollectionAssert.AreEqual(expected, Told());
        }

        // The one line expected when told, none otherwise.
        static void AssertTold(bool told, string line, string[] actual)
        {
            CollectionAssert.AreEqual(told ? new[] { line } : new string[0], actual);
        }

        UIButton Captioned(string name, string caption, Vector3 at, Transform parent = null)
        {
            UIButton button = Frame(name, at, parent);
            button.label = Text("Label", caption, at + new Vector3(0, 0, -0.1f), button.transform);
            return button;
        }

        // A skill's ranks numbered on their row, with and without the skill's name on it, and a
        // lone figure (a page's number) that needs none.
        [TestCase(3, null, true, TestName = "ranks with no name on their row")]
        [TestCase(3, "Whirlwind", false, TestName = "ranks beside their skill's name")]
        [TestCase(1, null, false, TestName = "a lone numbered control")]
        public void ARowOfNumberedControlsIsToldUnlessATextNamesIt(int ranks, string name, bool told)
        {
            for (int rank = 1; rank <= ranks; ++rank)
                Captioned("Rank " + rank, rank.ToString(), new Vector3(-120 + 50 * rank, -100, 0));
            if (name != null)
                Text("Name", name, new Vector3(100, -100, 0));
            AssertTold(
                told,
                "The shot bag-open shows a row of numbered controls with no text naming it: \"1\" on LayoutPanel/Rank 1/Label",
                Told().Where(line => line.Contains("numbered")).ToArray());
        }

        // The learn buttons of two currencies with one caption: alike with nothing by them, told
        // apart by the price under one.
        [TestCase(false, true)]
        [TestCase(true, false)]
        public void TwoControlsAlikeAreToldUnlessSomethingStandsByThem(bool priced, bool told)
        {
            Captioned("Learn First", "OK", new Vector3(-60, 0, 0));
            Captioned("Learn Second", "OK", new Vector3(60, 0, 0));
            if (priced)
                Text("Price", "3", new Vector3(60, -25, 0));
            AssertTold(
                told,
                "The shot bag-open shows two controls alike with nothing telling them apart: \"OK\" on LayoutPanel/Learn First and LayoutPanel/Learn Second",
                Told());
        }

        // A table's three headings: one over no column where the others have theirs is told; a
        // table with no rows yet has none under any, and is not.
        [TestCase(true, true)]
        [TestCase(false, false)]
        public void AHeadingOverNoColumnIsToldWhereTheOthersHaveTheirs(bool rows, bool told)
        {
            UIButton panel = Frame("Table", new Vector3(0, 78, 1));
            panel.Resize(300, 76);
            Transform table = panel.transform;
            Text("Skill", "Skill", new Vector3(-100, 100, 0), table);
            Text("Now", "Now", new Vector3(0, 100, 0), table);
            Text("Next", "Next", new Vector3(100, 100, 0), table);
            if (rows)
            {
                Text("Row", "Focus", new Vector3(-100, 60, 0), table);
                Text("Level", "Lv.3", new Vector3(0, 60, 0), table);
            }
            AssertTold(told,
                       "The shot bag-open shows a heading whose column is missing: \"Next\" on LayoutPanel/Table/Next",
                       Told());
        }

        // A dialog's bar backing a line, with the line (an enchant's success rate) and without it (a
        // composition has no rate): only the empty bar is told.
        [TestCase(true, false)]
        [TestCase(false, true)]
        public void AnEmptyBarOfAShownDialogIsTold(bool rate, bool told)
        {
            m_Blocker.layer = UIKitPlayer.kUILayer;
            GameObject dialog = Keep(new GameObject("LayoutDialog"));
            dialog.layer = UIKitPlayer.kUILayer;
            Frame("Notice", new Vector3(0, 40, 0), dialog.transform);
            Badge("Rate Back", new Vector3(0, -20, 0), dialog.transform).Resize(160, 16);
            if (rate)
                Text("Rate", "Success Rate: 90%", new Vector3(0, -20, -0.2f), dialog.transform);
            UIRootController.SetModalBlocker(dialog.transform, true);
            AssertTold(told, "The shot bag-open shows an empty bar: LayoutDialog/Rate Back", Told());
            UIRootController.SetModalBlocker(dialog.transform, false);
        }
    }
}
