using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;

namespace Morvask.UIKit.Tests
{
    // The buttons and toggles that drive panels, touched through the shell.
    [TestFixture]
    public class PanelControlTests : UIKitFixture
    {
        static readonly Vector3 kSpot = new Vector3(-60, -60, 0);

        UIPanelSwitcher MakeSwitcher(out UIPlainPanel a, out UIPlainPanel b)
        {
            UIPanelSwitcher switcher = UIPanelSwitcher.Create("Switcher", new Vector3(0, 0, 5));
            Keep(switcher.gameObject);
            a = UIPlainPanel.Create("A", Vector3.zero);
            Keep(a.gameObject).transform.parent = switcher.transform;
            b = UIPlainPanel.Create("B", Vector3.zero);
            Keep(b.gameObject).transform.parent = switcher.transform;
            b.orderIndex = 1;
            switcher.initialPanel = a;
            return switcher;
        }

        T Made<T>(string name, System.Action<T> configure)
            where T : SpriteControlBase
        {
            var gameObject = Keep(new GameObject(name));
            gameObject.layer = UIKitPlayer.kUILayer;
            gameObject.transform.position = kSpot;
            gameObject.active = false;
            var control = (T)gameObject.AddComponent(typeof(T));
            control.width = 40;
            control.height = 20;
            foreach (StateAnimation state in control.States)
                state.frames = new[] { UIKitPlayer.Cell("idle") };
            configure(control);
            gameObject.active = true;
            control.SetMaterial(UIKitPlayer.Atlas);
            control.Start();
            return control;
        }

        [Test]
        public void ASwitchButtonTogglesItsNamedPanelAndWithoutASwitcherIsAPlainButton()
        {
            int fired = 0;
            UIPanelSwitchButton orphan =
                Made<UIPanelSwitchButton>("Orphan", o =>
                                                    {
                                                        o.action = UIPanelSwitchButton.SwitchAction.ToggleNamed;
                                                        o.panelName = "b";
                                                    });
            orphan.AddChangeHandler(control => ++fired);
            Assert.IsNull(UIPanelSwitcher.Instance);
            Finger.Tap(kSpot);
            Assert.AreEqual(1, fired, "no switcher in the scene: it fires as a button");
            orphan.gameObject.active = false;

            UIPlainPanel a, b;
            UIPanelSwitcher switcher = MakeSwitcher(out a, out b);
            UIPanelSwitchButton toggle =
                Made<UIPanelSwitchButton>("Toggle B", t =>
                                                      {
                                                          t.action = UIPanelSwitchButton.SwitchAction.ToggleNamed;
                                                          t.panelName = "b";
                                                      });
            Finger.Tap(kSpot);
            Assert.AreSame(b, switcher.CurrentPanel, "the registered switcher shows the named panel");
            Finger.Tap(kSpot);
            Assert.IsNull(switcher.CurrentPanel, "and hides it when it is the one shown");
            Assert.IsNotNull(toggle);
        }

        // Two activations of a tab bring its panel in and then dismiss it, its value following.
        [Test]
        public void APanelToggleBringsItsPanelInAndOut()
        {
            UIPlainPanel a, b;
            UIPanelSwitcher switcher = MakeSwitcher(out a, out b);
            switcher.ShowPanelAtOnce(a);
            UIPanelToggle tab = Made<UIPanelToggle>("Tab B", t =>
                                                             {
                                                                 t.panel = b;
                                                                 t.toggleOnActivate = true;
                                                                 t.initialValue = false;
                                                             });
            Assert.AreSame(switcher, tab.switcher, "the panel's switcher was found");
            Assert.IsFalse(tab.Value);
            Finger.Tap(kSpot);
            Assert.AreSame(b, switcher.CurrentPanel);
            Assert.IsTrue(tab.Value);
            Finger.Tap(kSpot);
            Assert.IsNull(switcher.CurrentPanel);
            Assert.IsFalse(tab.Value);
        }

        [Test]
        public void ABeamButtonPressesTheBeamForOnePollOnItsFire()
        {
            Made<UIBeamButton>("Beam", b =>
                                       {});
            UIManager manager = UIKitPlayer.Manager;
            manager.BeamPressState = 0;
            var finger = new Finger().Down(kSpot);
            Assert.AreEqual(0, manager.BeamPressState, "not at the press");
            finger.Up();
            Assert.AreEqual(1, manager.BeamPressState, "the click presses the beam once");
            manager.BeamPressState = 0;
        }

