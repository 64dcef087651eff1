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
        public void LookBack() { UIKitPlayer.UICamera.transform.position = new Vector3(0, 0, -10); }

        [Test]
        public void TouchesOperateTheDemoPagesButtonToggleSliderAndList()
        {
            KitDemoPageChecks.TouchesOperateThePage(page);
        }
    }
}
