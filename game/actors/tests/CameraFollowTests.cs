using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Tests.Actors
{
    // The battle camera following a target, with shakes read from a named path and the rig's
    // animations.
    [TestFixture]
    public class CameraFollowTests
    {
        readonly SceneMaker scene = new SceneMaker();
        CameraFollow follow;
        Transform target;

        [SetUp]
        public void MakeTheCamera()
        {
            GameObject eye = scene.Make("Battle camera");
            eye.AddComponent(typeof(Camera));
            follow = (CameraFollow)eye.AddComponent(typeof(CameraFollow));
            follow.shakeOffset = scene.Make("Shake offset").transform;
            target = scene.Make("Target").transform;
            target.position = new Vector3(3f, 0f, -2f);
        }

        [TearDown]
        public void ClearTheScene() { scene.Clear(); }

        // Where the camera stands without an offset.
        Vector3 Rest()
        {
            Quaternion q = Quaternion.Euler(0f, follow.yaw, 0f) * Quaternion.Euler(follow.pitch, 0f, 0f);
            return target.position + follow.lookOffset + (q * Vector3.up) * follow.distance;
        }

        [Test]
        public void TheViewOptionPicksPitchAndDistance()
        {
            follow.SetViewOption(true);
            Assert.AreEqual(57f, follow.pitch);
            Assert.AreEqual(12f, follow.distance);
            follow.SetViewOption(false);
            Assert.AreEqual(45f, follow.pitch);
            Assert.AreEqual(8f, follow.distance);
            Assert.AreEqual(45f, follow.yaw);
        }

        [Test]
        public void WithoutATargetTheCameraStays()
        {
            follow.transform.position = new Vector3(1f, 2f, 3f);
            scene.Run(3);
            Assert.AreEqual(new Vector3(1f, 2f, 3f), follow.transform.position);
        }

        [Test]
        public void AShakeFollowsItsPathAlongTheCameraUpAndASecondIsDropped()
        {
            NamedPath path = scene.Add<NamedPath>("Shake path");
            path.enabled = false;
            path.pathName = "Hit";
            path.nodes =
                new System.Collections.Generic.List<Vector3> { new Vector3(0f, 0f, 0f), new Vector3(0.5f, 1f, 0f),
                                                               new Vector3(1f, 0f, 0f) };
            path.enabled = true;
            follow.SetViewOption(false);
            follow.SetTarget(target);
            Assert.AreEqual(Rest(), follow.transform.position);
            follow.Shake("HIT", 1f);
            Assert.IsTrue(follow.IsBusy());
            follow.Shake("hit", 5f);
            float t = 0f;
            for (int frame = 0; frame < 45; frame++)
            {
                scene.Run(1);
                t += SceneMaker.Frame;
                float u = t / 1f;
                float expected = u <= 0.5f ? u / 0.5f : 1f - (u - 0.5f) / 0.5f;
                Vector3 offset = follow.transform.position - Rest();
                Assert.AreEqual(expected, Vector3.Dot(offset, follow.transform.up), 0.05f, "at " + t + " s");
                Assert.AreEqual(expected, offset.magnitude, 0.05f);
            }
            scene.Run(0.2f);
            Assert.IsFalse(follow.shaking, "the second request was dropped, not queued");
            Assert.AreEqual(Rest(), follow.transform.position);
        }

        [Test]
        public void AnAnimationOfDurationZeroLastsTheClipOverTheSpeed()
        {
            GameObject rig = scene.Make("Rig");
            var clip = new AnimationClip();
            clip.name = "Sway";
            clip.SetCurve("", typeof(Transform), "localPosition.x",
                          new AnimationCurve(new Keyframe(0f, 0f), new Keyframe(1f, 1f)));
            var animation = (Animation)rig.AddComponent(typeof(Animation));
            animation.AddClip(clip, "Sway");
            follow.animationRig = rig.transform;
            follow.SetTarget(target);
            follow.PlayAnimation(0, 2f, 0f);
            Assert.IsTrue(follow.animating);
            scene.Run(0.45f);
            Assert.IsTrue(follow.animating);
            scene.Run(0.1f);
            Assert.IsFalse(follow.animating, "1 s at speed 2 ends after 0.5 s");
            follow.PlayAnimation(3, 1f, 0f);
            Assert.IsFalse(follow.animating, "an index beyond the states ends at once");
        }
    }
}
