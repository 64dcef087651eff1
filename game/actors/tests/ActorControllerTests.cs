using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Tests.Actors
{
    // The actor base's data and presentation on figures of boxes made by each test.
    [TestFixture]
    public class ActorControllerTests
    {
        readonly SceneMaker scene = new SceneMaker();

        [TearDown]
        public void ClearTheScene() { scene.Clear(); }

        [Test]
        public void OnlyTheFirstFiveRenderersAreCachedAndAnEmptyCacheStillTargets()
        {
            var actor = scene.Figure<ActorController>("Six parts", 6);
            actor.CacheRenderers();
            Renderer[] renderers = actor.GetComponentsInChildren<Renderer>();
            for (int i = 0; i < ActorController.MaxCachedRenderers; i++)
            {
                Assert.AreEqual(renderers[i].transform, actor.cachedRenderers[i]);
                Assert.AreEqual(renderers[i].material.color, actor.cachedColors[i]);
            }
            Assert.AreEqual(5, actor.cachedRenderers.Length);
            var bare = scene.Figure<ActorController>("No parts", 0);
            Assert.IsTrue(bare.IsTargetable(), "the cache always has its slots");
            bare.Die();
            Assert.IsFalse(bare.IsTargetable());
        }

        [TestCase(0u, 7u, 100f, 40f)]
        [TestCase(30u, 7u, 30f, 7f)]
        [TestCase(500u, 90u, 100f, 40f)]
        public void RestoreVitalsFillsOnZeroAndClampsToTheMaxima(uint hp, uint mp, float expectedHp, float expectedMp)
        {
            var actor = scene.Figure<ActorController>("Vitals", 1);
            actor.maxHp = 100f;
            actor.maxMp = 40f;
            actor.hp = actor.mp = 1f;
            actor.transform.position = new Vector3(3f, 0f, 4f);
            actor.RestoreVitals(hp, mp);
            Assert.AreEqual(expectedHp, actor.hp);
            Assert.AreEqual(expectedMp, actor.mp);
            Assert.AreEqual(new Vector3(3f, 0f, 4f), actor.savedPosition);
        }

        [Test]
        public void TheSeeThroughLookSwapsMaterialsOnceAndGivesThemBack()
        {
            var resources = scene.Add<CombatEffectResources>("Resources");
            GameObject weapon = scene.Keep(GameObject.CreatePrimitive(PrimitiveType.Cube));
            resources.seeThroughMaterial = new Material(weapon.renderer.sharedMaterial);
            resources.seeThroughMaterial.color = new Color(0.2f, 0.3f, 0.9f, 0.5f);
            var actor = scene.Figure<ActorController>("Hidden", 2);
            actor.weaponBone1 = weapon.transform;
            actor.weaponMaterial = new Material(weapon.renderer.sharedMaterial);
            actor.CacheRenderers();
            actor.occludedColor = resources.seeThroughMaterial.color;
            Material first = actor.cachedMaterials[0];

            actor.SetOccludedLook(true);
            Material seeThrough = actor.cachedRenderers[0].renderer.sharedMaterial;
            Assert.AreNotEqual(first, seeThrough);
            actor.SetOccludedLook(true);
            Assert.AreEqual(seeThrough, actor.cachedRenderers[0].renderer.sharedMaterial,
                            "a second call swaps nothing");

            actor.SetOccludedLook(false);
            Assert.AreEqual(first, actor.cachedRenderers[0].renderer.sharedMaterial);
            Assert.AreEqual(actor.cachedColors[1], actor.cachedRenderers[1].renderer.material.color);
            Assert.AreEqual(actor.weaponMaterial, weapon.renderer.sharedMaterial);
        }

        [TestCase(0, 0.3f)]
        [TestCase(1, -0.3f)]
        [TestCase(2, 0.9f)]
        public void StatusMarkersStandSideBySide(int othersShown, float expectedX)
        {
            var actor = scene.Figure<ActorController>("Marked", 1);
            actor.slowMarker = scene.Make("slow").transform;
            actor.redDotMarker = scene.Make("red").transform;
            actor.greenDotMarker = scene.Make("green").transform;
            actor.greenDotMarker.localPosition = new Vector3(5f, 2f, 1f);
            actor.slowMarker.gameObject.active = othersShown >= 1;
            actor.redDotMarker.gameObject.active = othersShown >= 2;
            actor.PlaceStatusMarker(actor.greenDotMarker);
            Assert.AreEqual(new Vector3(expectedX, 2f, 1f), actor.greenDotMarker.localPosition);
        }

        [TestCase(0, 0, false)]
        [TestCase(4, 1, false)]
        [TestCase(-1, 2, false)]
        [TestCase(3, 1, true)]
        public void WeaponGlowNeedsALevelAndAnElement(int element, int level, bool glows)
        {
            var actor = scene.Figure<ActorController>("Armed", 1);
            GameObject weapon = scene.Keep(GameObject.CreatePrimitive(PrimitiveType.Cube));
            actor.weaponBone2 = weapon.transform;
            weapon.renderer.material.SetFloat("_GlowStrength", -1f);
            actor.SetWeaponGlow(element, level);
            float strength = weapon.renderer.material.GetFloat("_GlowStrength");
            Assert.AreEqual(glows ? 4.0f : -1f, strength);
        }

        [Test]
        public void HostilityNeedsAnotherFactionAndALivingAsker()
        {
            var player = scene.Figure<ActorController>("Player", 1);
            var friend = scene.Figure<ActorController>("Friend", 1);
            var monster = scene.Figure<ActorController>("Monster", 1);
            player.faction = friend.faction = 1;
            monster.faction = 9;
            Assert.IsFalse(player.IsHostileTo(friend));
            Assert.IsTrue(player.IsHostileTo(monster));
            player.Die();
            Assert.IsFalse(player.IsHostileTo(monster));
            Assert.AreEqual(ActorState.Dead, player.state);
        }

        [Test]
        public void ResetForReuseClearsTheStatusFlags()
        {
            var actor = scene.Figure<ActorController>("Reused", 1);
            actor.CacheRenderers();
            actor.invulnerable = actor.flinching = actor.statusTintActive = actor.knockbackActive = true;
            actor.slowTimer = 3f;
            actor.animSpeedScale = 0.5f;
            actor.state = ActorState.Dead;
            actor.ResetActor();
            Assert.IsFalse(actor.invulnerable || actor.flinching || actor.statusTintActive || actor.knockbackActive);
            Assert.AreEqual(0f, actor.slowTimer);
            Assert.AreEqual(1f, actor.animSpeedScale);
            Assert.AreEqual(ActorState.Idle, actor.state);
            Assert.IsTrue(actor.IsHittable());
        }
    }
}
