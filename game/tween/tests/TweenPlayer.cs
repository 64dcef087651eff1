using System;
using System.Collections.Generic;
using System.IO;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing;

namespace Morvask.Tween.Tests
{
    // One player for the whole assembly (the runtime starts once per process), on an empty level,
    // stepped at 50 frames a second; its audio is mixed into a WAV file one block a frame.
    [SetUpFixture]
    public class TweenPlayer
    {
        public const float kFrame = 0.02f;
        const int kWavHeaderBytes = 44;
        static string s_AudioOutput;

        [SetUp]
        public void StartThePlayer()
        {
            s_AudioOutput = Path.Combine(Path.GetTempPath(), "tween-audio-" + Guid.NewGuid().ToString("N") + ".wav");
            PlayerProbe.SetAudioOutput(s_AudioOutput);
            string application = Path.Combine(Path.GetDirectoryName(typeof(TweenPlayer).Assembly.Location),
                                              "../../game/tween/tests/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            PlayerProbe.RunFrames(3, kFrame);
        }

        [TearDown]
        public void ShutThePlayerDown()
        {
            Assert.IsTrue(PlayerProbe.Shutdown());
            File.Delete(s_AudioOutput);
        }

        // The interleaved samples mixed so far (the header's sizes are written at the close).
        public static float[] MixedSamples()
        {
            byte[] bytes = File.ReadAllBytes(s_AudioOutput);
            var samples = new float[(bytes.Length - kWavHeaderBytes) / 4];
            Buffer.BlockCopy(bytes, kWavHeaderBytes, samples, 0, samples.Length * 4);
            return samples;
        }

        public static void Run(int frames) { PlayerProbe.RunFrames(frames, kFrame); }

        // Runs frames until the condition holds, at most the given number.
        public static void RunUntil(Func<bool> condition, int most, string what)
        {
            for (int i = 0; i < most && !condition(); ++i)
                Run(1);
            Assert.IsTrue(condition(), what + " within " + most + " frames");
        }

        static readonly List<string> s_Log = new List<string>();

        public static void ForgetTheLog()
        {
            PlayerProbe.TakeLog();
            s_Log.Clear();
        }

        // The entries logged since the log was last forgotten whose text contains the given one.
        public static string[] Logged(string text)
        {
            s_Log.AddRange(PlayerProbe.TakeLog());
            return s_Log.FindAll(entry => entry.Contains(text)).ToArray();
        }

        public static void Near(Vector3 expected, Vector3 actual, float tolerance, string what)
        {
            Assert.That((actual - expected).magnitude, Is.LessThanOrEqualTo(tolerance),
                        what + ": " + Show(actual) + " for " + Show(expected));
        }

        public static string Show(Vector3 v)
        {
            return "(" + v.x.ToString("R") + ", " + v.y.ToString("R") + ", " + v.z.ToString("R") + ")";
        }

        // Compares angles on the circle.
        public static void NearAngles(Vector3 expected, Vector3 actual, float tolerance, string what)
        {
            Vector3 difference =
                new Vector3(Mathf.DeltaAngle(expected.x, actual.x), Mathf.DeltaAngle(expected.y, actual.y),
                            Mathf.DeltaAngle(expected.z, actual.z));
            Assert.That(difference.magnitude, Is.LessThanOrEqualTo(tolerance),
                        what + ": " + Show(actual) + " for " + Show(expected));
        }
    }

    // Each test starts with an empty registry and a log read from its own start, and its objects go
    // with the frame that ends it.
    public class TweenFixture
    {
        readonly List<GameObject> made = new List<GameObject>();

        [SetUp]
        public void ClearTheLog() { TweenPlayer.ForgetTheLog(); }

        [TearDown]
        public void ClearTheScene()
        {
            TweenEngine.StopAllTweens();
            Time.timeScale = 1f;
            foreach (GameObject gameObject in made)
                if (gameObject)
                    VarurIzorov.Object.Destroy(gameObject);
            made.Clear();
            TweenPlayer.Run(1);
        }

        protected GameObject Make(string name, Vector3 position, params Type[] components)
        {
            var gameObject = new GameObject(name, components);
            gameObject.transform.position = position;
            made.Add(gameObject);
            return gameObject;
        }

        protected GameObject Make(string name) { return Make(name, Vector3.zero); }

        // A parent with two children, the first of which has a child of its own.
        protected GameObject MakeFamily(out GameObject child, out GameObject grandchild)
        {
            GameObject parent = Make("Parent");
            child = Make("Child");
            GameObject sibling = Make("Sibling");
            grandchild = Make("Grandchild");
            child.transform.parent = parent.transform;
            sibling.transform.parent = parent.transform;
            grandchild.transform.parent = child.transform;
            return parent;
        }

        protected GameObject MakeBody(string name, Vector3 position)
        {
            GameObject gameObject = Make(name, position, typeof(Rigidbody));
            gameObject.rigidbody.useGravity = false;
            return gameObject;
        }

        protected static Recorder RecorderOn(GameObject gameObject)
        {
            return (Recorder)gameObject.AddComponent(typeof(Recorder));
        }
    }
}
