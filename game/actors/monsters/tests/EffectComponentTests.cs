using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.Tests.Monsters
{
    // The monster effect components as the monster calls them: which hits they let through, what
    // they show and hide through an attack, and when their glows and lunges run.
    [TestFixture]
    public class EffectComponentTests
    {
        MonsterMaker maker;

        [SetUp]
        public void BuildTheStage()
        {
            maker = new MonsterMaker();
            maker.Build(false);
        }

        [TearDown]
        public void ClearTheStage() { maker.Clear(); }

        T On<T>(TolvarMobAIController mob)
            where T : EffectComponentBase
        {
            var effect = (T)mob.gameObject.AddComponent(typeof(T));
            maker.scene.Run(2);
            mob.effectComponent = effect;
            return effect;
        }

        bool Filter(EffectComponentBase effect)
        {
            return effect.FilterHit(null, 0, 0, 0, 10, new HitInfo(), false, false, Vector3.zero, 0f);
        }

        [Test]
        public void OnlyALungingMonsterRefusesHits()
        {
            TolvarMobAIController mob = maker.Monster("Goblin", Vector3.zero);
            maker.scene.Run(2);
            Assert.IsTrue(Filter(On<EffectComponentBase>(mob)));
            var toggle = On<ObjectToggleEffect>(mob);
            GameObject horn = maker.scene.Make("Horn");
            toggle.target = horn.transform;
            Assert.IsTrue(Filter(toggle));
            Assert.IsFalse(horn.active, "a struck monster hides its object");
            var lunge = On<LungeAttackEffect>(mob);
            Assert.AreSame(mob, lunge.mob, "the component finds its monster at start");
            Assert.IsTrue(Filter(lunge));
            lunge.lunging = true;
            Assert.IsFalse(Filter(lunge));
            mob.effectComponent = lunge;
            Assert.IsFalse(mob.ReceiveHit(null, 0, 0, 0, 10, new HitInfo(), false, false, Vector3.zero, 0f),
                           "the monster asks it first");
        }

        [Test]
        public void AnAttackHidesTheToggledObjectUntilItEnds()
        {
            Transform target = maker.scene.Make("Target").transform;
            target.position = new Vector3(0f, 0f, 1.2f);
            TolvarMobAIController mob = maker.Monster("Goblin", Vector3.zero);
            maker.scene.Run(2);
            var toggle = On<ObjectToggleEffect>(mob);
            GameObject horn = maker.scene.Make("Horn");
            toggle.target = horn.transform;
            mob.chaseTarget = target;
            mob.attackRange = 2f;
            mob.ApplyRemoteAttack(0, false, 0.15f);
            maker.RunUntil(() => !horn.active, 1f, "the hiding at the attack's start");
            maker.RunUntil(() => mob.AIState == MobAIState.AttackRecover, 2f, "the end of the swing");
            Assert.IsTrue(horn.active, "shown again when the attack finished");
        }

        [Test]
        public void GlowsFollowTheAttacksTheyAreFor()
        {
            TolvarMobAIController mob = maker.Monster("Goblin", Vector3.zero);
            maker.scene.Run(2);
            // The glows tint the renderer of their own object: a body part.
            GameObject body = maker.scene.Box("Body", Vector3.up, Vector3.one, 0);
            var glow = (TelegraphGlowEffect)body.AddComponent(typeof(TelegraphGlowEffect));
            maker.scene.Run(2);
            Color saved = glow.savedColor;
            glow.glowColor = Color.red;
            glow.OnAttackWindup(null, new MobAttack());
            maker.scene.Run(10);
            Assert.AreEqual(saved, glow.material.GetColor("_GlowColor"), "no telegraph, no glow");
            glow.OnAttackWindup(null, new MobAttack { telegraphDelay = 1f });
            maker.scene.Run(10);
            Assert.AreNotEqual(saved, glow.material.GetColor("_GlowColor"));
            glow.OnAttackCancelled(null);
            Assert.AreEqual(saved, glow.material.GetColor("_GlowColor"), "a cancel restores");

            var special = On<SpecialAttackGlowEffect>(mob);
            special.OnAttackStart(null, new MobAttack { kind = MobAttackKind.Melee, effectParent = mob.transform });
            Assert.IsNull(special.stuckEffectRoot, "only the first projectile kind glows");

            var lunge = On<LungeAttackEffect>(mob);
            var fast = new MobAttack { animSpeed = 2f };
            Assert.AreEqual(0.565f, lunge.LungeDelay(fast), 1e-5f);
            Assert.AreEqual(0.418f, lunge.LungeTime(fast), 1e-5f);
        }

        // A lunge leaps at the target and lands short of it by the monster's reach, where it can
        // strike and be struck; one already within its reach stays where it stands.
        [Test]
        public void ALungeLandsBeforeItsTargetAtTheMonstersReach()
        {
            var cases = new[] {
                new { target = new Vector3(0f, 0f, 4f), landing = new Vector3(0f, 0f, 3f) },
                new { target = new Vector3(-3f, 0f, 4f), landing = new Vector3(-2.4f, 0f, 3.2f) },
                new { target = new Vector3(0.6f, 0f, 0f), landing = Vector3.zero },
            };
            foreach (var c in cases)
            {
                TolvarMobAIController mob = maker.Monster("Leaper", Vector3.zero);
                maker.scene.Run(2);
                var lunge = On<LungeAttackEffect>(mob);
                Transform target = maker.scene.Make("Target").transform;
                target.position = c.target;
                mob.attackRange = 1f;
                PlayerProbe.TakeLog();
                lunge.OnAttackStart(target, new MobAttack { animSpeed = 1f });
                maker.RunUntil(() => lunge.lunging, 2f, "the lunge's start");
                Assert.IsNotNull(mob.GetComponent<TweenEngine>(), "the leap's tween");
                StringAssert.Contains(string.Format(LungeAttackEffect.LeapFormat, mob.name, target.name),
                                      string.Join("\n", PlayerProbe.TakeLog()), "the leap told");
                maker.RunUntil(() => !lunge.lunging && mob.GetComponent<TweenEngine>() == null, 2f, "the lunge's end");
                Vector3 at = mob.transform.position;
                Assert.Less((at - c.landing).magnitude, 0.01f, "landed at " + at + " leaping at " + c.target);
                Object.Destroy(mob.gameObject);
                Object.Destroy(target.gameObject);
                maker.scene.Run(1);
            }
        }
    }
}
