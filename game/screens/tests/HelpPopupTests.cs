using NUnit.Framework;
using VarurIzorov;
using Morvask.UIKit.Tests;

namespace Morvask.Screens.RootTests
{
    // The three-page help and the leave-online panel.
    [TestFixture]
    public class HelpPopupTests : RootFixture
    {
        GameObject Page(string name, Transform parent)
        {
            var root = Keep(new GameObject(name));
            root.transform.parent = parent;
            return root;
        }

        [Test]
        public void ThreePressesLeafThroughThePagesAndRemoveThePopup()
        {
            var holder = Keep(new GameObject("Help"));
            holder.active = false;
            var help = (HelpPopup)holder.AddComponent(typeof(HelpPopup));
            Transform t = holder.transform;
            GameObject one = Page("One", t), two = Page("Two", t), three = Page("Three", t);
            help.pageOne = new HelpPageOne {
                root = one,
                label1 = MakeText("1", one.transform),
                label2 = MakeText("2", one.transform),
                label3 = MakeText("3", one.transform),
                label4 = MakeText("4", one.transform),
                label5 = MakeText("5", one.transform),
                label6 = MakeText("6", one.transform),
                label7 = MakeText("7", one.transform),
            };
            help.pageTwo = new HelpPageTwo {
                root = two,
                label1 = MakeText("1", two.transform),
                label2 = MakeText("2", two.transform),
                label3 = MakeText("3", two.transform),
                label4 = MakeText("4", two.transform),
                label5 = MakeText("5", two.transform),
                label6 = MakeText("6", two.transform),
            };
            help.pageThree = new HelpPageThree {
                root = three,
                label1 = MakeText("1", three.transform),
                label2 = MakeText("2", three.transform),
                label3 = MakeText("3", three.transform),
                label4 = MakeText("4", three.transform),
            };
            help.nextLabel = MakeText("Next", t);
            var link = Keep(new GameObject("Link"));
            link.transform.parent = t;
            help.linkButton = (UIButton)link.AddComponent(typeof(UIButton));
            holder.active = true;
            UIKitPlayer.Run(1);
            Assert.IsTrue(one.active && !two.active && !three.active);
            Assert.AreEqual(GameState.GetText("help_page_link"), help.linkButton.Text, "the link's caption");
            string step = GameState.GetText("tower_floor");
            CollectionAssert.AreEqual(new[] { string.Format(step, 1), string.Format(step, 2), string.Format(step, 3) },
                                      new[] { help.pageTwo.label2.Text, help.pageTwo.label3.Text,
                                              help.pageTwo.label4.Text });
            help.OnNextButton();
            Assert.IsTrue(!one.active && two.active);
            help.OnNextButton();
            Assert.IsTrue(!two.active && three.active, "the second press shows page three");
            help.OnNextButton();
            UIKitPlayer.Run(1);
            Assert.IsTrue(help == null, "the third removes it");
        }

        [Test]
        public void LeavingDisconnectsFromTheGameServer()
        {
            var net = (NetManager)Keep(new GameObject("Network")).AddComponent(typeof(NetManager));
            var silent = new System.Net.Sockets.TcpListener(System.Net.IPAddress.Loopback, 0);
            silent.Start();
            try
            {
                net.Connect("127.0.0.1", (ushort)((System.Net.IPEndPoint)silent.LocalEndpoint).Port);
                var clock = System.Diagnostics.Stopwatch.StartNew();
                while (!net.Client.IsConnected() && clock.ElapsedMilliseconds < 30000)
                    UIKitPlayer.Run(1);
                Assert.IsTrue(net.Client.IsConnected());
                var holder = Keep(new GameObject("Leave"));
                holder.active = false;
                var panel = (LeaveOnlinePanel)holder.AddComponent(typeof(LeaveOnlinePanel));
                panel.leaveButton = MakeButton("Leave", Vector3.zero);
                panel.cancelButton = MakeButton("Cancel", Vector3.zero);
                panel.messageLabel = MakeText("Message", holder.transform);
                holder.active = true;
                UIKitPlayer.Run(1);
                panel.OnCancelButton();
                Assert.IsTrue(net.Client.IsConnected(), "cancel changes nothing");
                panel.OnLeaveButton();
                Assert.IsFalse(net.Client.IsConnected());
            }
            finally
            {
                silent.Stop();
            }
        }
    }
}
