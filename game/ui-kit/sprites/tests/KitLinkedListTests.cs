using System.Collections.Generic;
using NUnit.Framework;

namespace Morvask.SpriteKit.Tests
{
    [TestFixture]
    public class KitLinkedListTests
    {
        class Item : ILinkedItem<Item>
        {
            public readonly string name;
            public Item(string name) { this.name = name; }
            public Item PrevItem { get; set; }
            public Item NextItem { get; set; }
        }

        static string Order(KitLinkedList<Item> list)
        {
            var names = new List<string>();
            for (Item item = list.Head; item != null; item = item.NextItem)
                names.Add(item.name + (item.NextItem != null && item.NextItem.PrevItem != item ? "!" : ""));
            return string.Join(" ", names.ToArray());
        }

        static KitLinkedList<Item> ListOf(params Item[] items)
        {
            var list = new KitLinkedList<Item>();
            foreach (Item item in items)
                list.Add(item);
            return list;
        }

        [Test]
        public void ItemsGoToTheFrontAndLeaveFromAnywhere()
        {
            Item a = new Item("A"), b = new Item("B"), c = new Item("C");
            KitLinkedList<Item> list = ListOf(a, b, c);
            Assert.AreEqual("C B A", Order(list));
            list.Remove(b);
            Assert.AreEqual("C A", Order(list));
            Assert.AreSame(c, a.PrevItem);
            Assert.IsNull(b.PrevItem);
            Assert.IsNull(b.NextItem);
            Assert.AreEqual(2, list.Count);
            list.Remove(c);
            Assert.AreSame(a, list.Head);
            Assert.IsNull(a.PrevItem, "the new head has no previous item");
            list.Clear();
            Assert.IsTrue(list.Empty);
            Assert.AreEqual(0, list.Count);
            Assert.IsNull(a.NextItem);
        }

        // Removing an item of another list, or of none, would lower this list's count and cut the other.
        [Test]
        public void RemovingAStrangerChangesNeitherList()
        {
            Item a = new Item("A"), b = new Item("B"), x = new Item("X"), y = new Item("Y"), loose = new Item("L");
            KitLinkedList<Item> mine = ListOf(a, b), theirs = ListOf(x, y);
            foreach (Item stranger in new[] { x, y, loose, null })
                mine.Remove(stranger);
            Assert.AreEqual("B A", Order(mine));
            Assert.AreEqual(2, mine.Count);
            Assert.AreEqual("Y X", Order(theirs));
            Assert.IsTrue(mine.Contains(a) && mine.Contains(b));
            Assert.IsFalse(mine.Contains(x) || mine.Contains(loose));
        }

        [Test]
        public void ACursorStepsOverTheItemRemovedUnderIt()
        {
            var cases = new[] {
                new { removed = "C", standsOn = "C", then = "B" },
                new { removed = "B", standsOn = "B", then = "A" },
                new { removed = "A", standsOn = "A", then = (string)null },
                new { removed = "A", standsOn = "C", then = "C" },
            };
            foreach (var c in cases)
            {
                var items = new Dictionary<string, Item> { { "A", new Item("A") },
                                                           { "B", new Item("B") },
                                                           { "C", new Item("C") } };
                KitLinkedList<Item> list = ListOf(items["A"], items["B"], items["C"]);
                LinkedListCursor<Item> cursor = list.GetCursor();
                while (cursor.Current.name != c.standsOn)
                    cursor.Next();
                list.Remove(items[c.removed]);
                string what = "removing " + c.removed + " under a cursor on " + c.standsOn;
                if (c.then == null)
                    Assert.IsTrue(cursor.Done, what);
                else
                    Assert.AreEqual(c.then, cursor.Current.name, what);
                cursor.End();
            }
        }

        [Test]
        public void CursorsAndTheListsOwnWalkAreReused()
        {
            var list = new KitLinkedList<Item>();
            Assert.IsFalse(list.Rewind());
            Assert.IsFalse(list.MoveNext());
            LinkedListCursor<Item> cursor = list.GetCursor();
            Assert.IsTrue(cursor.Done);
            Assert.IsFalse(cursor.NextOrRelease());
            Assert.AreSame(cursor, list.GetCursor(), "a released cursor is handed out again");
            Assert.AreNotSame(cursor, list.GetCursor(), "one in use is not");

            Item a = new Item("A"), b = new Item("B");
            list.Add(a);
            list.Add(b);
            var walked = new List<string>();
            for (bool more = list.Rewind(); more; more = list.MoveNext())
            {
                walked.Add(list.Current.name);
                list.Remove(list.Current);
            }
            Assert.AreEqual(new[] { "B", "A" }, walked.ToArray(), "the walk looks ahead before the caller removes");
            Assert.IsTrue(list.Empty);
        }
    }
}
