using NUnit.Framework;
using VarurIzorov;
using Morvask.Tests.Actors;
using Object = VarurIzorov.Object;

namespace Morvask.Screens.Battle.Tests
{
    [TestFixture]
    public class PassiveActorTests : BattleScreenFixture
    {
        T Passive<T>(string name, float maxHp)
            where T : PassiveActorController
        {
            GameObject body = stage.scene.Box(name, new Vector3(0, 1, 4), new Vector3(1, 2, 1), 13);
            body.active = false;
            var actor = (T)body.AddComponent(typeof(T));
            actor.maxHp = maxHp;
            return actor;
        }

        void Hit(ActorController actor, int damage)
        {
            actor.ReceiveHit(stage.player.transform, 0, 0, 0, damage, null, false, false, actor.transform.position, 0f);
        }

        [Test]
        public void APassiveActorTakesHitsUntilItBreaks()
        {
            PassiveActorController crate = Passive<PassiveActorController>("Crate", 25f);
            crate.gameObject.active = true;
            Run(0.04f);
            Assert.IsTrue(crate.started, "started up with the UI root in place");
            Assert.AreSame(root, crate.uiRoot);
            Assert.AreEqual(25f, crate.hp, "starts whole");
            Hit(crate, 10);
            Assert.AreEqual(15f, crate.hp);
            Hit(crate, 30);
            Assert.AreEqual(0f, crate.hp, "never below nothing");
            crate.ApplyHpChange(null, -5, false, 50);
            Assert.AreEqual(50f, crate.hp, "a value the server sets replaces the hit points");
        }

        [Test]
        public void OnlineOnlyTheServersRecordsChangeItsHitPoints()
        {
            PassiveActorController crate = Passive<PassiveActorController>("Crate", 25f);
            crate.gameObject.active = true;
            Run(0.04f);
            var net = (NetManager)Keep(new GameObject("Net")).AddComponent(typeof(NetManager));
            net.LocalPlay = false;
            Hit(crate, 10);
            Assert.AreEqual(25f, crate.hp, "a local hit changes nothing online");
            crate.ReceiveServerHit(stage.player, Vector3.zero, 0, 0, 0,
                                   new qirn.Game.MobState { Damage = -10, HitPos = new qirn.Game.Point() });
            Assert.AreEqual(15f, crate.hp);
            Object.Destroy(net.gameObject);
            Run(0.02f);
        }

        [Test]
        public void AGaugedActorShowsItsShareAndGoesTwentyClipLengthsAfterItBreaks()
        {
            GaugedActorController statue = Passive<GaugedActorController>("Statue", 160f);
            UIMeterBar gaugePrefab = Keep(UIMeterBar.Create("Gauge", new Vector3(5000, 0, 0)));
            statue.gaugePrefab = gaugePrefab.transform;
            AnimationClip crumble = TestStage.Clip("Crumble", 0.1f, 0f);
            var clips = (Animation)statue.gameObject.AddComponent(typeof(Animation));
            clips.AddClip(crumble, crumble.name);
            statue.deathClip = crumble;
            statue.gameObject.active = true;
            Run(0.04f);
            Assert.IsNotNull(statue.gauge, "the gauge is made under the UI camera");
            Keep(statue.gauge.gameObject);
            Assert.AreEqual(UIKit.Tests.UIKitPlayer.UICamera.transform, statue.gauge.parent);
            var gauge = (UIMeterBar)statue.gauge.GetComponent(typeof(UIMeterBar));

            statue.ApplyHpChange(null, -20, false, 50);
            Assert.AreEqual(140f, statue.hp, "a gauged actor applies the change instead of a given value");
            Hit(statue, 100);
            Assert.AreEqual(40f, statue.hp);
            Assert.AreEqual(0.25f, gauge.Value, 1e-4f, "40 of 160 shows a quarter");
            CollectionAssert.AreEqual(new[] { 20, 100 }, stage.hud.numbers, "the actor's damage numbers show");

            Hit(statue, 50);
            Run(0.02f);
            Assert.AreEqual(ActorState.Dead, statue.state);
            Assert.IsTrue(gauge == null, "the gauge goes when it breaks");
            Hit(statue, 10);
            Assert.AreEqual(0f, statue.hp, "a broken actor takes no more hits");
            Run(1.8f);
            Assert.IsTrue(statue != null, "still crumbling before twenty clip lengths");
            Run(0.3f);
            Assert.IsTrue(statue == null, "removed after twenty clip lengths");
        }
    }
}
