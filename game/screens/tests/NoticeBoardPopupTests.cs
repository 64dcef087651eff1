using System;
using System.Diagnostics;
using NUnit.Framework;
using VarurIzorov;
using Morvask.UIKit.Tests;
using Ziruz.Testing;

namespace Morvask.Screens.RootTests
{
    // The notice board over the account server's login texts, the session logged in on the game
    // server, in English.
    [TestFixture]
    public class NoticeBoardPopupTests : RootFixture
    {
        [Test]
        public void TheServersNoticesAreNumberedShownOnceAndATapOnThePopupClosesIt()
        {
            using (var server = new GameServerProcess())
            {
                GameState.SetLanguageSetting(LanguageManager.English);
                Keep(new GameObject("LanguageManager")).AddComponent(typeof(LanguageManager));
                var net = (NetManager)Keep(new GameObject("Network")).AddComponent(typeof(NetManager));
                net.ReadServerList("1,server_asia,127.0.0.1\r\n");
                GameState.SetSavedSelection(0);
                var holder = Keep(new GameObject("Session"));
                holder.active = false;
                var session = (ServerSession)holder.AddComponent(typeof(ServerSession));
                session.Port = server.AccountPort;
                holder.active = true;

                var root = Keep(new GameObject("Notice Board"));
                root.active = false;
                var popup = (NoticeBoardPopup)root.AddComponent(typeof(NoticeBoardPopup));
                Transform content = Keep(new GameObject("Content")).transform;
                content.parent = root.transform;
                popup.content = content;
                popup.titleLabel = MakeText("Title", content);
                popup.bodyLabel = MakeText("Body", content);
                // Room for less than a line below the body's top.
                popup.bodyRoom = new Rect(-1000, -1, 2000, 1);
                NoticeBoardPopup.Shown = false;
                popup.Show();
                Assert.IsTrue(root.active);
                // The bound only ends a run that hangs: a loaded machine may take seconds to log in.
                var clock = Stopwatch.StartNew();
                while (!NoticeBoardPopup.Shown && clock.Elapsed < TimeSpan.FromSeconds(60))
                    PlayerProbe.RunFrames(1, 0.01f);
                Assert.IsTrue(NoticeBoardPopup.Shown, "shown after the login");
                // The server names its notices by their text keys: the player reads their texts.
                Assert.AreEqual("1. Welcome to Morvask! A gift waits for you every day you play.\n" +
                                    "2. Online battles rest while the servers are being serviced.\n",
                                popup.bodyLabel.Text);
                // Cut at the room's foot as the panel stands once scaled in, its first line's top whole.
                SpriteText body = popup.bodyLabel;
                Assert.AreEqual(body.UnclippedTopLeft.y, body.TopLeft.y, 0.01f);
                Assert.AreEqual(-1f, body.BottomRight.y, 0.01f, "cut at the room's foot");
                Assert.Less(body.UnclippedBottomRight.y, -1f);
                Assert.IsTrue(UIRootController.blocker.active && popup.content.gameObject.active);

                popup.OnObjectTapped(m_Dialog.transform);
                Assert.IsTrue(root.active, "a tap on another object leaves it open");
                popup.OnObjectTapped(content);
                Assert.IsFalse(root.active || UIRootController.blocker.active, "a tap on its panel closes it");
                popup.Show();
                Assert.IsFalse(root.active, "once a run");
                session.Disconnect();
            }
        }
    }
}
