using System.Linq;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.ScriptData
{
    // The fields the packer stored from the scene description, as the scripts see them once awake;
    // and the same fields carried through a copy (written, read and remapped in memory).
    [TestFixture]
    public class ScriptFieldTests
    {
        static Carrier Hero() { return GameObject.Find("Hero").GetComponent<Carrier>(); }

        // Every stored value of the hero, whether it came from the file or from a copy of it.
        static void ExpectHeroValues(Carrier hero, string origin)
        {
            var cases = new[] {
                new { name = "baseValue", actual = (object)hero.baseValue, expected = (object)(-3) },
                new { name = "flag", actual = (object)hero.flag, expected = (object) true },
                new { name = "small", actual = (object)hero.small, expected = (object)(byte)200 },
                new { name = "count", actual = (object)hero.count, expected = (object)42 },
                new { name = "ratio", actual = (object)hero.ratio, expected = (object)0.25f },
                new { name = "precise", actual = (object)hero.precise, expected = (object)1.0000000001 },
                new { name = "title", actual = (object)hero.title, expected = (object) "Grüße, 勇者" },
                new { name = "missingTitle", actual = (object)hero.missingTitle, expected = (object) "" },
                new { name = "offset", actual = (object)hero.offset, expected = (object) new Vector2(1, 2) },
                new { name = "position", actual = (object)hero.position, expected = (object) new Vector3(1.5f, -2, 3) },
                new { name = "weights4", actual = (object)hero.weights4, expected = (object) new Vector4(1, 2, 3, 4) },
                new { name = "rotation", actual = (object)hero.rotation,
                      expected = (object) new Quaternion(0, 0, 0.6f, 0.8f) },
                new { name = "area", actual = (object)hero.area, expected = (object) new Rect(1, 2, 30, 40) },
                new { name = "matrix.m01", actual = (object)hero.matrix.m01, expected = (object)2f },
                new { name = "matrix.m10", actual = (object)hero.matrix.m10, expected = (object)5f },
                new { name = "matrix.m33", actual = (object)hero.matrix.m33, expected = (object)16f },
                new { name = "box", actual = (object)hero.box,
                      expected = (object) new Bounds(new Vector3(1, 2, 3), new Vector3(8, 10, 12)) },
                new { name = "tint", actual = (object)hero.tint, expected = (object) new Color(0.5f, 0.25f, 1, 0.75f) },
                new { name = "tint32", actual = (object)hero.tint32, expected = (object) new Color32(1, 2, 255, 255) },
                new { name = "mask", actual = (object)(int)hero.mask, expected = (object)(-1) },
                new { name = "mood", actual = (object)hero.mood, expected = (object)Mood.Sleepy },
                new { name = "rank", actual = (object)hero.rank, expected = (object)Rank.High },
                new { name = "hidden", actual = (object)hero.Hidden, expected = (object)11 },
                new { name = "unmarked", actual = (object)hero.Unmarked, expected = (object)5 },
                new { name = "notSerialized", actual = (object)hero.notSerialized, expected = (object)6 },
                new { name = "frozen", actual = (object)hero.frozen, expected = (object)7 },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.expected, c.actual, origin + ": " + c.name);

            CollectionAssert.AreEqual(new[] { 3, 1, 4, 1, 5 }, hero.numbers, origin + ": an int array");
            CollectionAssert.AreEqual(new[] { true, false, true }, hero.switches, origin + ": a bool array");
            CollectionAssert.AreEqual(new[] { new Vector3(1, 2, 3), new Vector3(-1, -2, -3) }, hero.points,
                                      origin + ": a Vector3 array");
            CollectionAssert.AreEqual(new[] { Mood.Angry, Mood.Sleepy }, hero.moods, origin + ": an enum array");
            CollectionAssert.AreEqual(new[] { "Ada", "", "Zed" }, hero.names, origin + ": a string list");
            Assert.IsNotNull(hero.missingList, origin + ": a list left out is empty, not null");
            Assert.AreEqual(0, hero.missingList.Count, origin);

            Assert.AreEqual(17, hero.stats.strength, origin + ": a nested object");
            Assert.AreEqual(2.5f, hero.stats.speed, origin);
            Assert.AreEqual("captain", hero.stats.title, origin);
            CollectionAssert.AreEqual(new[] { 9, 8 }, hero.stats.history, origin + ": a list inside a nested object");
            Assert.AreEqual(new[] { 2, 3 }, hero.squad.Select(s => s.strength).ToArray(), origin + ": a nested array");
            Assert.AreEqual(new[] { "a", "b" }, hero.squad.Select(s => s.title).ToArray(), origin);
            Assert.AreEqual(1, hero.roster.Count, origin + ": a nested list");
            Assert.AreEqual(4, hero.roster[0].strength, origin);
            Assert.AreEqual(0f, hero.roster[0].speed, origin);
            CollectionAssert.AreEqual(new[] { 1 }, hero.roster[0].history, origin);
            Assert.IsNull(hero.loose, origin + ": a class not marked serializable is never made");

            var keys = new[] { new Keyframe(0, 1, 0, -2), new Keyframe(0.5f, 0, -2, 2), new Keyframe(2, 3, 2, 0) };
            Assert.AreEqual(keys.Length, hero.falloff.length, origin + ": a curve");
            for (int i = 0; i < keys.Length; ++i)
                Assert.AreEqual(keys[i], hero.falloff[i], origin + ": curve key " + i);
            Assert.AreEqual(WrapMode.ClampForever, hero.falloff.preWrapMode, origin);
            Assert.AreEqual(WrapMode.Loop, hero.falloff.postWrapMode, origin);
            Assert.AreEqual(hero.falloff.Evaluate(0.75f), hero.falloff.Evaluate(2.75f), 1e-5f, origin + ": looping");
            Assert.IsNotNull(hero.missingCurve, origin + ": a curve left out is empty, not null");
            Assert.AreEqual(0, hero.missingCurve.length, origin);
        }

        [Test]
        public void AwakeScriptsHoldTheStoredValues()
        {
            Carrier hero = Hero();
            ExpectHeroValues(hero, "loaded");
            Assert.AreEqual(1, hero.awakeCount, "Awake ran once");
            Assert.AreEqual(42, hero.countSeenInAwake, "the fields are there before Awake");
        }

        // The settler's description gives only two booleans and a nested title: every field it leaves
        // out holds the value the class starts it with.
        [Test]
        public void FieldsLeftOutKeepTheInitialValuesOfTheirClass()
        {
            Settler settler = GameObject.Find("Settler").GetComponent<Settler>();
            var cases = new[] {
                new { name = "lives", actual = (object)settler.lives, expected = (object)3 },
                new { name = "brave", actual = (object)settler.brave, expected = (object) true },
                new { name = "loud, given false", actual = (object)settler.loud, expected = (object) false },
                new { name = "shy, given true", actual = (object)settler.shy, expected = (object) true },
                new { name = "motto", actual = (object)settler.motto, expected = (object) "onward" },
                new { name = "mood", actual = (object)settler.mood, expected = (object)Mood.Angry },
                new { name = "home", actual = (object)settler.home, expected = (object) new Vector3(1, 2, 3) },
                new { name = "stats.strength", actual = (object)settler.stats.strength, expected = (object)1 },
                new { name = "stats.speed", actual = (object)settler.stats.speed, expected = (object)2f },
                new { name = "stats.title, given", actual = (object)settler.stats.title, expected = (object) "scout" },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.expected, c.actual, c.name);
            CollectionAssert.AreEqual(new[] { 0.5f, 2f }, settler.weights, "an array");
        }

        // Stored values that equal, nearly equal or outgrow what the class starts a field with.
        [Test]
        public void GivenFieldsReplaceTheInitialValuesOfTheirClass()
        {
            Settler settler = GameObject.Find("Settler").GetComponent<Settler>();
            var texts = new[] {
                new { name = "the same text", actual = settler.sameText, expected = "onward" },
                new { name = "a text one letter apart", actual = settler.nearText, expected = "onwarD" },
                new { name = "an empty text", actual = settler.emptiedText, expected = "" },
                new { name = "a text beyond ASCII", actual = settler.widenedText, expected = "onwärd" },
            };
            foreach (var c in texts)
                Assert.AreEqual(c.expected, c.actual, c.name);
            CollectionAssert.AreEqual(new[] { 4, 5 }, settler.shrunk,
                                      "a list given fewer elements than it started with");
            CollectionAssert.AreEqual(new[] { 7, 8, 9 }, settler.grown, "a list given more");
            CollectionAssert.AreEqual(new[] { true, false, true }, settler.toggles, "a bool list, any byte but 0 true");
            settler.shrunk.Add(6);
            CollectionAssert.AreEqual(new[] { 4, 5, 6 }, settler.shrunk, "the list grows from its stored count");
            CollectionAssert.AreEqual(new[] { 7, 8, 9 }, settler.sharedArray, "an array the class shares");
            CollectionAssert.AreEqual(new[] { 1, 2, 3 }, Settler.Shared, "the shared array is never written over");
        }

        [Test]
        public void ReferencesPointAtTheStoredObjects()
        {
            Carrier hero = Hero();
            GameObject sidekick = GameObject.Find("Sidekick");
            Assert.AreSame(sidekick.GetComponent<Carrier>(), hero.partner, "a script component");
            Assert.AreSame(hero, hero.partner.partner, "and back");
            Assert.AreSame(sidekick, hero.target, "a game object");
            Assert.AreSame(sidekick.transform, hero.anchor, "a transform");
            Assert.IsNull(hero.self, "a reference left out is null");
            CollectionAssert.AreEqual(new[] { hero.transform, null, sidekick.transform }, hero.anchors,
                                      "a list of references, a null among them");
            Assert.AreEqual(7, hero.partner.count);
        }

        [Test]
        public void AReferenceToAnObjectOfAnotherClassStaysEmpty()
        {
            Assert.IsNull(Hero().wrongKind, "a game object stored for a transform field");
            Assert.IsTrue(ScriptDataPlayer.Logged(
                ScriptDataPlayer.StartLog,
                "A reference to an object of class GameObject is stored for a field of class Transform"));
        }

        [Test]
        public void PrivateFieldsOfAClassThatSerializesThemAreStored()
        {
            var secretive = GameObject.Find("Hero").GetComponent<Secretive>();
            Assert.AreEqual(21, secretive.Secret);
            Assert.AreEqual(1.5f, secretive.Guarded);
            Assert.AreEqual("kept", secretive.Inner);
        }

        [Test]
        public void ACopyCarriesTheFieldsAndPointsInsideItselfAtTheCopies()
        {
            Carrier hero = Hero();
            var copy = (GameObject)Object.Instantiate(hero.gameObject);
            Carrier copied = copy.GetComponent<Carrier>();
            ExpectHeroValues(copied, "copied");
            Assert.AreNotSame(hero.stats, copied.stats, "nested objects are copies");
            Assert.AreNotSame(hero.numbers, copied.numbers, "arrays are copies");
            Assert.AreNotSame(hero.falloff, copied.falloff, "curves are copies");
            copied.falloff.RemoveKey(0);
            Assert.AreEqual(3, hero.falloff.length, "a copy's curve has keys of its own");
            Transform copiedSidekick = copy.transform.Find("Sidekick");
            Assert.IsNotNull(copiedSidekick);
            Assert.AreSame(copiedSidekick.GetComponent<Carrier>(), copied.partner, "the partner inside the copy");
            Assert.AreSame(copied, copied.partner.partner, "and back");
            Assert.AreSame(copiedSidekick.gameObject, copied.target);
            CollectionAssert.AreEqual(new[] { copy.transform, null, copiedSidekick }, copied.anchors);
            Object.DestroyImmediate(copy);
        }

        [Test]
        public void ACopyOfChangedValuesKeepsTheChanges()
        {
            Carrier hero = Hero();
            var original = new { count = hero.count, names = hero.names, numbers = hero.numbers };
            hero.count = -9;
            hero.names = null;
            hero.numbers = new int[0];
            hero.stats.title = null;
            var copy = (GameObject)Object.Instantiate(hero.gameObject);
            Carrier copied = copy.GetComponent<Carrier>();
            Assert.AreEqual(-9, copied.count);
            Assert.IsNotNull(copied.names, "a null list copies as an empty one");
            Assert.AreEqual(0, copied.names.Count);
            Assert.AreEqual(0, copied.numbers.Length);
            Assert.AreEqual("", copied.stats.title, "a null string copies as the empty string");
            Object.DestroyImmediate(copy);
            hero.count = original.count;
            hero.names = original.names;
            hero.numbers = original.numbers;
            hero.stats.title = "captain";
        }
    }
}
