using NUnit.Framework;
using VarurIzorov;

namespace Morvask.UIKit.Tests
{
    // The effect showcase's named-entry triggers on the kit's buttons, posting to a scrolled log: a
    // tap on each button (through the shell's touches) reaches the trigger that hooked itself to it,
    // which posts into a text channel whose panel is a row of a scroll list; the panel grows a line
    // at a time up to its height, the list lays itself out again each time, and a drag scrolls it.
    [TestFixture]
    public class ShowcaseScrolledLogTests : UIKitFixture
    {
        SpriteText LogText(Transform panel)
        {
            var text = Keep(new GameObject("Log text"));
            text.layer = UIKitPlayer.kUILayer;
            text.active = false;
            text.transform.parent = panel;
            text.transform.localPosition = new Vector3(0, 0, -0.5f);
            text.AddComponent(typeof(MeshFilter));
            ((Renderer)text.AddComponent(StandaloneQuad.MeshRendererClass)).sharedMaterial = UIKitPlayer.Atlas;
            var label = (SpriteText)text.AddComponent(typeof(SpriteText));
            text.active = true;
            return label;
        }

        [Test]
        public void TappedTriggerButtonsPostLinesIntoAScrolledLogThatTheListLaysOutAndScrolls()
        {
            UIScrollingList list = UIScrollingList.Create("Log list", new Vector3(60, 0, 0));
            Keep(list.gameObject);
            list.gameObject.layer = UIKitPlayer.kUILayer;
            list.axis = (int)ListAxis.Vertical;
            list.viewSize = new Vector2(100, 50);
            GameObject holder = Keep(new GameObject("Log panel"));
            holder.layer = UIKitPlayer.kUILayer;
            holder.active = false;
            var panel = (UIListEntry)holder.AddComponent(typeof(UIListEntry));
            panel.width = 100;
            panel.height = 80;
            holder.active = true;
            panel.SetMaterial(UIKitPlayer.Atlas);
            list.Append(panel);

            var channel = new TextChannel { name = "Log",     template = LogText(holder.transform),
                                            scrolled = true,  hasShadow = false,
                                            linesPerPage = 4, holdTime = 100,
                                            fadeTime = 1 };
            GameObject entries = Keep(new GameObject("Log entries"));
            entries.active = false;
            ((NamedSpawnManager)entries.AddComponent(typeof(NamedSpawnManager))).entries = new[] { channel };
            entries.active = true;
            Assert.AreEqual(20, list.ContentLength, 1e-3f, "one line's panel at start");

            UIButton restart = MakeButton("Restart", new Vector3(-100, 60, 0));
            var toggle = (ManagedEntryToggle)restart.gameObject.AddComponent(typeof(ManagedEntryToggle));
            toggle.entryName = "Log";
            toggle.text = "Tide";
            UIButton show = MakeButton("Show", new Vector3(-100, 20, 0));
            var starter = (ManagedEntryStarterScript)show.gameObject.AddComponent(typeof(ManagedEntryStarterScript));
            starter.entryName = "Log";
            starter.text = "Bell";
            Assert.AreSame(toggle, restart.notifyTarget, "each trigger hooks itself to the kit's button on its object");
            Assert.AreEqual(ManagedEntryToggle.ButtonMethod, restart.notifyMethod);
            Assert.AreSame(starter, show.notifyTarget);
            UIKitPlayer.Run(1);

            Finger.Tap(restart.transform.position);
            Assert.AreEqual("Tide", channel.template.Text);
            var lengths = new System.Collections.Generic.List<float> { list.ContentLength };
            for (int i = 0; i < 4; ++i)
            {
                Finger.Tap(show.transform.position);
                lengths.Add(list.ContentLength);
            }
            Assert.AreEqual("Tide\nBell\nBell\nBell\nBell", channel.template.Text);
            Assert.AreEqual(new[] { 20f, 40f, 60f, 80f, 80f }, lengths.ToArray(),
                            "a line at a time, up to the panel's height");
            Assert.AreEqual(30, list.ScrollSpan, 1e-3f);

            Vector3 at = list.transform.position;
            new Finger().Down(at).MoveTo(at + new Vector3(0, 10, 0)).MoveTo(at + new Vector3(0, 20, 0)).Up();
            UIKitPlayer.Run(60);
            Assert.That(list.ScrollPosition, Is.InRange(0.1f, 1.01f),
                        "the drag scrolled the log (the rubber band eases back to its end)");

            // A restart empties the log to its one new line: the list is shorter than its window again.
            Finger.Tap(restart.transform.position);
            UIKitPlayer.Run(40);
            Assert.AreEqual("Tide", channel.template.Text);
            Assert.AreEqual(20, list.ContentLength, 1e-3f);
            Assert.IsFalse(float.IsNaN(list.ScrollPosition) || float.IsNaN(panel.transform.position.y),
                           "no NaN with nothing to scroll");
        }
    }
}
