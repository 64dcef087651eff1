using System.Collections.Generic;
using System.Linq;
using Morvask.Testing;
using NUnit.Framework;
using qirn.Game;
using qirn.Shop;

namespace Morvask.Tests
{
    // The enchant and compose answers on a fresh game state: weapon 101010 is grade 1 of level 4,
    // accessory 951001 grade 2 of level 17, and three of material 900020 compose into one 900021.
    [TestFixture]
    public class ItemChangeAnswersTests : DataFolderFixture
    {
        SceneRecorder scene;

        [SetUp]
        public void MakeState()
        {
            GameState.GetUserKey();
            GameState.AddCharacter(1, TolvarRaceContext.eRaceID.R_Warrior, "Hero");
            GameState.SelectCharacter(1);
            GameState.SetCurrency(1000);
            GameState.SetSecondCurrency(1);
            GameState.SaveGame();
            scene = SceneRecorder.Install();
        }

        [TearDown]
        public void EndState() { SceneRecorder.Uninstall(); }

        static ItemInfo Held(uint type, uint count)
        {
            var item =
                new ItemInfo { ItemType = type, Count = count, Field7 = 1, Field9 = 30, Field11 = 40, Serial = 8 };
            GameState.GetCurrentCharacter().Items.Add(item);
            return item;
        }

        public sealed class EnchantCase
        {
            public string Name;
            public uint ItemType;
            public uint Step;
            public int Result;
            public bool Second;
            public uint Materials;
            // Balances, spend counter and material count after the answer; null: the material is gone.
            public uint First, SecondLeft, Spend;
            public uint? MaterialsLeft;
            // The item's enchant level, its two stat values and its serial after the answer.
            public ulong[] ItemAfter;
            // Whether the answer changed the game state.
            public bool Applied;

            public override string ToString() { return Name; }
        }

        static IEnumerable<EnchantCase> EnchantCases()
        {
            // Step 2 of grade 1 at level 4 costs 200 + 19 and takes 3 materials.
            yield return new EnchantCase { Name = "a weapon raised, paid in the first currency",
                                           ItemType = 101010,
                                           Step = 2,
                                           Result = 1,
                                           Materials = 5,
                                           First = 781,
                                           SecondLeft = 1,
                                           Spend = 219,
                                           MaterialsLeft = 2,
                                           ItemAfter = new ulong[] { 2, 70, 80, 9 },
                                           Applied = true };
            // Other equipment takes the first stat value in both fields.
            yield return new EnchantCase { Name = "an accessory raised, paid in the second currency",
                                           ItemType = 951001,
                                           Step = 1,
                                           Result = 1,
                                           Second = true,
                                           Materials = 9,
                                           First = 1000,
                                           SecondLeft = 0,
                                           Spend = 0,
                                           MaterialsLeft = 7,
                                           ItemAfter = new ulong[] { 1, 70, 70, 9 },
                                           Applied = true };
            // Step 1 of grade 2 costs 2 in the second currency against a balance of 1, and uses up both materials.
            yield return new EnchantCase { Name = "a charged failure keeps the item",
                                           ItemType = 951001,
                                           Step = 1,
                                           Result = 5,
                                           Second = true,
                                           Materials = 2,
                                           First = 1000,
                                           SecondLeft = 0,
                                           Spend = 0,
                                           MaterialsLeft = null,
                                           ItemAfter = new ulong[] { 1, 30, 40, 8 },
                                           Applied = true };
            yield return new EnchantCase { Name = "an error changes nothing",
                                           ItemType = 101010,
                                           Step = 2,
                                           Result = 2,
                                           Materials = 5,
                                           First = 1000,
                                           SecondLeft = 1,
                                           Spend = 0,
                                           MaterialsLeft = 5,
                                           ItemAfter = new ulong[] { 1, 30, 40, 8 } };
            yield return new EnchantCase { Name = "a step the item has not changes nothing",
                                           ItemType = 101010,
                                           Step = 5,
                                           Result = 1,
                                           Materials = 5,
                                           First = 1000,
                                           SecondLeft = 1,
                                           Spend = 0,
                                           MaterialsLeft = 5,
                                           ItemAfter = new ulong[] { 1, 30, 40, 8 } };
        }

