using System;
using System.Collections.Generic;
using System.Diagnostics;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.SpriteKit.Bench
{
    // The same work as a kit position tween, written plainly in one behaviour: per object the
    // quadratic in-out easing of three components, the local position write and the position notice
    // broadcast to the object and its children.
    public class PlainTweenLoop : MonoBehaviour
    {
        public Transform[] subjects;
        public Vector3[] starts;
        public Vector3[] deltas;
        public float duration;
        float elapsed;
        float lastTime;

        void Start()
        {
            lastTime = Time.realtimeSinceStartup;
        }

        static float QuadraticInOut(float t, float b, float c, float d)
        {
            float h = t / (d / 2);
            if (h < 1)
                return c / 2 * h * h + b;
            h -= 1;
            return -c / 2 * (h * (h - 2) - 1) + b;
        }

        void Update()
        {
            float now = Time.realtimeSinceStartup;
            elapsed += now - lastTime;
            lastTime = now;
            for (int i = 0; i < subjects.Length; ++i)
            {
                Vector3 s = starts[i], c = deltas[i];
                subjects[i].localPosition = new Vector3(QuadraticInOut(elapsed, s.x, c.x, duration),
                                                        QuadraticInOut(elapsed, s.y, c.y, duration),
                                                        QuadraticInOut(elapsed, s.z, c.z, duration));
                subjects[i].BroadcastMessage(KitTranslation.PositionNotice, SendMessageOptions.DontRequireReceiver);
            }
        }
    }

    // The managed half of the sprite kit benchmark; the driver runs the frames between the calls.
    public static class SpriteKitBench
    {
        const float kLongPass = 1e6f;
        static readonly List<GameObject> s_Made = new List<GameObject>();

        static GameObject Make(int i)
        {
            var gameObject = new GameObject("Bench " + i);
            s_Made.Add(gameObject);
            return gameObject;
        }

        static Vector3 Goal(int i)
        {
            return new Vector3(i % 100, 10f, i / 100);
        }

        // Position tweens that last the whole measurement, run by the kit's pump.
        public static void AddAnimations(int count)
        {
            KitAnimation.Interpolator easing = KitAnimation.GetInterpolator(KitAnimation.EASING_TYPE.QuadraticInOut);
            for (int i = 0; i < count; ++i)
                KitTranslation.Launch(Make(i), KitAnimation.ANIM_MODE.To, Goal(i), easing, kLongPass, 0, null, null);
        }

        public static void AddPlainLoop(int count)
        {
            var loop = (PlainTweenLoop)Make(-1).AddComponent(typeof(PlainTweenLoop));
            loop.subjects = new Transform[count];
            loop.starts = new Vector3[count];
            loop.deltas = new Vector3[count];
            loop.duration = kLongPass;
            for (int i = 0; i < count; ++i)
            {
                loop.subjects[i] = Make(i).transform;
                loop.deltas[i] = Goal(i);
            }
        }

        public static int RunningAnimations()
        {
            return KitAnimationPump.Instance.AnimationCount;
        }

        public static long AllocatedBytes()
        {
            return GC.GetAllocatedBytesForCurrentThread();
        }

        public static void Clear()
        {
            KitAnimationPump.Instance.ClearAll(0);
            foreach (GameObject gameObject in s_Made)
                Object.Destroy(gameObject);
            s_Made.Clear();
        }
    }
}
