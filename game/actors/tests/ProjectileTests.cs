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
        RecordingHud hud;
        ActorController owner;

        [SetUp]
        public void MakeTheOwner()
        {
            hud = new RecordingHud();
            scene.Box("Ground", new Vector3(0f, -0.5f, 0f), new Vector3(40f, 1f, 40f), 10);
            owner = scene.Figure<ActorController>("Caster", 1);
            owner.faction = 9;
            owner.gameObject.active = true;
        }

        [TearDown]
        public void ClearTheScene() { scene.Clear(); }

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
            Assert.AreEqual(1 + 3, Object.FindObjectsOfType(typeof(ProjectileBase)).Length - 1,
                            "the first bolt and the first ring");
            scene.Run(3.05f);
            Assert.IsTrue(fan == null, "the fan goes after its last ring");
            int made = 0;
            foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(ProjectileBase)))
                if (((ProjectileBase)found).attackIndex == 2 && ((ProjectileBase)found).gameObject != bolt)
                    made++;
            Assert.AreEqual(31, made);
        }

        [Test]
        public void ABurstMakesOnePieceMoreThanItsCountAndGoesAfterItsLinger()
        {
            ActorController victim = Victim(new Vector3(0f, 0f, 2f));
            GameObject piece = scene.Make("Spike");
            piece.active = false;
            GameObject burstObject = scene.Make("Burst");
            burstObject.active = false;
            var burst = (GroundBurstSpawner)burstObject.AddComponent(typeof(GroundBurstSpawner));
            burst.piecePrefabs = new[] { piece };
            burst.count = 4;
            burst.duration = 2f;
            burst.spacing = 2f;
            burst.Init(10, owner.transform, null, 1, new HitInfo(), null, true);
            burstObject.active = true;
            scene.Run(0.45f);
            Assert.AreEqual(0, burst.spawned, "a piece every half second");
            scene.Run(0.1f);
            Assert.AreEqual(1, burst.spawned);
            Assert.IsEmpty(hud.numbers, "the first piece comes up at the centre");
            scene.Run(0.5f);
            Assert.AreEqual(2, burst.spawned);
            Assert.AreEqual(1, hud.numbers.Count, "the second, ahead, strikes the victim");
            scene.Run(2.0f);
            Assert.AreEqual(5, burst.spawned, "count + 1 pieces");
            Assert.AreEqual(5, burstObject.transform.childCount, "the pieces stay with the burst");
            Assert.AreEqual(100f - hud.numbers[0], victim.hp);
            scene.Run(0.5f);
            Assert.IsTrue(burstObject == null, "gone 3.5 s after its start");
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
