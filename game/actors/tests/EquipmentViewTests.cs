using Morvask.Testing;
using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Tests.Actors
{
    // The visible equipment of a character.
    [TestFixture]
    public class EquipmentViewTests
    {
        readonly SceneMaker scene = new SceneMaker();
        PlayerCharacterController actor;
        EquipmentView view;

        [SetUp]
        public void MakeTheCharacter()
        {
            actor = scene.Figure<PlayerCharacterController>("Warrior", 1);
            actor.raceId = 1;
            actor.rightHand = scene.Make("Right hand").transform;
            actor.leftHand = scene.Make("Left hand").transform;
            view = (EquipmentView)actor.gameObject.AddComponent(typeof(EquipmentView));
            view.Actor = actor;
        }

        [TearDown]
        public void ClearTheScene() { scene.Clear(); }

        [Test]
        public void AWeaponGoesIntoTheHandAndReplacesTheOneHeld()
        {
            GameObject old = scene.Keep(GameObject.CreatePrimitive(PrimitiveType.Cube));
            actor.weaponBone1 = old.transform;
            GameObject blade = scene.Keep(GameObject.CreatePrimitive(PrimitiveType.Cube));
            blade.transform.position = new Vector3(5f, 5f, 5f);
            blade.transform.localScale = new Vector3(2f, 2f, 2f);
            GameObject tip = scene.Make("Trail");
            tip.transform.parent = blade.transform;
            var trail = (WeaponTrail)tip.AddComponent(typeof(WeaponTrail));
            view.AttachWeapon(blade.transform, true);
            Assert.AreSame(actor.rightHand, blade.transform.parent);
            Assert.AreEqual(Vector3.zero, blade.transform.localPosition);
            Assert.AreEqual(Vector3.one, blade.transform.localScale);
            Assert.AreSame(blade.transform, actor.weaponBone1);
            Assert.AreSame(trail, actor.weaponTrail1, "the hand's trail slot takes the weapon's trail");
            Assert.AreSame(blade.renderer.material, actor.weaponMaterial);
            scene.Run(1);
            Assert.IsTrue(old == null, "the weapon held before is gone");
        }

        [TestCase("Sword_b", "Sword")]
        [TestCase("Sword_B", "Sword_B")]
        [TestCase("Bow_", "Bow_")]
        [TestCase("x", "x")]
        public void AModelKeyLosesOnlyItsVariantSuffix(string key, string model)
        {
            Assert.AreEqual(model, EquipmentView.ModelName(key));
        }

        [Test]
        public void AMissingModelIsLoggedAndNothingChanges()
        {
            Transform before = actor.weaponBone1;
            using (var log = new LogCapture())
            {
                Assert.IsFalse(view.EquipWeapon("NoSuchBlade_a", 10));
                StringAssert.Contains("Weapons/R_Warrior/NoSuchBlade", log.Errors);
            }
            Assert.AreSame(before, actor.weaponBone1);
            Assert.AreEqual(7, view.GetCategorySetting(TolvarItemDef.ItemCategory.Helmet, 7),
                            "an absent setting gives the default");
        }
    }
}
