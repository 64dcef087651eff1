using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Text.RegularExpressions;
using NUnit.Framework;
using Morvask.Testing;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.PackedControls.Tests
{
    // Every screen the game packs, shown one at a time under the UI camera of the demo's player:
    // a tap at the centre and just inside the edges of each button as drawn lands on that button,
    // and its caption stays inside it.
    [TestFixture]
    public class PackedControlsTests
    {
        const float kFrame = NewInstallation.Frame;
        NewInstallation installation;

        [TestFixtureSetUp]
        public void Boot()
        {
            installation = new NewInstallation("packed-controls", typeof(PackedControlsTests));
            NewInstallation.RunUntil(() => UIManager.Exists && UIManager.Instance.FirstUICamera != null,
                                     "the title has its UI camera");
        }

        [TestFixtureTearDown]
        public void ShutDown() { installation.Dispose(); }

        // The screens' resource names, read from the descriptions the packer builds them from.
        static IEnumerable<string> PackedScreens()
        {
            string folder = Environment.GetEnvironmentVariable("PACKED_SCREENS");
            Assert.IsNotNull(folder, "PACKED_SCREENS names the screens' descriptions");
            var names = new SortedSet<string>();
            foreach (string file in Directory.GetFiles(folder, "*.json"))
            {
                string text = File.ReadAllText(file);
                foreach (Match list in Regex.Matches(text, "\"resources\":\\s*\\[([^\\]]*)\\]"))
                    foreach (Match name in Regex.Matches(list.Groups[1].Value, "\"(UI/[^\"]+)\""))
                        names.Add(name.Groups[1].Value);
                if (Path.GetFileName(file) == "resources.json")
                    foreach (Match name in Regex.Matches(text, "\"(UI/[^\"]+)\":"))
                        names.Add(name.Groups[1].Value);
            }
            return names;
        }

        // A caption fits on one line within its control's width.
        static bool Fits(Bounds control, SpriteText caption)
        {
            Bounds drawn = caption.renderer.bounds;
            return caption.CountLines() == 1 && drawn.min.x >= control.min.x - 1f && drawn.max.x <= control.max.x + 1f;
        }

        // The child of the screen's root that holds the control.
        static Transform Group(Transform control, Transform root)
        {
            Transform group = control;
            while (group.parent != null && group.parent != root)
                group = group.parent;
            return group.parent == root ? group : root;
        }

        // A tap may land on a control drawn over the button at that point (a mark or a child's
        // button), never on a touch box where nothing of its own is drawn.
        static bool DrawnInFront(RaycastHit hit, SpriteControlBase button, RaycastHit[] hits)
        {
            Renderer drawn = hit.collider.renderer;
            if (drawn == null || !drawn.enabled || hit.collider.GetComponent(typeof(IUIObject)) == null)
                return false;
            Bounds box = drawn.bounds;
            box.Expand(new Vector3(0f, 0f, 1f));
            if (!box.Contains(hit.point))
                return false;
            RaycastHit own = hits.FirstOrDefault(h => h.collider.transform == button.transform);
            return own.collider != null && hit.distance <= own.distance + 0.001f;
        }

        // Where a finger meets a button: its drawn centre, and a pixel inside each edge's middle.
        static IEnumerable<KeyValuePair<string, Vector3>> TapPoints(Bounds drawn)
        {
            Vector3 c = drawn.center, e = drawn.extents - new Vector3(1f, 1f, 0f);
            yield return new KeyValuePair<string, Vector3>("centre", c);
            yield return new KeyValuePair<string, Vector3>("left edge", c - new Vector3(e.x, 0, 0));
            yield return new KeyValuePair<string, Vector3>("right edge", c + new Vector3(e.x, 0, 0));
            yield return new KeyValuePair<string, Vector3>("bottom edge", c - new Vector3(0, e.y, 0));
            yield return new KeyValuePair<string, Vector3>("top edge", c + new Vector3(0, e.y, 0));
        }

        [Test]
        public void ATapAtEachButtonsDrawnCentreAndEdgesLandsOnItAndItsCaptionFitsIt()
        {
            Camera camera = UIManager.Instance.FirstUICamera;
            var faults = new List<string>();
            int tried = 0;
            List<string> screens = PackedScreens().ToList();
            Assert.Greater(screens.Count, 10, "the descriptions name the packed screens");
            foreach (string screen in screens)
            {
                var prefab = Resources.Load(screen) as GameObject;
                if (prefab == null)
                {
                    faults.Add(screen + " is not packed");
                    continue;
                }
                var shown =
                    (GameObject)Object.Instantiate(prefab, camera.transform.position + camera.transform.forward * 10f,
                                                   camera.transform.rotation);
                PlayerProbe.RunFrames(2, kFrame);
                foreach (SpriteControlBase button in shown.GetComponentsInChildren(typeof(SpriteControlBase))
                             .Cast<SpriteControlBase>()
                             .Where(c => c is UIButton || c is UIGroupToggle))
                {
                    if (!button.gameObject.active || button.IsHidden || button.renderer == null ||
                        !button.renderer.enabled)
                        continue;
                    Bounds drawn = button.renderer.bounds;
                    Vector3 centre = camera.WorldToScreenPoint(drawn.center);
                    if (centre.x < 0 || centre.y < 0 || centre.x > camera.pixelWidth || centre.y > camera.pixelHeight)
                        continue;
                    tried++;
                    string
                        where = screen + "/" + button.name;
                    // The title's own controls behind the screen are not the screen's, nor are the
                    // screen's other groups, which its script shows one at a time (a shop's sides).
                    Transform group = Group(button.transform, shown.transform);
                    foreach (KeyValuePair<string, Vector3> point in TapPoints(drawn))
                    {
                        Ray ray = camera.ScreenPointToRay(camera.WorldToScreenPoint(point.Value));
                        RaycastHit[] hits = Physics.RaycastAll(ray, 1000f, camera.cullingMask)
                                                .Where(h => h.collider.transform.IsChildOf(group))
                                                .OrderBy(h => h.distance)
                                                .ToArray();
                        if (hits.Length == 0)
                            faults.Add(where + " takes no tap at its " + point.Key);
                        else if (hits[0].collider.transform != button.transform && !DrawnInFront(hits[0], button, hits))
                            faults.Add(where + "'s " + point.Key + " lands on " + hits[0].collider.name);
                    }
                    if (button.label != null && button.label.gameObject.active && button.label.renderer.enabled &&
                        button.Text != "" && !Fits(drawn, button.label))
                        faults.Add(where + "'s caption \"" + button.Text + "\" spills out of it (" + button.label.renderer.bounds.size + " in " + drawn.size + ")");
                }
                Object.DestroyImmediate(shown);
                PlayerProbe.RunFrames(1, kFrame);
            }
            Assert.Greater(tried, 0, "some button shows");
            Assert.IsEmpty(faults, string.Join("\n", faults.ToArray()));
        }

        // A learn marker stands inside its own icon, row or slot option, so that it is read as that one's and not
        // as the row's or the header's above it.
        [Test]
        public void ThePackedSkillScreensLearnMarkersStandInsideTheirOwnControls()
        {
            Camera camera = UIManager.Instance.FirstUICamera;
            var prefab = Resources.Load("UI/Panels/Skill") as GameObject;
            Assert.IsNotNull(prefab, "the skill screen is packed");
            var shown =
                (GameObject)Object.Instantiate(prefab, camera.transform.position + camera.transform.forward * 10f,
                                               camera.transform.rotation);
            PlayerProbe.RunFrames(2, kFrame);
            var screen = (SkillScreen)shown.GetComponentInChildren(typeof(SkillScreen));
            screen.activeGrid.SetActiveRecursively(true);
            screen.passivePanel.SetActiveRecursively(true);
            var marked = new List<KeyValuePair<UIButton, bool>>();
            foreach (UIButton icon in screen.activeGrid.GetComponentsInChildren(typeof(UIButton)).Cast<UIButton>())
                marked.Add(new KeyValuePair<UIButton, bool>(icon, true));
            foreach (SkillScreen.PassiveSkillRow row in screen.passiveRows)
                marked.Add(new KeyValuePair<UIButton, bool>(row.button, false));
            screen.slotPanel.gameObject.SetActiveRecursively(true);
            foreach (SkillSlotGroup group in screen.slotPanel.groups)
                foreach (SkillSlotOption option in group.options)
                    marked.Add(new KeyValuePair<UIButton, bool>(option.button, false));
            foreach (KeyValuePair<UIButton, bool> control in marked)
                screen.ShowLearnMarker(control.Key, control.Value, true);
            PlayerProbe.RunFrames(1, kFrame);
            var faults = new List<string>();
            foreach (KeyValuePair<UIButton, bool> control in marked)
            {
                Bounds own = control.Key.renderer.bounds;
                Bounds marker = control.Key.transform.Find(SkillScreen.MarkerName).renderer.bounds;
                if (marker.min.x < own.min.x - 0.5f || marker.max.x > own.max.x + 0.5f ||
                    marker.min.y < own.min.y - 0.5f || marker.max.y > own.max.y + 0.5f)
                    faults.Add(control.Key.name + "'s marker at " + marker.min + "-" + marker.max + " outside " +
                               own.min + "-" + own.max);
            }
            Object.DestroyImmediate(shown);
            PlayerProbe.RunFrames(1, kFrame);
            Assert.Greater(marked.Count(c => !c.Value), screen.passiveRows.Length,
                           "the passive rows and the slot options are packed");
            Assert.Greater(marked.Count(c => c.Value), 0, "the active icons are packed");
            Assert.IsEmpty(faults, string.Join("\n", faults.ToArray()));
        }

        // A line typed in a field stands in the middle of its height, whichever screen holds it.
        [Test]
        public void EveryPackedFieldDrawsItsTextInTheMiddleOfItsHeight()
        {
            Camera camera = UIManager.Instance.FirstUICamera;
            var faults = new List<string>();
            int fields = 0;
            foreach (string screen in PackedScreens())
            {
                var prefab = Resources.Load(screen) as GameObject;
                if (prefab == null)
                    continue;
                var shown =
                    (GameObject)Object.Instantiate(prefab, camera.transform.position + camera.transform.forward * 10f,
                                                   camera.transform.rotation);
                PlayerProbe.RunFrames(2, kFrame);
                foreach (UITextField field in shown.GetComponentsInChildren(typeof(UITextField), true)
                             .Cast<UITextField>())
                {
                    field.Text = "Brig";
                    SpriteText label = field.Label;
                    if (label == null)
                    {
                        faults.Add(screen + "/" + field.name + " has no label");
                        continue;
                    }
                    fields++;
                    float top =
                        field.transform.InverseTransformPoint(label.transform.TransformPoint(label.UnclippedTopLeft)).y;
                    float bottom =
                        field.transform
                            .InverseTransformPoint(label.transform.TransformPoint(label.UnclippedBottomRight))
                            .y;
                    float middle = (top + bottom) * 0.5f;
                    if (Mathf.Abs(middle) > field.height * 0.1f)
                        faults.Add(screen + "/" + field.name + "'s text stands " + middle + " off the middle of its " +
                                   field.height + " height");
                }
                Object.DestroyImmediate(shown);
                PlayerProbe.RunFrames(1, kFrame);
            }
            Assert.Greater(fields, 1, "the name's and the chat's fields are packed");
            Assert.IsEmpty(faults, string.Join("\n", faults.ToArray()));
        }

        // A finger through the shell's input path at a world point of the UI camera's view.
        static void TapAt(Camera camera, Vector3 world)
        {
            Vector3 screen = camera.WorldToScreenPoint(world);
            float x = screen.x, y = Camera.GetScreenHeight() - screen.y;
            const long finger = 7;
            InputProbe.Touch(finger, 0, x, y, x, y, new[] { finger });
            PlayerProbe.RunFrames(1, kFrame);
            InputProbe.Touch(finger, 3, x, y, x, y, new long[0]);
            PlayerProbe.RunFrames(2, kFrame);
        }

        // The packed notice's buttons answer a tap at their centre and just inside each edge and
        // corner, through the shell's input path as a finger's.
        [Test]
        public void ThePackedNoticesButtonsAnswerATapAtTheirCentreAndEdges()
        {
            Camera camera = UIManager.Instance.FirstUICamera;
            var faults = new List<string>();
            foreach (int flags in new[] { ModalDialogController.FirstButtonFlag,
                                          ModalDialogController.FirstButtonFlag |
                                              ModalDialogController.SecondButtonFlag })
                for (int second = 0; second < (flags == ModalDialogController.FirstButtonFlag ? 1 : 2); second++)
                    foreach (Vector2 at in new[] { Vector2.zero, new Vector2(-0.45f, 0), new Vector2(0.45f, 0),
                                                   new Vector2(0, -0.4f), new Vector2(0, 0.4f),
                                                   new Vector2(-0.45f, -0.4f), new Vector2(0.45f, 0.4f) })
                    {
                        ModalDialogController dialog = UIRootController.ShowOverlay(camera.transform, 2.0f);
                        dialog.SetTexts("Notice", "A message", "OK",
                                        flags == ModalDialogController.FirstButtonFlag ? null : "Cancel");
                        string heard = "";
                        dialog.onFirstButton = d => heard += "first";
                        dialog.onSecondButton = d => heard += "second";
                        dialog.SetModal(true);
                        PlayerProbe.RunFrames(2, kFrame);
                        UIButton button = second == 1 ? dialog.secondButton : dialog.firstButton;
                        Bounds drawn = button.renderer.bounds;
                        TapAt(camera, drawn.center + Vector3.Scale(drawn.size, new Vector3(at.x, at.y, 0)));
                        string expected = second == 1 ? "second" : "first";
                        if (heard != expected)
                            faults.Add(button.name + " at " + at + " of " + drawn.size + ": heard \"" + heard + "\"");
                        if (dialog != null)
                            Object.DestroyImmediate(dialog.gameObject);
                        PlayerProbe.RunFrames(1, kFrame);
                    }
            Assert.IsEmpty(faults, string.Join("\n", faults.ToArray()));
        }

        // A finger pressed at one point of the UI camera's view and dragged to another.
        static void DragOn(Camera camera, Vector3 from, Vector3 to)
        {
            const long finger = 8;
            Vector3 a = camera.WorldToScreenPoint(from), b = camera.WorldToScreenPoint(to);
            float height = Camera.GetScreenHeight();
            InputProbe.Touch(finger, 0, a.x, height - a.y, a.x, height - a.y, new[] { finger });
            PlayerProbe.RunFrames(1, kFrame);
            Vector3 last = a;
            for (int step = 1; step <= 6; step++)
            {
                Vector3 next = Vector3.Lerp(a, b, step / 6f);
                InputProbe.Touch(finger, 1, next.x, height - next.y, last.x, height - last.y, new[] { finger });
                PlayerProbe.RunFrames(1, kFrame);
                last = next;
            }
            InputProbe.Touch(finger, 3, b.x, height - b.y, b.x, height - b.y, new long[0]);
            PlayerProbe.RunFrames(2, kFrame);
        }

        // The packed shop panel as it starts: the templates of its rows and cards draw nowhere (a
        // blank card stood over the figure), and the bag's window ends below its count and "+",
        // which the rows scrolled up ran over; the count stands in front of the back it was lost on.
        [Test]
        public void ThePackedShopShowsNoTemplateAndItsBagWindowEndsBelowTheCount()
        {
            Camera camera = UIManager.Instance.FirstUICamera;
            GameState.AddCharacter(3, TolvarRaceContext.eRaceID.R_Warrior, "Bag");
            GameState.SelectCharacter(3);
            var shown = (GameObject)Object.Instantiate(Resources.Load("UI/Panels/Character"),
                                                       camera.transform.position + camera.transform.forward * 10f,
                                                       camera.transform.rotation);
            PlayerProbe.RunFrames(3, kFrame);
            var shop = (ShopScreen)shown.GetComponent(typeof(ShopScreen));
            foreach (GameObject template in new[] { shop.inventoryRowPrefab, shop.inventorySlotPrefab,
                                                    shop.productRowPrefab })
                Assert.IsFalse(template.active, template.name + " out of view");
            float windowTop = shop.inventoryList.ClipRect.PtTopLeft.y;
            foreach (string above in new[] { "Bag Side/Bag Count", "Bag Side/Expand Button" })
                Assert.Greater(shown.transform.Find(above).renderer.bounds.min.y, windowTop,
                               above + " above the bag's window");
            Assert.Less(shown.transform.Find("Bag Side/Bag Count").position.z,
                        shown.transform.Find("Bag Side/Bag Back").position.z,
                        "the count in front of the bag's back, not drawn under it");
            Object.DestroyImmediate(shown);
            GameState.DeleteCharacter(3);
        }

        // The packed bag holding more entries than it shows at once: a list down its panel with a
        // card to a row inside the panel, every entry laid out in it, and a drag up or the wheel
        // over it brings the rows below into view.
        [Test]
        public void ThePackedBagListsEveryEntryOneToARowInsideItsPanelAndScrollsByDragAndWheel()
        {
            Camera camera = UIManager.Instance.FirstUICamera;
            GameState.AddCharacter(3, TolvarRaceContext.eRaceID.R_Warrior, "Bag");
            GameState.SelectCharacter(3);
            foreach (uint type in new uint[] { 102031, 110000, 900001, 900002, 900020 })
                GameState.AddItem(new qirn.Game.ItemInfo { ItemType = type, Count = 1, Field9 = 10, Field11 = 12 },
                                  true);
            int entries = GameState.GetCurrentCharacter().Items.Count;
            Assert.Greater(entries, 3, "more entries than the bag shows at once");
            var shown = (GameObject)Object.Instantiate(Resources.Load("UI/Panels/Character"),
                                                       camera.transform.position + camera.transform.forward * 10f,
                                                       camera.transform.rotation);
            PlayerProbe.RunFrames(3, kFrame);
            var shop = (ShopScreen)shown.GetComponent(typeof(ShopScreen));
            UIScrollingList list = shop.inventoryList;
            Assert.AreEqual((int)ListAxis.Vertical, list.axis, "the bag scrolls down");
            Assert.AreEqual(entries, shop.inventorySlots.Count, "a card for every entry");
            Assert.AreEqual(entries, list.Count, "one to a row");
            Bounds panel = shown.transform.Find("Bag Side/Bag Back").renderer.bounds;
            foreach (GameObject slot in shop.inventorySlots)
            {
                Bounds card = slot.renderer.bounds;
                Assert.IsTrue(card.min.x >= panel.min.x && card.max.x <= panel.max.x,
                              slot.name + " within the panel's sides");
            }
            Vector3 middle = list.transform.position;
            float start = list.ScrollPosition;
            DragOn(camera, middle - Vector3.up * 60f, middle + Vector3.up * 60f);
            PlayerProbe.RunFrames(20, kFrame);
            Assert.Greater(list.ScrollPosition, start + 0.05f, "a drag up brings the rows below");
            list.ScrollPosition = 0f;
            PlayerProbe.RunFrames(2, kFrame);
            Vector3 at = camera.WorldToScreenPoint(middle);
            int x = Mathf.RoundToInt(at.x), y = Mathf.RoundToInt(Camera.GetScreenHeight() - at.y);
            InputProbe.WindowMouse(0, x, y, 0);
            PlayerProbe.RunFrames(1, kFrame);
            InputProbe.WindowMouse(3, x, y, -2);
            PlayerProbe.RunFrames(20, kFrame);
            InputProbe.WindowMouse(4, x, y, 0);
            PlayerProbe.RunFrames(1, kFrame);
            // A share of a list of a row an entry, a few rows' worth of pixels.
            Assert.Greater(list.ScrollPosition, 0.01f, "the wheel turned towards the user scrolls down");
            Object.DestroyImmediate(shown);
            GameState.DeleteCharacter(3);
        }

        static string[] MarkedCards(ShopScreen shop)
        {
            return shop.inventorySlots
                .Where(slot => slot.transform.Find(InventorySlotView.SlotMarkerName).gameObject.active)
                .Select(slot =>
                            ((InventorySlotView)slot.GetComponent(typeof(InventorySlotView))).item.ItemType.ToString())
                .ToArray();
        }

        // Opened on either side, the bag shows no card's marker, though a card shown shows every
        // part first; a purchase's flash, on either side, marks its card alone, and the mark stays
        // as the bag is laid out again.
        [TestCase(false, TestName = "the bag opened on its own side")]
        [TestCase(true, TestName = "the bag opened behind the shop")]
        public void NoBagCardShowsItsMarkerButTheOnePurchaseFlashed(bool shopSide)
        {
            Camera camera = UIManager.Instance.FirstUICamera;
            GameState.AddCharacter(3, TolvarRaceContext.eRaceID.R_Warrior, "Bag");
            GameState.SelectCharacter(3);
            foreach (uint type in new uint[] { 102031, 110000, 900001 })
                GameState.AddItem(new qirn.Game.ItemInfo { ItemType = type, Count = 1, Field9 = 10, Field11 = 12 },
                                  true);
            GameDataManager data = GameDataManager.Instance;
            string target = data.TargetPanelName;
            data.TargetPanelName = shopSide ? ShopScreen.ShopTarget : "";
            var shown = (GameObject)Object.Instantiate(Resources.Load("UI/Panels/Character"),
                                                       camera.transform.position + camera.transform.forward * 10f,
                                                       camera.transform.rotation);
            try
            {
                PlayerProbe.RunFrames(3, kFrame);
                var shop = (ShopScreen)shown.GetComponent(typeof(ShopScreen));
                Assert.AreEqual(shopSide, shop.shopMode);
                CollectionAssert.IsEmpty(MarkedCards(shop), "no card is marked as the bag opens");
                var bought = ((InventorySlotView)shop.inventorySlots[1].GetComponent(typeof(InventorySlotView))).item;
                shop.FlashSlotOf(bought);
                if (shopSide)
                {
                    shop.OnInventoryTab();
                    PlayerProbe.RunFrames(3, kFrame);
                }
                CollectionAssert.AreEqual(new[] { bought.ItemType.ToString() }, MarkedCards(shop),
                                          "the flash marks the bought card alone");
                shop.RelayoutInventory();
                PlayerProbe.RunFrames(3, kFrame);
                CollectionAssert.AreEqual(new[] { bought.ItemType.ToString() }, MarkedCards(shop),
                                          "and it keeps the mark, laid out again");
            }
            finally
            {
                data.TargetPanelName = target;
                Object.DestroyImmediate(shown);
                GameState.DeleteCharacter(3);
            }
        }

        // The stat option names in every language, each on a row of the packed bag's stat panel,
        // and the panel's own rows: no name as drawn runs into the values beside it (the Japanese
        // critical damage ran into its "200.0"), and the values stay on the character's panel.
        [Test]
        public void NoStatNameInAnyLanguageRunsIntoItsValue()
        {
            Camera camera = UIManager.Instance.FirstUICamera;
            int language = LanguageManager.GetLanguage();
            var keys = new List<string>();
            foreach (TolvarItemDef.ItemData.OptionName kind in Enum.GetValues(
                         typeof(TolvarItemDef.ItemData.OptionName)))
            {
                keys.Add("option_" + (int)kind);
                if (kind >= TolvarItemDef.ItemData.OptionName.Element1)
                    keys.Add("option_weapon_" + (int)kind);
            }
            GameState.AddCharacter(3, TolvarRaceContext.eRaceID.R_Warrior, "Bag");
            GameState.SelectCharacter(3);
            var faults = new List<string>();
            try
            {
                for (int code = 1; code <= 5; code++)
                {
                    LanguageManager.SetLanguage(code);
                    var shown =
                        (GameObject)Object.Instantiate(Resources.Load("UI/Panels/Character"),
                                                       camera.transform.position + camera.transform.forward * 10f,
                                                       camera.transform.rotation);
                    try
                    {
                        PlayerProbe.RunFrames(3, kFrame);
                        var shop = (ShopScreen)shown.GetComponent(typeof(ShopScreen));
                        Bounds panel = shown.transform.Find("Character View").renderer.bounds;
                        var rows = keys.Select(key => new[] { GameState.GetText(key) }).ToList();
                        rows.Add(null);
                        rows.Add(new string[0]);
                        foreach (string[] names in rows)
                        {
                            if (names == null)
                                shop.RefreshStatPanel();
                            else if (names.Length == 0)
                                PreviewLosingEveryRate(shop);
                            else
                                shop.ShowStatNames(names);
                            PlayerProbe.RunFrames(1, kFrame);
                            string what = "language " + code + ", " +
                                          (names == null       ? "the panel's rows"
                                           : names.Length == 0 ? "the panel's rows with their changes"
                                                               : "\"" + names[0] + "\"");
                            Bounds name = shop.statNamesLabel.renderer.bounds,
                                   value = shop.statValuesLabel.renderer.bounds;
                            Assert.Greater(name.size.x, 0f, what + " is drawn");
                            if (name.max.x >= value.min.x)
                                faults.Add(what + " ends at " + name.max.x + ", its value starts at " + value.min.x);
                            if (value.max.x > panel.max.x)
                                faults.Add(what + ": the values end at " + value.max.x + ", past the panel's " +
                                           panel.max.x);
                        }
                    }
                    finally
                    {
                        Object.DestroyImmediate(shown);
                    }
                }
            }
            finally
            {
                LanguageManager.SetLanguage(language);
                GameState.DeleteCharacter(3);
            }
            Assert.IsEmpty(faults, string.Join("\n", faults.ToArray()));
        }

        // The widest change texts: a heavy blade tried on whose rates fall by whole tens.
        static void PreviewLosingEveryRate(ShopScreen shop)
        {
            var blade = new qirn.Game.ItemInfo { ItemType = 102031, Count = 1, Field9 = 113, Field11 = 128 };
            foreach (int kind in new[] { 3, 4, 6 })
                blade.Options.Add(new qirn.Game.ItemOption { OptionName = (uint)kind, Value = -999 });
            shop.previewItems.Clear();
            shop.previewItems[ItemDataTable.GetItemData((TolvarItemDef.ItemType)102031)] = blade;
            shop.RefreshStatPanel();
            shop.previewItems.Clear();
            StringAssert.Contains(ShopScreen.FormatDeltaTenths(-99.9f), shop.statValuesLabel.Text,
                                  "the rates' changes are shown");
        }

        // The enchant screen opened on a blade: no two of its texts are drawn over each other, nor
        // over the pictures of the blade and its stones.
        [Test]
        public void TheEnchantScreensTextsDoNotOverlapEachOtherOrItsPictures()
        {
            Camera camera = UIManager.Instance.FirstUICamera;
            GameState.AddCharacter(3, TolvarRaceContext.eRaceID.R_Warrior, "Lab");
            GameState.SelectCharacter(3);
            var blade = new qirn.Game.ItemInfo { ItemType = 102031, Count = 1, Field9 = 113, Field11 = 128 };
            GameState.AddItem(blade, true);
            var shown = (GameObject)Object.Instantiate(Resources.Load("UI/ItemEnchantScreen"),
                                                       camera.transform.position + camera.transform.forward * 10f,
                                                       camera.transform.rotation);
            var screen = (ItemEnchantScreen)shown.GetComponent(typeof(ItemEnchantScreen));
            TolvarItemDef.ItemData definition = ItemDataTable.GetItemData((TolvarItemDef.ItemType)102031);
            screen.Open(definition, blade, ShopScreen.CreateItemIcon(definition, 1.0f));
            PlayerProbe.RunFrames(2, kFrame);
            SpriteText[] texts =
                shown.GetComponentsInChildren(typeof(SpriteText))
                    .Cast<SpriteText>()
                    .Where(t => t.gameObject.active && t.renderer != null && t.renderer.enabled && t.Text.Trim() != "")
                    .ToArray();
            Assert.Greater(texts.Length, 5, "the screen shows its texts");
            var drawn = texts.Select(t => new { What = "\"" + t.Text + "\"", Bounds = t.renderer.bounds }).ToList();
            foreach (GameObject icon in new[] { screen.itemIcon, screen.secondIcon })
            {
                Assert.IsNotNull(icon, "the blade and its stones have their pictures");
                foreach (Renderer part in icon.GetComponentsInChildren(typeof(Renderer)).Cast<Renderer>())
                    drawn.Add(new { What = "the picture " + icon.name, Bounds = part.bounds });
            }
            var faults = new List<string>();
            for (int i = 0; i < drawn.Count; i++)
                for (int j = i + 1; j < drawn.Count; j++)
                {
                    Bounds a = drawn[i].Bounds, b = drawn[j].Bounds;
                    // A pixel's touch is no overlap.
                    if (a.min.x + 1f < b.max.x && b.min.x + 1f < a.max.x && a.min.y + 1f < b.max.y &&
                        b.min.y + 1f < a.max.y && drawn[i].What != drawn[j].What)
                        faults.Add(drawn[i].What + " over " + drawn[j].What);
                }
            Object.DestroyImmediate(shown);
            GameState.DeleteCharacter(3);
            Assert.IsEmpty(faults, string.Join("\n", faults.ToArray()));
        }

        // The empty name field shows the name rule in short as its hint: in every language the whole
        // hint stands on one line inside the field's inset, where the field would cut what runs past it.
        [Test]
        public void ThePackedNameFieldShowsTheWholeRuleInEveryLanguage()
        {
            int language = LanguageManager.GetLanguage();
            var faults = new List<string>();
            try
            {
                for (int code = 1; code <= 5; code++)
                {
                    LanguageManager.SetLanguage(code);
                    GameObject shown = InFrontOfTheCamera("UI/Panels/CharacterCreate");
                    try
                    {
                        var screen = (CharacterCreateScreen)shown.GetComponent(typeof(CharacterCreateScreen));
                        screen.OnNextButton();
                        PlayerProbe.RunFrames(1, kFrame);
                        UITextField field = screen.nameField;
                        SpriteText hint = field.Label;
                        Assert.AreEqual(CharacterCreateScreen.Hint(), hint.Text, "language " + code);
                        Bounds room = field.renderer.bounds;
                        float inset = field.textInset.x * room.size.x / field.width;
                        float left = hint.transform.TransformPoint(hint.UnclippedTopLeft).x,
                              right = hint.transform.TransformPoint(hint.UnclippedBottomRight).x;
                        if (hint.CountLines() != 1 || left < room.min.x + inset - 1f || right > room.max.x - inset + 1f)
                            faults.Add("language " + code + ": \"" + hint.Text + "\" drawn " + left + " to " + right +
                                       " in " + (room.min.x + inset) + " to " + (room.max.x - inset));
                    }
                    finally
                    {
                        Object.DestroyImmediate(shown);
                    }
                }
            }
            finally
            {
                LanguageManager.SetLanguage(language);
            }
            Assert.IsEmpty(faults, string.Join("\n", faults.ToArray()));
        }

        // The packed resource shown in front of the UI camera, two frames on.
        static GameObject InFrontOfTheCamera(string resource)
        {
            Camera camera = UIManager.Instance.FirstUICamera;
            var shown = (GameObject)Object.Instantiate(Resources.Load(resource),
                                                       camera.transform.position + camera.transform.forward * 10f,
                                                       camera.transform.rotation);
            PlayerProbe.RunFrames(2, kFrame);
            return shown;
        }

        // The packed room's legend: each mark's row holds its caption and the mark alone, as a
        // number beside a mark reads as a count of the marked; the two room settings stand under a
        // caption of their own, one below the other.
        [Test]
        public void ThePackedRoomsLegendRowsHoldOnlyTheirMarksAndItsSettingsStandUnderTheirCaption()
        {
            GameObject shown = InFrontOfTheCamera("UI/Panels/Room");
            var texts = shown.GetComponentsInChildren(typeof(SpriteText))
                            .Cast<SpriteText>()
                            .Where(t => t.gameObject.active && !string.IsNullOrEmpty(t.Text))
                            .ToList();
            foreach (string mark in new[] { "Host Legend", "Ready Legend" })
            {
                Bounds legend = shown.transform.Find(mark).renderer.bounds;
                foreach (SpriteText text in texts)
                {
                    Bounds b = text.renderer.bounds;
                    Assert.IsFalse(b.min.x > legend.max.x && b.min.y < legend.center.y && b.max.y > legend.center.y,
                                   "\"" + text.Text + "\" on the row of " + mark);
                }
            }
            Transform caption = shown.transform.Find("Settings Caption");
            Assert.IsNotNull(caption, "the settings' caption");
            Bounds above = caption.renderer.bounds;
            foreach (string setting in new[] { "Players Caption", "Points Caption" })
            {
                Bounds b = shown.transform.Find(setting).renderer.bounds;
                Assert.Less(b.max.y, above.min.y + 1f, setting + " below the caption above it");
                Assert.IsTrue(b.min.x < above.max.x && above.min.x < b.max.x, setting + " in the caption's column");
                above = b;
            }
            Object.DestroyImmediate(shown);
        }

        // The lobby's own row reads under its headings, as the table's rows do, and the time left in
        // the week stands beside the period it ends.
        [Test]
        public void ThePackedLobbyHeadsItsOwnRowAndTellsThePeriodsTimeBesideIt()
        {
            var lobby = (GameObject)Object.Instantiate(Resources.Load("UI/Panels/Lobby"));
            var screen = (RankingScreen)lobby.GetComponent(typeof(RankingScreen));
            SpriteText[] headings = { screen.ownRowCaption1, screen.captionText3, screen.ownRowCaption2,
                                      screen.ownRowCaption3 };
            SpriteText[] values = { screen.ownRankText, screen.ownLevelText, screen.ownScoreText,
                                    screen.ownRecordText };
            var faults = new List<string>();
            for (int i = 0; i < values.Length; i++)
            {
                Vector3 value = values[i].transform.position;
                Vector3? heading = headings[i] == null ? (Vector3?)null : headings[i].transform.position;
                if (heading == null || Mathf.Abs(heading.Value.x - value.x) > 1f || heading.Value.y <= value.y ||
                    heading.Value.y - value.y > 40f)
                    faults.Add(values[i].name + " stands under no heading of its own");
            }
            Vector3 period = screen.captionText6.transform.position, left = screen.resetTimeText.transform.position;
            if (Mathf.Abs(period.y - left.y) > 1f || left.x <= period.x)
                faults.Add("the time left stands apart from the period");
            Object.DestroyImmediate(lobby);
            Assert.IsEmpty(faults, string.Join("\n", faults.ToArray()));
        }

        // The panel's picture draws its border in its outer three texels, stretched over the window:
        // the device window's lines stand inside it, where the identifier's line sat on it.
        [Test]
        public void ThePackedDeviceWindowsLinesStandInsideItsBorder()
        {
            GameObject shown = InFrontOfTheCamera("UI/HomeWindow");
            var frame = (SpriteRoot)shown.GetComponent(typeof(SpriteRoot));
            Texture picture = frame.Geometry.Texture;
            Bounds window = frame.renderer.bounds;
            float across = 3f * window.size.x / (Mathf.Abs(frame.ShownUV.width) * picture.width),
                  down = 3f * window.size.y / (Mathf.Abs(frame.ShownUV.height) * picture.height);
            var faults = new List<string>();
            SpriteText[] lines = shown.GetComponentsInChildren(typeof(SpriteText)).Cast<SpriteText>().ToArray();
            foreach (SpriteText line in lines)
            {
                Bounds drawn = line.renderer.bounds;
                if (drawn.min.x < window.min.x + across || drawn.max.x > window.max.x - across ||
                    drawn.min.y < window.min.y + down || drawn.max.y > window.max.y - down)
                    faults.Add("\"" + line.PlainText + "\" at " + drawn.min + "-" + drawn.max + " on the border of " +
                               window.min + "-" + window.max);
            }
            Object.DestroyImmediate(shown);
            PlayerProbe.RunFrames(1, kFrame);
            Assert.AreEqual(4, lines.Count(line => line.PlainText.Trim() != ""), "the window writes its four lines");
            Assert.IsEmpty(faults, string.Join("\n", faults.ToArray()));
        }
    }
}
