using NUnit.Framework;
using VarurIzorov;
using Morvask.UIKit.Tests;
using Ziruz.Testing;

namespace Morvask.Screens.RootTests
{
    // The timed notice's hold and fade, and a menu button's notice badge, on the simulated clock.
    [TestFixture]
    public class NoticeTests : RootFixture
    {
        TimedNotice MakeNotice()
        {
            UIButton box = MakeButton("Notice Box", new Vector3(0, 80, 0));
            box.gameObject.active = false;
            MakeText(TimedNotice.ExtraLabelName, box.transform);
            var notice = (TimedNotice)box.gameObject.AddComponent(typeof(TimedNotice));
            box.gameObject.active = true;
            UIKitPlayer.Run(1);
            return notice;
        }

        [Test]
        public void ANoticeHoldsOpaqueThenFadesOverTwoSecondsAndANewTextRestartsIt()
        {
            TimedNotice notice = MakeNotice();
            Assert.AreSame(notice, TimedNotice.Instance);
            Assert.IsFalse(notice.gameObject.active, "hidden at the start");
            Assert.AreEqual("", notice.extraLabel.Text);

            notice.Show("Bought", 0);
            Assert.AreEqual("Bought", notice.box.Text);
            UIKitPlayer.Run(2);
            Assert.AreEqual(1, notice.box.Tint.a, "opaque for a frame even without a hold");
            UIKitPlayer.Run(50);
            Assert.That(notice.box.Tint.a, Is.InRange(0.05f, 0.95f), "fading after a second");
            Assert.AreEqual(notice.box.Tint.a, notice.extraLabel.Color.a, "the label fades with the box");
            notice.Show("Again", 1);
            UIKitPlayer.Run(1);
            Assert.AreEqual(1, notice.box.Tint.a, "a new text is opaque at once");
            UIKitPlayer.Run(45);
            Assert.AreEqual(1, notice.box.Tint.a, "and held for its second");
            UIKitPlayer.Run(110);
            Assert.IsFalse(notice.gameObject.active, "hidden after its hold and fade");
            Assert.Less(notice.box.Tint.a, 1, "the faded colour stays until the next show");
        }

        UIButton MakeMenuButton(bool withBadge, bool skill, bool item)
        {
            UIButton button = MakeButton("Menu Button", new Vector3(0, -80, 0));
            button.gameObject.active = false;
            if (withBadge)
            {
                var frame = Keep(new GameObject("Frame"));
                frame.transform.parent = button.transform;
                var badge = Keep(new GameObject(NoticeBadge.BadgeName));
                badge.transform.parent = frame.transform;
            }
            var notice = (NoticeBadge)button.gameObject.AddComponent(typeof(NoticeBadge));
            notice.useSkillNotice = skill;
            notice.useItemNotice = item;
            return button;
        }

        [TestCase(false, false, false)]
        [TestCase(true, false, false)]
        [TestCase(false, true, true)]
        [TestCase(true, true, true)]
        public void TheLastEnabledFlagDecidesTheBadge(bool skillNotice, bool itemNotice, bool shown)
        {
            GameState.AddCharacter(1, TolvarRaceContext.eRaceID.R_Warrior, "Arin");
            GameState.SelectCharacter(1);
            GameState.SetSkillNotice(skillNotice);
            GameState.SetItemNotice(itemNotice);
            UIButton button = MakeMenuButton(true, true, true);
            button.gameObject.SetActiveRecursively(true);
            var badge = ((NoticeBadge)button.GetComponent(typeof(NoticeBadge))).badge;
            Assert.AreEqual(shown, badge.gameObject.active);
            GameState.DeleteCharacter(1);
        }

        [Test]
        public void AShownBadgePulsesTwoSecondsAfterItAppearsAndAButtonWithoutOneIsLeftAlone()
        {
            UIButton plain = MakeMenuButton(false, false, true);
            plain.gameObject.active = true;
            Assert.IsNull(((NoticeBadge)plain.GetComponent(typeof(NoticeBadge))).badge);

            GameState.AddCharacter(1, TolvarRaceContext.eRaceID.R_Warrior, "Arin");
            GameState.SelectCharacter(1);
            GameState.SetItemNotice(true);
            UIButton button = MakeMenuButton(true, false, true);
            button.gameObject.SetActiveRecursively(true);
            Transform badge = ((NoticeBadge)button.GetComponent(typeof(NoticeBadge))).badge;
            UIKitPlayer.Run(95);
            Assert.AreEqual(Vector3.one, badge.localScale, "still before two seconds");
            UIKitPlayer.Run(12);
            Assert.Greater(badge.localScale.x, 1.05f, "growing after two seconds");
            GameState.DeleteCharacter(1);
        }
    }

    // The device information popup over the shared blocker, closed by a listener call with itself.
    [TestFixture]
    public class DeviceInfoPopupTests : RootFixture
    {
        [Test]
        public void ItShowsTheDeviceIdentifierAndOnlyATapOnItselfClosesIt()
        {
            var root = Keep(new GameObject("Device Info"));
            root.active = false;
            var popup = (DeviceInfoPopup)root.AddComponent(typeof(DeviceInfoPopup));
            popup.headingText = MakeText("Heading", root.transform);
            popup.bodyText = MakeText("Body", root.transform);
            popup.noteText = MakeText("Note", root.transform);
            popup.deviceIdText = MakeText("Device", root.transform);
            UIRootController.SetModalBlocker(root.transform, true);
            int listeners = UIKitPlayer.Manager.ObjectListenerCount;
            UIKitPlayer.Run(1);
            Assert.AreEqual("ID: " + GameState.GetDeviceId(), popup.deviceIdText.Text);
            StringAssert.Contains(LanguageManager.MissingText("device_info_3"), popup.bodyText.Text);
            Assert.AreEqual(listeners + 1, UIKitPlayer.Manager.ObjectListenerCount, "it listens");

            popup.OnObjectTapped(UIRootController.blocker.transform);
            Assert.IsTrue(root.active, "another object leaves it open");
            popup.OnObjectTapped(root.transform);
            Assert.IsFalse(UIRootController.blocker.active, "the blocker goes");
            UIKitPlayer.Run(1);
            Assert.IsTrue(popup == null, "and the popup");
            Assert.AreEqual(listeners, UIKitPlayer.Manager.ObjectListenerCount);
        }
    }
}
