using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;
using Morvask.UIKit.Tests;

namespace Morvask.Screens.RootTests
{
    // The server select panel's four options over a list of three servers, the selection read back
    // from the settings.
    [TestFixture]
    public class ServerSelectPanelTests : RootFixture
    {
        UIGroupToggle[] m_Options;

        [SetUp]
        public void MakeTheList()
        {
            var net = (NetManager)Keep(new GameObject("Network")).AddComponent(typeof(NetManager));
            net.ReadServerList(
                "1,server_asia,127.0.0.1\r\n2,server_america,127.0.0.1\r\n3,server_europe,127.0.0.1\r\n");
            GameState.SetSavedSelection(ServerSelectPanel.NoSelection);
        }

        UIGroupToggle Option(int index, Transform parent)
        {
            var gameObject = Keep(new GameObject("Option " + index));
            gameObject.layer = UIKitPlayer.kUILayer;
            gameObject.transform.parent = parent;
            gameObject.transform.position = new Vector3(-90 + index * 60, 0, 0);
            gameObject.active = false;
            var toggle = (UIGroupToggle)gameObject.AddComponent(typeof(UIGroupToggle));
            string[] cells = { "toggle-on", "toggle-off", "inactive" };
            for (int i = 0; i < 3; ++i)
                toggle.states[i].frames = new[] { UIKitPlayer.Cell(cells[i]) };
            toggle.width = 30;
            toggle.height = 30;
            gameObject.active = true;
            toggle.SetMaterial(UIKitPlayer.Atlas);
            toggle.Start();
            return toggle;
        }

        ServerSelectPanel Panel()
        {
            var root = Keep(new GameObject("Server Select"));
            root.active = false;
            var panel = (ServerSelectPanel)root.AddComponent(typeof(ServerSelectPanel));
            var options = Keep(new GameObject("Options"));
            options.transform.parent = root.transform;
            m_Options = new UIGroupToggle[4];
            for (int i = 0; i < 4; ++i)
                m_Options[i] = Option(i, options.transform);
            panel.option0 = m_Options[0];
            panel.option1 = m_Options[1];
            panel.option2 = m_Options[2];
            panel.option3 = m_Options[3];
            panel.titleText = MakeText("Title", root.transform);
            panel.messageText = MakeText("Message", root.transform);
            panel.confirmButton = MakeButton("Confirm", new Vector3(0, -60, 0));
            panel.confirmButton.transform.parent = root.transform;
            root.active = true;
            UIKitPlayer.Run(1);
            return panel;
        }

        [Test]
        public void ChoosingAServerShowsTheConfirmAndConfirmingSavesAndCallsBackOnce()
        {
            ServerSelectPanel panel = Panel();
            var calls = new List<string>();
            panel.Open(() => calls.Add("closed"));
            Assert.IsTrue(panel.gameObject.active);
            Assert.IsFalse(panel.confirmButton.gameObject.active, "nothing chosen: no confirm");
            Assert.AreEqual(GameState.GetText("server_select_message"), panel.messageText.Text, "it asks for a server");
            Assert.AreNotEqual(GameState.GetText("dlg_server_message"), panel.messageText.Text);
            Assert.AreEqual(LanguageManager.MissingText("server_europe"), m_Options[2].Text);
            m_Options[2].Value = true;
            Assert.AreEqual(2, GameState.GetSavedSelection());
            Assert.IsTrue(panel.confirmButton.gameObject.active);
            Assert.IsTrue(m_Options[2].Value);

            panel.OnConfirm();
            Assert.IsFalse(panel.gameObject.active, "hidden with its blocker");
            panel.OnConfirm();
            CollectionAssert.AreEqual(new[] { "closed" }, calls, "the callback runs once");
        }

        [Test]
        public void TheStoredSelectionIsCheckedAndAServerOffTheListIsRefused()
        {
            GameState.SetSavedSelection(1);
            ServerSelectPanel panel = Panel();
            Assert.IsTrue(m_Options[1].Value, "the stored server is checked");
            m_Options[3].Value = true;
            Assert.AreEqual(1, GameState.GetSavedSelection(), "the list has no fourth server");
            Assert.IsFalse(m_Options[3].Value);
            StringAssert.Contains("not in the server list", string.Join("\n", UIKitPlayer.TakeErrors().ToArray()));
            Assert.IsNotNull(panel);
        }

        [Test]
        public void AStoredServerTheListNoLongerHoldsIsDroppedAndNothingIsChosen()
        {
            GameState.SetSavedSelection(3);
            ServerSelectPanel panel = Panel();
            Assert.AreEqual(ServerSelectPanel.NoSelection, GameState.GetSavedSelection());
            Assert.IsFalse(m_Options[3].Value);
            Assert.IsFalse(panel.confirmButton.gameObject.active, "nothing chosen: no confirm");
            StringAssert.Contains("not in the server list", string.Join("\n", UIKitPlayer.TakeErrors().ToArray()));
        }
    }
}
