using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Tests.Actors
{
    // Projectiles delivering their hits in their owner's name.
    [TestFixture]
    public class ProjectileTests
    {
        readonly SceneMaker scene = new SceneMaker();
        readonly RecordingHud hud = new RecordingHud();
        ActorController owner;

        [SetUp]
        public void MakeTheOwner()
        {
            scene.Box("Ground", new Vector3(0f, -0.5f, 0f), new Vector3(40f, 1f, 40f), 10);
            owner = scene.Figure<ActorController>("Caster", 1);
            owner.faction = 9;
            owner.gameObject.active = true;
        }

        [TearDown]
        public void ClearTheScene()
        {
            scene.Clear();
        }

        ActorController Victim(Vector3 at)
        {
            GameObject body = scene.Box("Victim", at + Vector3.up, new Vector3(0.8f, 2f, 0.8f), 13);
            var victim = (ActorController)body.AddComponent(typeof(ActorController));
            victim.faction = 1;
            victim.maxHp = victim.hp = 100f;
            victim.hud = hud;
            return victim;
        }

        [Test]
        public void AFanOfTenRingsMakesThirtyOneBoltsOverThreeSeconds()
        {
            GameObject bolt = scene.Make("Bolt");
            bolt.active = false;
            bolt.AddComponent(typeof(ProjectileBase));
            GameObject fan = scene.Make("Fan");
            fan.active = false;
            var spread = (BoltFan)fan.AddComponent(typeof(BoltFan));
            spread.projectilePrefab = bolt.transform;
            spread.Init(50, owner.transform, null, 2, null, null, false);
            fan.active = true;
            scene.Run(1);
            Assert.AreEqual(1 + 3, Object.FindObjectsOfType(typeof(ProjectileBase)).Length - 1, "the first bolt and the first ring");
            scene.Run(3.05f);
            Assert.IsTrue(fan == null, "the fan goes after its last ring");
            int made = 0;
            foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(ProjectileBase)))
                if (((ProjectileBase)found).attackIndex == 2 && ((ProjectileBase)found).gameObject != bolt)
                    made++;
            Assert.AreEqual(31, made);
        }

        [Test]
        public void ADelayedStrikeLandsBesideItsTargetAndHitsOnce()
        {
            ActorController first = Victim(new Vector3(0f, 0f, 7.2f));
            ActorController second = Victim(new Vector3(0.5f, 0f, 7.2f));
            Transform mark = scene.Make("Target").transform;
            GameObject strikeObject = scene.Make("Strike");
            var strike = (DelayedStrike)strikeObject.AddComponent(typeof(DelayedStrike));
            strike.placementSector = 8;
            strike.radius = 1.6f;
            strike.Init(10, owner.transform, mark, 0, new HitInfo(), null, false);
            Assert.AreEqual(0f, (strike.transform.position - new Vector3(0f, 0f, 7.2f)).magnitude, 1e-4f,
                            "4.5 radii along the target's facing");
            scene.Run(0.9f);
            Assert.IsEmpty(hud.numbers, "nothing before the delay");
            scene.Run(0.3f);
            Assert.AreEqual(1, hud.numbers.Count, "one actor struck in all");
            scene.Run(0.5f);
            Assert.AreEqual(1, hud.numbers.Count);
            Assert.AreEqual(200f - hud.numbers[0], first.hp + second.hp);
        }
    }
}
