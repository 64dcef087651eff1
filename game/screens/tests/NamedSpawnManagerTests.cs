using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text.RegularExpressions;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;
using Object = VarurIzorov.Object;

namespace Morvask.Screens.Tests
{
    // The scene's named text channels on a player stepped at 50 frames a second on the simulated
    // clock, their texts in the sprite kit's block test font.
    [TestFixture]
    public class NamedSpawnManagerTests
    {
        const float kFrame = 0.02f;
        readonly List<Object> m_Made = new List<Object>();

        [TestFixtureSetUp]
        public void StartThePlayer()
        {
            string application = Path.Combine(Path.GetDirectoryName(typeof(NamedSpawnManagerTests).Assembly.Location),
                                              "../../game/ui-kit/sprites/tests/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            PlayerProbe.RunFrames(1, kFrame);
        }

        [TestFixtureTearDown]
        public void ShutThePlayerDown() { Assert.IsTrue(PlayerProbe.Shutdown()); }

        [TearDown]
        public void ClearTheScene()
        {
            foreach (Object thing in m_Made)
                if (thing != null)
                    Object.Destroy(thing);
            m_Made.Clear();
            PlayerProbe.RunFrames(1, kFrame);
            PlayerProbe.TakeLog();
        }

        SpriteText Template(string name)
        {
            var gameObject = new GameObject(name);
            m_Made.Add(gameObject);
            gameObject.active = false;
            var text = (SpriteText)gameObject.AddComponent(typeof(SpriteText));
            text.fontAsset = (TextAsset)Resources.Load("fonts/block", typeof(TextAsset));
            text.fontLanguageMode = SpriteText.FontLanguageMode.None;
            text.removeUnsupportedCharacters = false;
            gameObject.active = true;
            return text;
        }

        TextChannel Channel(string name, TextOrder order = TextOrder.Append)
        {
            return new TextChannel { name = name, template = Template(name), order = order, holdTime = 3,
                                     fadeTime = 1 };
        }

        // The manager wakes with its channels set.
        NamedSpawnManager Manager(params TextChannel[] channels)
        {
            var gameObject = new GameObject("Channels");
            m_Made.Add(gameObject);
            gameObject.active = false;
            var manager = (NamedSpawnManager)gameObject.AddComponent(typeof(NamedSpawnManager));
            manager.entries = channels;
            gameObject.active = true;
            return manager;
        }

        static string Shadowed(float alpha, string text)
        {
            return SpriteText.ColorTag(new Color(0, 0, 0, alpha)) + text;
        }

        [Test]
        public void LinesAreJoinedInTheirOrderAndTheShadowCarriesTheirColours()
        {
            TextChannel append = Channel("Log"), prepend = Channel("News", TextOrder.Prepend);
            NamedSpawnManager manager = Manager(append, prepend);
            foreach (string line in new[] { "A", "B", "AB" })
            {
                manager.Spawn("Log", line);
                manager.Spawn("News", line);
            }
            Assert.AreEqual("A\nB\nAB", append.template.Text, "appended, no separator at the end");
            Assert.AreEqual("AB\nB\nA", prepend.template.Text, "the newest first, the last separator trimmed");
            Assert.AreEqual(Shadowed(1, "A") + "\n" + Shadowed(1, "B") + "\n" + Shadowed(1, "AB"), append.shadow.Text);
            Assert.AreEqual(Shadowed(1, "AB") + "\n" + Shadowed(1, "B") + "\n" + Shadowed(1, "A") + "\n",
                            prepend.shadow.Text, "the shadow keeps its separators");
            Assert.AreEqual("Log shadow", append.shadow.gameObject.name);
            Assert.AreEqual(append.template.transform.position + append.shadowOffset, append.shadow.transform.position);
            Assert.AreEqual(Color.black, append.shadow.Color);
            m_Made.Add(append.shadow.gameObject);
            m_Made.Add(prepend.shadow.gameObject);

            manager.Despawn("Log");
            Assert.AreEqual("", append.template.Text, "a despawn empties the channel at once");
            Assert.AreEqual("AB\nB\nA", prepend.template.Text, "and no other");
            manager.Spawn("Nowhere", "V");
            Assert.AreEqual("AB\nB\nA", prepend.template.Text, "a name no channel has posts to the channel found last");
            Assert.AreEqual("V", append.template.Text);
        }

        static float ShadowAlpha(string shadow)
        {
            string[] parts = shadow.Substring(0, shadow.IndexOf(')')).Split(',');
            return float.Parse(parts[3], CultureInfo.InvariantCulture);
        }

        [Test]
        public void ALineHoldsThenFadesInItsShadowAndGoes()
        {
            TextChannel channel = Channel("Log");
            NamedSpawnManager manager = Manager(channel);
            m_Made.Add(channel.shadow.gameObject);
            manager.Spawn("Log", "AB");
            var alphas = new List<float>();
            float removedAt = -1;
            for (int frame = 1; frame <= 250 && removedAt < 0; ++frame)
            {
                PlayerProbe.RunFrames(1, kFrame);
                if (channel.template.Text == "")
                    removedAt = frame * kFrame;
                else
                {
                    Assert.AreEqual("AB", channel.template.Text, "the main text shows the line unchanged");
                    alphas.Add(ShadowAlpha(channel.shadow.Text));
                }
            }
            Assert.AreEqual(4.0f, removedAt, 0.1f, "held 3 s, faded over 1 s");
            Assert.AreEqual(1f, alphas[(int)(2.9f / kFrame)], 1e-3f, "opaque while held");
            Assert.AreEqual(0.5f, alphas[(int)(3.5f / kFrame)], 0.05f, "half way through the fade");
            for (int i = 1; i < alphas.Count; ++i)
                Assert.That(alphas[i], Is.LessThanOrEqualTo(alphas[i - 1]), "the fade never brightens");
        }

        [Test]
        public void AWrongChannelStopsTheSetUpOfItselfAndOfEveryLaterOne()
        {
            TextChannel first = Channel("Log"), wrong = Channel("Pool"), later = Channel("Late");
            wrong.pooled = true;
            wrong.poolSize = 2;
            PlayerProbe.TakeLog();
            NamedSpawnManager manager = Manager(first, wrong, later);
            m_Made.Add(first.shadow.gameObject);
            string[] log = PlayerProbe.TakeLog();
            Assert.IsTrue(System.Array.Exists(log, e => e.Contains("'Pool'") && e.Contains("shadow")),
                          string.Join("; ", log));
            Assert.IsNull(wrong.pooledTexts);
            Assert.IsNull(later.lines, "the channel after it is not set up");
            manager.Spawn("Late", "A");
            manager.Spawn("Log", "B");
            Assert.AreEqual("B", first.template.Text, "the channel before it works");
        }

        // The panel is a row of a scroll list: the list lays itself out again as the panel grows.
        [Test]
        public void AScrolledChannelLaysOutTheListItsPanelSitsIn()
        {
            TextChannel channel = Channel("Chat");
            channel.scrolled = true;
            channel.hasShadow = false;
            channel.linesPerPage = 4;
            UIScrollingList list = UIScrollingList.Create("Chat list", Vector3.zero);
            m_Made.Add(list.gameObject);
            list.axis = (int)ListAxis.Vertical;
            list.viewSize = new Vector2(100, 50);
            GameObject holder = new GameObject("Chat panel");
            holder.active = false;
            var panel = (UIListEntry)holder.AddComponent(typeof(UIListEntry));
            panel.width = 100;
            panel.height = 80;
            holder.active = true;
            list.Append(panel);
            channel.template.transform.parent = holder.transform;
            NamedSpawnManager manager = Manager(channel);
            Assert.AreEqual(20, list.ContentLength, 1e-3f, "the list measured the one-line panel");
            manager.Spawn("Chat", "A");
            manager.Spawn("Chat", "B");
            Assert.AreEqual(40, list.ContentLength, 1e-3f, "and again after each line");
            Assert.AreEqual(40 - 50, list.ScrollSpan, 1e-3f);
            manager.Despawn("Chat");
            Assert.AreEqual(0, list.ContentLength, 1e-3f);
        }

        [Test]
        public void AScrolledChannelsPanelGrowsALineAtATimeUpToItsHeight()
        {
            TextChannel channel = Channel("Chat");
            channel.scrolled = true;
            channel.hasShadow = false;
            GameObject holder = new GameObject("Chat panel");
            m_Made.Add(holder);
            holder.active = false;
            var panel = (StateSprite)holder.AddComponent(typeof(StateSprite));
            panel.width = 100;
            panel.height = 400;
            holder.active = true;
            channel.template.transform.parent = holder.transform;
            NamedSpawnManager manager = Manager(channel);
            Assert.AreEqual(20, panel.height, 1e-4f, "one line of twenty a page at start");
            var heights = new List<float>();
            for (int i = 0; i < 22; ++i)
            {
                manager.Spawn("Chat", "A");
                heights.Add(panel.height);
            }
            Assert.AreEqual(new[] { 20f, 40f, 60f }, heights.GetRange(0, 3).ToArray());
            Assert.AreEqual(400f, heights[19], 1e-3f);
            Assert.AreEqual(400f, heights[21], 1e-3f, "no higher than at start");
            Assert.AreEqual(100, panel.width);
            manager.Despawn("Chat");
            Assert.AreEqual(0, panel.height, "a despawn collapses the panel");

            TextChannel unpanelled = Channel("Bare"), later = Channel("Late");
            unpanelled.scrolled = true;
            PlayerProbe.TakeLog();
            Manager(unpanelled, later);
            Assert.IsTrue(System.Array.Exists(PlayerProbe.TakeLog(), e => e.Contains("'Bare'") && e.Contains("panel")));
            Assert.IsNull(later.lines, "the channels after it are not set up");
            if (unpanelled.shadow != null)
                m_Made.Add(unpanelled.shadow.gameObject);
        }

        [Test]
        public void APoolPlacesItsCopiesUntilNoneIsFreeAndHidesThemAfterTheirTime()
        {
            TextChannel channel = Channel("Marks");
            channel.pooled = true;
            channel.hasShadow = false;
            channel.poolSize = 2;
            channel.holdTime = 0.5f;
            channel.fadeTime = 0.2f;
            NamedSpawnManager manager = Manager(channel);
            m_Made.Add(GameObject.Find("Pool Marks"));
            Assert.AreEqual(2, channel.pooledTexts.Count);
            Assert.IsFalse(channel.pooledTexts[0].gameObject.active, "made hidden");
            manager.SpawnAt("Marks", "A", new Vector3(1, 2, 3));
            manager.SpawnAt("Marks", "B", new Vector3(4, 5, 6), new Color(1, 0, 0, 1));
            PlayerProbe.TakeLog();
            manager.SpawnAt("Marks", "V", Vector3.zero);
            Assert.AreEqual(1, PlayerProbe.TakeLog().Length, "an exhausted pool drops the post with a message");
            Assert.AreEqual(new Vector3(1, 2, 3), channel.pooledTexts[0].transform.position);
            Assert.AreEqual("A", channel.pooledTexts[0].text.Text);
            Assert.AreEqual(SpriteText.ColorTag(new Color(1, 0, 0, 1)) + "B", channel.pooledTexts[1].text.Text);
            PlayerProbe.RunFrames(30, kFrame);
            StringAssert.EndsWith(")B", channel.pooledTexts[1].text.Text, "the fading colour before the text alone");
            Assert.AreEqual(1, Regex.Matches(channel.pooledTexts[1].text.Text, "RGBA").Count);
            PlayerProbe.RunFrames(10, kFrame);
            Assert.IsFalse(channel.pooledTexts[0].gameObject.active, "hidden after 0.7 s");
            Assert.IsFalse(channel.pooledTexts[1].gameObject.active);
        }

        // A scene may serialise no channels at all (none, or an empty list): posts then go nowhere, with
        // nothing thrown on waking or on posting.
        [Test]
        public void AManagerWithoutChannelsDropsEveryPost()
        {
            foreach (TextChannel[] none in new[] { null, new TextChannel[0] })
            {
                PlayerProbe.TakeLog();
                NamedSpawnManager manager = Manager(none);
                manager.Spawn("Log", "A");
                manager.Spawn("Log", "B", new Color(1, 0, 0, 1));
                manager.SpawnAt("Log", "C", Vector3.zero);
                manager.SpawnAt("Log", "D", Vector3.zero, new Color(1, 0, 0, 1));
                manager.Despawn("Log");
                PlayerProbe.RunFrames(1, kFrame);
                string[] log = PlayerProbe.TakeLog();
                Assert.IsFalse(System.Array.Exists(log, e => e.Contains("Exception")), string.Join("; ", log));
            }
        }

        [Test]
        public void WithoutAManagerTheInstanceIsNoneAndAnErrorIsLogged()
        {
            PlayerProbe.TakeLog();
            Assert.IsNull(NamedSpawnManager.Instance);
            Assert.IsTrue(System.Array.Exists(PlayerProbe.TakeLog(), e => e.StartsWith((int)LogType.Error + "|")));
            NamedSpawnManager manager = Manager(Channel("Log"));
            m_Made.Add(manager.entries[0].shadow.gameObject);
            Assert.AreSame(manager, NamedSpawnManager.Instance);
            Assert.AreSame(manager, NamedEntries.Find(), "first-pass code finds it through its entries");
        }
    }
}
