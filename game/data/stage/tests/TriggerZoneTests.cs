using NUnit.Framework;
using VarurIzorov;
using Morvask.Tests.Actors;

namespace Morvask.Tests.Stage
{
    // A trigger zone counts the character layer's entries down and acts on its target when the
    // count runs out, again later only with `repeat`; the step completes only where this device
    // computes combat.
    [TestFixture]
    public class TriggerZoneTests
    {
        SceneMaker scene;
        Collider character, other;

        [SetUp]
        public void MakeTheColliders()
        {
            scene = new SceneMaker();
            character = scene.Box("Character", Vector3.zero, Vector3.one, ActorController.CharacterLayer).collider;
            other = scene.Box("Other", Vector3.zero, Vector3.one, 13).collider;
        }

        [TearDown]
        public void ClearTheScene() { scene.Clear(); }

        TriggerZone Zone(TriggerZoneAction action, Object target)
        {
            var zone = scene.Add<TriggerZone>("Zone");
            zone.action = (int)action;
            zone.target = target;
            return zone;
        }

        // The entries, 1 for the character and 0 for another layer, and after which entry the
        // hidden target shows each time.
        [TestCase(3, false, new[] { 1, 1, 1, 1, 1 }, new[] { 3 })]
        [TestCase(3, true, new[] { 1, 1, 1, 1, 1 }, new[] { 3, 4, 5 })]
        [TestCase(2, false, new[] { 0, 0, 1, 0, 1 }, new[] { 5 })]
        [TestCase(1, true, new[] { 0, 1, 1 }, new[] { 2, 3 })]
        public void TheZoneActsWhenItsCountRunsOut(int count, bool repeat, int[] entries, int[] actsAfter)
        {
            GameObject banner = scene.Make("Banner");
            TriggerZone zone = Zone(TriggerZoneAction.Show, banner);
            zone.remaining = count;
            zone.repeat = repeat;
            var acted = new System.Collections.Generic.List<int>();
            for (int i = 0; i < entries.Length; i++)
            {
                banner.SetActiveRecursively(false);
                zone.OnTriggerEnter(entries[i] == 1 ? character : other);
                if (banner.active)
                    acted.Add(i + 1);
            }
            CollectionAssert.AreEqual(actsAfter, acted);
        }

        [Test]
        public void AResetZoneWaitsForOneEntryAgain()
        {
            TriggerZone zone = Zone(TriggerZoneAction.Fire, null);
            zone.remaining = 2;
            zone.OnTriggerEnter(character);
            zone.OnTriggerEnter(character);
            Assert.IsTrue(zone.fired);
            zone.OnTriggerEnter(character);
            zone.Reset();
            Assert.IsFalse(zone.fired || zone.triggered);
            Assert.AreEqual(1, zone.remaining);
            zone.OnTriggerEnter(character);
            Assert.IsTrue(zone.fired, "one entry fires the reset zone");
        }

        [Test]
        public void ItsStepWaitsForThePrerequisiteAndCompletesOnlyWhereCombatIsComputed()
        {
            var before = scene.Add<StageTrigger>("Before");
            TriggerZone zone = Zone(TriggerZoneAction.Fire, null);
            zone.prerequisite = before;
            zone.OnTriggerEnter(character);
            Assert.AreEqual(1, zone.remaining, "no entry counts before the prerequisite");
            before.Activate();
            var net = scene.Add<NetManager>("Net");
            net.LocalPlay = false;
            zone.OnTriggerEnter(character);
            Assert.IsFalse(zone.triggered || zone.fired, "the server completes it");
            net.LocalPlay = true;
            zone.Reset();
            zone.OnTriggerEnter(character);
            Assert.IsTrue(zone.triggered && zone.fired);
        }

        [Test]
        public void EachActionDoesItsRowToTheTarget()
        {
            // Show and hide take the whole object with its children.
            GameObject shown = scene.Make("Shown");
            GameObject child = scene.Make("Child");
            child.transform.parent = shown.transform;
            shown.SetActiveRecursively(false);
            Zone(TriggerZoneAction.Show, shown).OnTriggerEnter(character);
            Assert.IsTrue(shown.active && child.active);
            Zone(TriggerZoneAction.Hide, shown.transform).OnTriggerEnter(character);
            Assert.IsFalse(shown.active || child.active, "a component's object is hidden");

            var light = scene.Add<Light>("Lamp");
            light.enabled = false;
            Zone(TriggerZoneAction.Enable, light).OnTriggerEnter(character);
            Assert.IsTrue(light.enabled);

            var flag = scene.Add<Animation>("Flag");
            AnimationClip wave = TestStage.Clip("Wave", 1f, 0f);
            flag.AddClip(wave, wave.name);
            flag.clip = wave;
            Zone(TriggerZoneAction.Animate, flag.transform).OnTriggerEnter(character);
            Assert.IsTrue(flag.IsPlaying(wave.name), "the default clip plays");

            GameObject replaced = scene.Make("Replaced");
            replaced.transform.position = new Vector3(3f, 0f, 1f);
            GameObject prefab = scene.Make("Replacement");
            TriggerZone swap = Zone(TriggerZoneAction.Replace, replaced);
            swap.prefab = prefab;
            swap.OnTriggerEnter(character);
            scene.Run(1);
            Assert.IsTrue(replaced == null, "the target is destroyed");
            GameObject made = GameObject.Find("Replacement(Clone)");
            Assert.IsNotNull(made, "the prefab stands in its place");
            scene.Keep(made);
            Assert.AreEqual(new Vector3(3f, 0f, 1f), made.transform.position);

            TriggerZone self = Zone(TriggerZoneAction.Hide, null);
            self.OnTriggerEnter(character);
            Assert.IsFalse(self.gameObject.active, "without a target the zone acts on itself");
        }
    }
}
