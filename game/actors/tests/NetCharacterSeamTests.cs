using Morvask.Testing;
using NUnit.Framework;
using qirn.Game;
using VarurIzorov;

namespace Morvask.Tests.Actors
{
    // The network manager's handlers reaching the registry's characters: ids and indices from the
    // wire are checked before they reach an actor.
    [TestFixture]
    public class NetCharacterSeamTests
    {
        readonly SceneMaker scene = new SceneMaker();
        CharacterRegistry registry;
        NetCharacterSeam seam;
        ActorController actor;

        [SetUp]
        public void RegisterAnActor()
        {
            registry = CharacterRegistry.Instance;
            seam = new NetCharacterSeam(registry);
            actor = scene.Figure<ActorController>("Registered", 1);
            actor.actorId = 77;
            actor.hp = actor.maxHp = 100f;
            registry.Characters[77] = actor.transform;
        }

        [TearDown]
        public void ClearTheScene()
        {
            registry.Characters.Remove(77);
            scene.Clear();
        }

        [Test]
        public void IdsBeyondTheRegistrysRangeNameNothing()
        {
            Assert.IsTrue(seam.Exists(77));
            Assert.IsFalse(seam.Exists(uint.MaxValue));
            Assert.IsFalse(seam.RemoveCharacter(0x80000000u));
            using (var log = new LogCapture())
            {
                Assert.AreEqual(0u, seam.SpawnMonster(4, 0x80000000u, Vector3.zero, 0f, 10, 0));
                Assert.AreEqual(1, log.ErrorLines.Length);
            }
        }

        [Test]
        public void AHitWithIndicesOutOfRangeIsDroppedWithALine()
        {
            var record = new MobState { Damage = -10, RemainHp = 90 };
            using (var log = new LogCapture())
            {
                seam.ApplyHitResult(77, 0, Vector3.zero, 0x80000000u, 0, 0, record);
                Assert.AreEqual(1, log.ErrorLines.Length);
            }
            Assert.AreEqual(100f, actor.hp);
        }

        [Test]
        public void HealthChangesAndRevivalsReachTheActor()
        {
            actor.hud = new RecordingHud();
            seam.ChangeHealth(77, -30, false, 40);
            Assert.AreEqual(40f, actor.hp, "the server's hit points win");
            seam.ChangeSecondStat(77, 5, 12);
            Assert.AreEqual(12f, actor.mp);
            seam.LieDead(77);
            Assert.AreEqual(ActorState.Dead, actor.state);
            seam.Revive(77, 150, 20);
            Assert.AreEqual(ActorState.Idle, actor.state);
            Assert.AreEqual(150f, actor.hp);
            Assert.AreEqual(ActorController.GroundMask, seam.GroundLayers);
            Assert.IsFalse(seam.IsGate(77));
            Assert.IsFalse(seam.Activate(77, 1), "an actor that is no gate opens nothing");
        }
    }
}
