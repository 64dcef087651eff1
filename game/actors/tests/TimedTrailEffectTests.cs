using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Tests.Actors
{
    // The per-step effect of a combo follows the attacker's playback speed.
    [TestFixture]
    public class TimedTrailEffectTests
    {
        readonly SceneMaker scene = new SceneMaker();
        int previousQuality;

        [SetUp]
        public void RaiseTheQuality()
        {
            previousQuality = QualityManager.Instance.Level;
            QualityManager.Instance.SetLevel(2);
            scene.Add<Camera>("Main camera").tag = "MainCamera";
        }

        [TearDown]
        public void ClearTheScene()
        {
            QualityManager.Instance.SetLevel(previousQuality);
            scene.Clear();
        }

        [Test]
        public void TwiceTheSpeedHalvesEveryTime()
        {
            GameObject effect = scene.Make("Step effect");
            effect.active = false;
            var timed = (TimedTrailEffect)effect.AddComponent(typeof(TimedTrailEffect));
            timed.lifetime = 1.0f;
            timed.trailOnTime = 0.4f;
            timed.trailOffTime = 0.4f;
            GameObject blade = scene.Make("Blade");
            blade.transform.parent = effect.transform;
            var trail = (WeaponTrail)blade.AddComponent(typeof(WeaponTrail));
            trail.basePoint = trail.tipPoint = blade.transform;
            timed.Init(2.0f);
            scene.Keep(trail.trailObject);
            Assert.AreSame(trail, timed.trail);
            Assert.IsFalse(trail.active, "the trail waits for its time");
            effect.active = true;
            scene.Run(0.18f);
            Assert.IsFalse(trail.active);
            scene.Run(0.04f);
            Assert.IsTrue(trail.active && trail.emit, "on after 0.2 s");
            scene.Run(0.2f);
            Assert.IsFalse(trail.active || trail.emit, "off 0.2 s later");
            scene.Run(0.1f);
            Assert.IsTrue(effect == null, "gone after half its lifetime");
        }
    }
}
