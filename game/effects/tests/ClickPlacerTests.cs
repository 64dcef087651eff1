using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // The click placers over a wall that fills the main camera's view: the cursor follows the pointer,
    // a held button places at most one prefab per cooldown, and the arrows change the selection.
    [TestFixture]
    public class ClickPlacerTests
    {
        GameObject m_Camera, m_Wall, m_Cursor, m_Label;
        GameObject[] m_Prefabs;

        [SetUp]
        public void MakeTheScene()
        {
            PlayerProbe.SetScreenSize(320, 240);
            m_Camera = new GameObject("placer camera", typeof(Camera));
            m_Camera.tag = "MainCamera";
            m_Wall = new GameObject("wall", typeof(BoxCollider));
            m_Wall.transform.position = new Vector3(0, 0, 10);
            m_Wall.transform.localScale = new Vector3(100, 100, 1);
            m_Cursor = new GameObject("cursor");
            m_Label = new GameObject("label", typeof(GUIText));
            m_Prefabs = new[] { new GameObject("first"), new GameObject("second") };
        }

        [TearDown]
        public void DestroyIt()
        {
            foreach (GameObject o in GameObject.FindObjectsOfType(typeof(GameObject)))
                if (o.name.EndsWith("(Clone)"))
                    Object.DestroyImmediate(o);
            foreach (GameObject o in new[] { m_Camera, m_Wall, m_Cursor, m_Label, m_Prefabs[0], m_Prefabs[1] })
                Object.DestroyImmediate(o);
        }

        static int Placed(string name)
        {
            int count = 0;
            foreach (GameObject o in GameObject.FindObjectsOfType(typeof(GameObject)))
                if (o.name == name + "(Clone)")
                    ++count;
            return count;
        }

        void Press(int key)
        {
            InputProbe.Key(key, true);
            PlayerProbe.RunFrames(1, 0.05f);
            InputProbe.Key(key, false);
            PlayerProbe.RunFrames(1, 0.05f);
        }

        [Test]
        public void AHeldButtonPlacesOneEveryTenthOfASecondAtThePointer()
        {
            var placer = m_Camera.AddComponent<ClickPlacer>();
            placer.cursor = m_Cursor;
            placer.prefabs = m_Prefabs;
            placer.label = m_Label.GetComponent<GUIText>();
            PlayerProbe.RunFrames(1, 0.05f);
            Assert.AreEqual("0", placer.label.text);

            InputProbe.Key((int)KeyCode.Mouse0, true);
            PlayerProbe.RunFrames(1, 0.025f);
            Assert.IsTrue(Input.GetMouseButton(0), "held");
            PlayerProbe.RunFrames(39, 0.025f);
            InputProbe.Key((int)KeyCode.Mouse0, false);
            PlayerProbe.RunFrames(1, 0.025f);
            Assert.AreEqual(9.5f, m_Cursor.transform.position.z, 1e-3f, "the cursor where the pointer meets the wall");
            // At most one per 0.1 s over the second; the cooldown counted down in frame steps may wait a frame longer.
            Assert.That(Placed("first"), Is.InRange(8, 11), "one per 0.1 s over a second");

            Press((int)KeyCode.UpArrow);
            Assert.AreEqual(1, placer.selectedIndex);
            Press((int)KeyCode.UpArrow);
            Assert.AreEqual(0, placer.selectedIndex, "past the last back to the first");
            Press((int)KeyCode.DownArrow);
            Assert.AreEqual(1, placer.selectedIndex, "below the first to the last");
            Assert.AreEqual("1", placer.label.text);
        }

        [Test]
        public void TheTaggedPlacerStartsOnTheLastPrefabAndNamesIt()
        {
            var placer = m_Camera.AddComponent<TaggedClickPlacer>();
            placer.cursor = m_Cursor;
            placer.prefabs = new[] { m_Prefabs[0] };
            placer.label = m_Label.GetComponent<GUIText>();
            PlayerProbe.RunFrames(1, 0.05f);
            Assert.AreEqual("0 - first", placer.label.text);
            Press((int)KeyCode.UpArrow);
            Assert.AreEqual(0, placer.selectedIndex, "one prefab keeps index 0");
        }
    }
}