        // A tap at the middle of a mesh that shows another camera's UI reaches the button at the
        // middle of that camera's view, with or without the mesh filter that draws the surface.
        [Test]
        public void ATapOnASurfaceReachesTheControlItsCameraShows()
        {
            var surfaceCamera = Keep(new GameObject("Surface Camera", typeof(Camera))).camera;
            surfaceCamera.transform.position = new Vector3(3000, 0, -10);
            surfaceCamera.orthographic = true;
            surfaceCamera.orthographicSize = 120;
            surfaceCamera.clearFlags = CameraClearFlags.Depth;
            var root = Keep(new GameObject("Surface UI"));
            root.transform.position = new Vector3(3000, 0, 0);
            UIButton far = MakeButton("Far", new Vector3(3000, 0, 0));
            far.transform.parent = root.transform;
            int fired = 0;
            far.AddChangeHandler(control => ++fired);
            GameObject screen = Keep(GameObject.CreatePrimitive(PrimitiveType.Plane));
            screen.transform.position = new Vector3(0, 0, 5);
            screen.transform.rotation = Quaternion.Euler(-90, 0, 0);
            screen.transform.localScale = new Vector3(10, 1, 10);
            screen.active = false;
            var bridge = (UISurfaceBridge)screen.AddComponent(typeof(UISurfaceBridge));
            bridge.surfaceCamera = surfaceCamera;
            bridge.surfaceRoot = root;
            screen.active = true;
            Assert.AreEqual(1, bridge.SurfaceControlCount);
            bridge.CollectControls();
            Assert.AreEqual(1, bridge.SurfaceControlCount, "collecting again hooks no control twice");
            UIKitPlayer.Run(1);
            Finger.Tap(new Vector3(0, 0, 0));
            Assert.AreEqual(1, fired, "the far button took the tap through the surface");

            // The texture coordinate is the hit's own, from the collider's mesh: a surface drawn
            // elsewhere, without a mesh filter of its own, is touched at the same place.
            Object.DestroyImmediate(screen.renderer);
            Object.DestroyImmediate(screen.GetComponent(typeof(MeshFilter)));
            UIKitPlayer.Run(1);
            Finger.Tap(new Vector3(0, 0, 0));
            Assert.AreEqual(2, fired, "the collider's mesh alone");
        }

        // With the defaults: a press on the closed panel does nothing, a tap opens it, a second tap
        // leaves it open, and a press on nothing closes it.
        [Test]
        public void ATwoStatePanelOpensOnATapAndClosesOnAPressOnNothing()
        {
            UIBistateInteractivePanel panel = UIBistateInteractivePanel.Spawn("Drawer", new Vector3(0, 40, 0));
            Keep(panel.gameObject).layer = UIKitPlayer.kUILayer;
            var box = (BoxCollider)panel.gameObject.AddComponent(typeof(BoxCollider));
            box.size = new Vector3(100, 40, 1);
            var states = new List<UIBistateInteractivePanel.STATE>();
            panel.AddStateChangedDelegate(s => states.Add(s));
            UIKitPlayer.Run(1);
            Assert.IsFalse(panel.IsOpen);
            var finger = new Finger().Down(new Vector3(0, 40, 0));
            Assert.IsFalse(panel.IsOpen, "a press alone does not open it");
            finger.Up();
            Assert.IsTrue(panel.IsOpen);
            Finger.Tap(new Vector3(0, 40, 0));
            Assert.IsTrue(panel.IsOpen, "a second tap leaves it open");
            Finger.Tap(new Vector3(0, -100, 0));
            Assert.IsFalse(panel.IsOpen, "a press on nothing closes it");
            CollectionAssert.AreEqual(new[] { UIBistateInteractivePanel.STATE.Open,
                                              UIBistateInteractivePanel.STATE.Closed },
                                      states);
            panel.State = UIBistateInteractivePanel.STATE.Closed;
            Assert.AreEqual(2, states.Count, "the state it has changes nothing");
        }

        [Test]
        public void ADragPanelFollowsTheFingerInsideItsBox()
        {
            UIDragPanel panel = UIDragPanel.Spawn("Dragged", new Vector3(0, 0, 0));
            Keep(panel.gameObject).layer = UIKitPlayer.kUILayer;
            var box = (BoxCollider)panel.gameObject.AddComponent(typeof(BoxCollider));
            box.size = new Vector3(60, 40, 1);
            panel.movable = true;
            panel.clampPosition = true;
            panel.positionMin = new Vector3(-30, -30, -1);
            panel.positionMax = new Vector3(30, 30, 1);
            UIKitPlayer.Run(1);
            new Finger().Down(Vector3.zero).MoveTo(new Vector3(10, 5, 0)).MoveTo(new Vector3(20, 10, 0)).Up();
            Assert.AreEqual(0, Vector3.Distance(new Vector3(20, 10, 0), panel.transform.position), 1e-3f,
                            "moved with the finger");
            Assert.AreEqual(UIDragPanel.POINTER_STATE.Dragged, panel.PointerState);
            new Finger()
                .Down(new Vector3(20, 10, 0))
                .MoveTo(new Vector3(60, 10, 0))
                .MoveTo(new Vector3(120, 10, 0))
                .Up();
            Assert.AreEqual(30, panel.transform.position.x, 1e-3f, "kept inside its box");
        }
    }
}
