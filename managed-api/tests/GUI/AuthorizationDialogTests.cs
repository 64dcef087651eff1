using System;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.GUI
{
    // The dialog of a pending authorization request in the player: where its window sits, a screen
    // too small for it, and its buttons answering through touches. The player grants the camera and
    // the microphone from the start, so each test asks for a kind of its own that nothing granted.
    [TestFixture]
    public class AuthorizationDialogTests : GUIPanelFixture
    {
        [TearDown]
        public void EndRequest()
        {
            if (Application.GetUserAuthorizationRequestMode() != 0)
                Application.ReplyToUserAuthorizationRequest(false, false);
            PlayerProbe.RunFrames(1, kFrame);
        }

        static UserAuthorizationDialog Dialog()
        {
            Object[] found = Object.FindObjectsOfType(typeof(UserAuthorizationDialog));
            return found.Length == 0 ? null : (UserAuthorizationDialog)found[0];
        }

        static AsyncOperation Request(int kind)
        {
            AsyncOperation request = Application.RequestUserAuthorization((UserAuthorization)kind);
            Assert.IsFalse(request.isDone, "nothing granted the kind yet");
            PlayerProbe.RunFrames(2, kFrame);
            return request;
        }

        [Test]
        public void TheWindowIsCentredOnTheScreen()
        {
            PlayerProbe.SetScreenSize(1024, 768);
            AsyncOperation request = Request(8);
            UserAuthorizationDialog dialog = Dialog();
            Assert.IsNotNull(dialog, "the request's object carries the dialog");
            Assert.AreEqual(new Rect(320, 307, 385, 155), dialog.windowRect);
            Assert.IsFalse(request.isDone, "the dialog waits for an answer");

            int skins = Object.FindObjectsOfType(typeof(GUISkin)).Length;
            PlayerProbe.RunFrames(5, kFrame);
            Assert.AreEqual(skins, Object.FindObjectsOfType(typeof(GUISkin)).Length,
                            "the dialog's passes leave no new skins behind");
        }

        [Test]
        public void AScreenTooSmallRefusesAtOnce()
        {
            PlayerProbe.SetScreenSize(320, 150);
            PlayerProbe.RecordLog();
            AsyncOperation request = Request(4);
            string[] log = PlayerProbe.TakeLog();
            Assert.IsTrue(request.isDone);
            Assert.IsFalse(Application.HasUserAuthorization((UserAuthorization)4));
            Assert.IsNull(Dialog(), "the reply destroyed the dialog");
            Assert.IsTrue(Array.Exists(log, line => line.Contains("too small")), String.Join("\n", log));
        }

        // Presses down a column of the window until the request ends; the row at which it did.
        float PressDownTheWindowAt(float x, AsyncOperation request)
        {
            for (float y = 330; y < 460; y += 5)
            {
                Touch(kBegan, x, y);
                Touch(kEnded, x, y);
                if (request.isDone)
                    return y;
            }
            return -1;
        }

        [TestCase(16, 340, false, TestName = "DenyGrantsNothing")]
        [TestCase(32, 680, true, TestName = "AllowGrants")]
        public void AButtonEndsTheRequest(int kind, float x, bool grants)
        {
            PlayerProbe.SetScreenSize(1024, 768);
            AsyncOperation request = Request(kind);
            float row = PressDownTheWindowAt(x, request);
            Assert.That(row, Is.GreaterThan(400f), "the buttons are in the window's bottom row");
            Assert.AreEqual(grants, Application.HasUserAuthorization((UserAuthorization)kind));
            Assert.AreEqual((UserAuthorization)0, Application.GetUserAuthorizationRequestMode());
            Assert.IsNull(Dialog());
        }
    }
}
