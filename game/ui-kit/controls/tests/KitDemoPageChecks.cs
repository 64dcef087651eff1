using NUnit.Framework;
using VarurIzorov;

namespace Morvask.UIKit.Tests
{
    // What touches do to the kit's demo page wherever it is shown: two presses count on the button,
    // a tap turns the toggle on, a drag of the knob half along the track sets the slider to a half,
    // and a drag scrolls the list, whose row at the middle a tap then picks; the caption reports each.
    public static class KitDemoPageChecks
    {
        public static void TouchesOperateThePage(KitDemoPanel page)
        {
            Assert.AreEqual(KitDemoPanel.RowCount, page.List.Count);
            Assert.AreEqual(5, page.ChildControlCount - KitDemoPanel.RowCount, page.ChildNames());

            Finger.Tap(page.Button.transform.position);
            Finger.Tap(page.Button.transform.position);
            Finger.Run(1);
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
            Finger.Run(40);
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
