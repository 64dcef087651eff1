using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Threading;
using NUnit.Framework;

namespace Morvask.RestKit.Tests
{
    [TestFixture]
    public class JsonMappingTests
    {
        public enum Rank
        {
            Low,
            High
        }

        class Item
        {
            [RkJsonField("id")]
            public int id;
            [RkJsonField("label")]
            public string label;
        }

        class Owner
        {
            [RkJsonField("name")]
            public string name;
            [RkJsonField("count")]
            int count;
            [RkJsonField("ratio")]
            public double ratio;
            [RkJsonField("active")]
            public bool active;
            [RkJsonField("score")]
            public float? score;
            [RkJsonField("best", typeof(Item))]
            public Item best;
            [RkJsonField("items", typeof(Item), true)]
            public List<Item> items;
            public string unmarked = "kept";

            public int Count
            {
                get {
                    return count;
                }
            }
        }

        const string kOwner = "{\"name\":\"Ana\",\"count\":3,\"ratio\":0.75,\"active\":true,\"score\":2.5," +
                              "\"best\":{\"id\":7,\"label\":\"seven\"}," +
                              "\"items\":[{\"id\":1,\"label\":\"one\"},{\"id\":2,\"label\":null}]," +
                              "\"unmarked\":\"ignored\",\"extra\":1}";

        static Owner Decode(string json)
        {
            return (Owner)RkJson.MapFromDictionary(typeof(Owner), RkJson.JsonToDictionary(json));
        }

        [Test]
        public void FillsMarkedFieldsWithNestedObjectsAndLists()
        {
            Owner owner = Decode(kOwner);
            Assert.AreEqual("Ana", owner.name);
            Assert.AreEqual(3, owner.Count);
            Assert.AreEqual(0.75, owner.ratio);
            Assert.IsTrue(owner.active);
            Assert.AreEqual(2.5f, owner.score);
            Assert.AreEqual(7, owner.best.id);
            Assert.AreEqual("seven", owner.best.label);
            Assert.AreEqual(2, owner.items.Count);
            Assert.AreEqual(2, owner.items[1].id);
            Assert.IsNull(owner.items[1].label);
            Assert.AreEqual("kept", owner.unmarked);
        }

        [Test]
        public void RoundTripsThroughDictionariesAndText()
        {
            Owner owner = Decode(kOwner);
            Dictionary<string, object> mapped = RkJson.MapToDictionary(owner);
            Assert.IsInstanceOf<Dictionary<string, object>>(mapped["best"]);
            Assert.IsInstanceOf<List<object>>(mapped["items"]);
            Owner again = Decode(RkJson.encode(mapped));
            Assert.AreEqual(RkJson.encode(mapped), RkJson.encode(RkJson.MapToDictionary(again)));
            Assert.AreEqual("one", again.items[0].label);

            Hashtable table = RkJson.MapToHashtable(owner);
            Assert.IsInstanceOf<Hashtable>(table["best"]);
            Assert.IsInstanceOf<ArrayList>(table["items"]);
            Assert.IsInstanceOf<Hashtable>(((ArrayList)table["items"])[0]);
            Assert.AreEqual(7, ((Hashtable)table["best"])["id"]);
        }

        [Test]
        public void EmptyNestedFieldsMapToNull()
        {
            Dictionary<string, object> mapped = RkJson.MapToDictionary(new Owner());
            Assert.IsNull(mapped["best"]);
            Assert.IsNull(mapped["items"]);
            Assert.IsFalse(mapped.ContainsKey("unmarked"));
        }

        [Test]
        public void ConvertsInTheInvariantCulture()
        {
            CultureInfo before = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            try
            {
                Owner owner = Decode("{\"ratio\":\"1.5\",\"count\":\"12\",\"name\":2.5}");
                Assert.AreEqual(1.5, owner.ratio);
                Assert.AreEqual(12, owner.Count);
                Assert.AreEqual("2.5", owner.name);
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = before;
            }
        }

        [TestCase("{\"count\":\"many\",\"name\":\"still\"}", "\"count\"")]
        [TestCase("{\"count\":1e12,\"name\":\"still\"}", "\"count\"")]
        [TestCase("{\"active\":null,\"name\":\"still\"}", "\"active\"")]
        [TestCase("{\"ratio\":{},\"name\":\"still\"}", "\"ratio\"")]
        [TestCase("{\"name\":\"still\",\"best\":[{\"id\":1}]}", "\"best\"")]
        [TestCase("{\"name\":\"still\",\"items\":[1,2]}", "\"items\"")]
        [TestCase("{\"name\":\"still\",\"best\":{\"id\":\"x\"}}", "\"id\"")]
        public void AValueThatDoesNotFitIsThatKeysLoggedError(string json, string key)
        {
            RestKitPlayer.ForgetTheLog();
            Owner owner = Decode(json);
            Assert.AreEqual("still", owner.name, "the other keys are mapped");
            string[] errors = RestKitPlayer.Logged("RkJson: the key " + key);
            Assert.AreEqual(1, errors.Length, string.Join("\n", RestKitPlayer.Logged("")));
            StringAssert.StartsWith("0|", errors[0]);
        }

        [Test]
        public void AListOfOtherThanGenericDictionariesRaises()
        {
            Assert.Throws<InvalidCastException>(
                () => RkJson.MapToObjectList(typeof(Item), new ArrayList { new Hashtable() }));
            IList items = RkJson.MapToObjectList(typeof(Item), RkJson.JsonToList("[{\"id\":4}]"));
            Assert.IsInstanceOf<List<Item>>(items);
            Assert.AreEqual(4, ((List<Item>)items)[0].id);
        }

        [Test]
        public void TheDumpListsNestedValuesInOneEntry()
        {
            RestKitPlayer.ForgetTheLog();
            var loop = new List<object> { "leaf" };
            loop.Add(new Dictionary<string, object> { { "back", loop }, { "n", 1.5 } });
            RkJson.logObject(loop);
            string[] entries = RestKitPlayer.Logged("list of 2");
            Assert.AreEqual(1, entries.Length);
            StringAssert.Contains("\n  [0] leaf\n  [1] dictionary of 2\n    back: (itself, above)\n    n: 1.5\n",
                                  entries[0]);
        }
    }
}
