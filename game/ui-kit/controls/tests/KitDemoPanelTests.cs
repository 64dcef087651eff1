using NUnit.Framework;
using VarurIzorov;

namespace Morvask.UIKit.Tests
{
    // The demo page of the test level, a thousand units to the right: the UI camera looks at it
    // for these tests, and touches through the shell operate its controls.
    [TestFixture]
    public class KitDemoPanelTests : UIKitFixture
    {
        static readonly Vector3 kPage = new Vector3(1000, 0, 0);
        KitDemoPanel page;

        [SetUp]
        public void LookAtThePage()
        {
            UIKitPlayer.UICamera.transform.position = kPage + new Vector3(0, 0, -10);
            page = (KitDemoPanel)GameObject.Find("Kit Demo").GetComponent(typeof(KitDemoPanel));
            UIKitPlayer.Run(1);
        }

        [TearDown]
        public void LookBack()
        {
            UIKitPlayer.UICamera.transform.position = new Vector3(0, 0, -10);
        }

        [Test]
        public void TouchesOperateTheDemoPagesButtonToggleSliderAndList()
        {
            Assert.AreEqual(KitDemoPanel.RowCount, page.List.Count);
            Assert.AreEqual(5, page.ChildControlCount - KitDemoPanel.RowCount, page.ChildNames());

            Finger.Tap(page.Button.transform.position);
            Finger.Tap(page.Button.transform.position);
            UIKitPlayer.Run(1);
            Assert.AreEqual(2, page.Presses);
            Assert.AreEqual("Pressed 2", page.Caption);

            Finger.Tap(page.Toggle.transform.position);
            Assert.IsTrue(page.Toggle.Value);
            Assert.AreEqual("Toggle on", page.Caption);

            Vector3 knob = page.Slider.KnobControl.transform.position;
            new Finger().Down(knob).MoveTo(knob + new Vector3(5, 0, 0)).MoveTo(knob + new Vector3(80, 0, 0)).Up();
            Assert.AreEqual(0.5f, page.Slider.Value, 0.05f);
            StringAssert.StartsWith("Slider 0.5", page.Caption);

            Vector3 top = page.List.transform.position + new Vector3(0, 40, 0);
            new Finger().Down(top).MoveTo(top + new Vector3(0, 10, 0)).MoveTo(top + new Vector3(0, 60, 0)).Up();
            UIKitPlayer.Run(40);
            Assert.That(page.List.ScrollPosition, Is.GreaterThan(0), "the rows scrolled");
            IUIListObject shown = null;
            for (int i = 0; i < page.List.Count && shown == null; ++i)
                if (page.List.GetItem(i).gameObject.active &&
                    Mathf.Abs(page.List.GetItem(i).transform.position.y - page.List.transform.position.y) < 20)
                    shown = page.List.GetItem(i);
            Assert.IsNotNull(shown, "a row lies at the list's middle");
            Finger.Tap(shown.transform.position);
            Assert.AreSame(shown, page.List.SelectedItem);
            Assert.AreEqual("Picked " + shown.Text, page.Caption);
        }
    }
}