        [TestCaseSource("EnchantCases")]
        public void AnEnchantAnswerChargesUsesMaterialsAndRaisesTheItem(EnchantCase c)
        {
            ItemInfo item = Held(c.ItemType, 1);
            ItemInfo material = Held(900020, c.Materials);
            var answer = new EnchantItemAns { ItemType = c.ItemType,
                                              EnchantLevel = c.Step,
                                              Result = (EnchantResult)c.Result,
                                              PaidWithSecondCurrency = c.Second,
                                              ItemStat1 = 70,
                                              ItemStat2 = 80,
                                              ItemSerial = 9 };
            bool applied;
            using (new LogCapture()) applied = ItemChangeAnswers.ApplyEnchant(null, answer, item, material);
            Assert.AreEqual(c.Applied, applied);
            Assert.AreEqual(new[] { c.First, c.SecondLeft, c.Spend },
                            new[] { GameState.GetCurrency(), GameState.GetSecondCurrency(),
                                    GameState.GetStatBlock().EnchantSpend });
            Assert.AreEqual(c.ItemAfter, new ulong[] { item.Field7, item.Field9, item.Field11, item.Serial });
            List<ItemInfo> items = GameState.GetCurrentCharacter().Items;
            Assert.AreEqual(c.MaterialsLeft, items.Contains(material) ? material.Count : (uint?)null);
            Assert.IsFalse(scene.Calls.Any(call => call.StartsWith("QueueNotice")), "the screen tells of the result");
            Assert.IsFalse(GameState.IsDirty(), "saved, or nothing changed");
        }

        [TestCase(1, false, 900, 1u, 100u, 1u,
                  TestName = "A composition paid in the first currency grows the result held")]
        [TestCase(3, true, 1000, 0u, 0u, 0u, TestName = "A charged failed composition makes nothing")]
        public void AComposeAnswerChargesUsesTheSourceAndAddsTheResult(int result, bool second, int first,
                                                                       uint secondLeft, uint spend, uint made)
        {
            ItemInfo source = Held(900020, 3);
            ItemInfo held = Held(900021, 4);
            Assert.IsTrue(
                ItemChangeAnswers.ApplyCompose(null,
                                               new ComposeItemAns { ItemType = 900020, Result = (ComposeResult)result,
                                                                    PaidWithSecondCurrency = second },
                                               source));
            Assert.AreEqual(new[] { (uint)first, secondLeft, spend },
                            new[] { GameState.GetCurrency(), GameState.GetSecondCurrency(),
                                    GameState.GetStatBlock().ComposeSpend });
            Assert.AreEqual(4 + made, held.Count);
            Assert.AreEqual(1, GameState.GetCurrentCharacter().Items.Count(i => i.ItemType == 900021),
                            "no second entry");
            CollectionAssert.DoesNotContain(GameState.GetCurrentCharacter().Items, source, "three of three used up");
            Assert.IsFalse(GameState.IsDirty(), "saved");
        }

        [Test]
        public void ACompositionWithoutTheResultHeldAddsItAsNew()
        {
            ItemInfo source = Held(900020, 7);
            ItemChangeAnswers.ApplyCompose(null,
                                           new ComposeItemAns { ItemType = 900020, Result = ComposeResult.Value1 },
                                           source);
            Assert.AreEqual(4u, source.Count);
            ItemInfo made = GameState.FindItem(900021);
            Assert.AreEqual(1u, made.Count);
            CollectionAssert.Contains(GameState.GetCurrentCharacter().NewItems, made.ItemNumber);
        }

        [TestCase(2)]
        [TestCase(4)]
        [TestCase(5)]
        public void AComposeErrorChangesNothing(int result)
        {
            ItemInfo source = Held(900020, 3);
            Assert.IsFalse(ItemChangeAnswers.ApplyCompose(
                null, new ComposeItemAns { ItemType = 900020, Result = (ComposeResult)result }, source));
            Assert.AreEqual(new[] { 1000u, 1u }, new[] { GameState.GetCurrency(), GameState.GetSecondCurrency() });
            Assert.AreEqual(3u, source.Count);
            Assert.IsNull(GameState.FindItem(900021));
            Assert.IsFalse(GameState.IsDirty());
        }
    }
}
