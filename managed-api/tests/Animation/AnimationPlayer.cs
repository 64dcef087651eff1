using System.IO;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Animation
{
    // One player for the whole assembly (the runtime starts once per process), stepped at 50 frames a
    // second, on the level of the animated rig.
    [SetUpFixture]
    public class AnimationPlayer
    {
        public const float kFrame = 0.02f;

        [SetUp]
        public void StartThePlayer()
        {
            string application = Path.Combine(Path.GetDirectoryName(typeof(AnimationPlayer).Assembly.Location),
                                              "../../managed-api/tests/Animation/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            PlayerProbe.RunFrames(3, kFrame);
        }

        [TearDown]
        public void ShutThePlayerDown() { Assert.IsTrue(PlayerProbe.Shutdown()); }

        public static string[] LogMessages()
        {
            return PlayerProbe.TakeLog().Select(entry => entry.Split('|')[1]).ToArray();
        }
    }

    // Each test plays on a copy of the packed rig of its own, destroyed after it.
    public class RigFixture
    {
        protected GameObject rig;
        protected VarurIzorov.Animation animation;
        protected EventListener listener;

        [SetUp]
        public void CopyTheRig()
        {
            rig = (GameObject)Object.Instantiate(GameObject.Find("Rig"));
            animation = rig.animation;
            listener = rig.GetComponent<EventListener>();
            PlayerProbe.TakeLog();
        }

        [TearDown]
        public void DestroyTheRig()
        {
            if (rig)
                Object.DestroyImmediate(rig);
        }

        protected static void Run(int frames) { PlayerProbe.RunFrames(frames, AnimationPlayer.kFrame); }
    }
}
