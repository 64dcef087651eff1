using System.Collections.Generic;
using System.Diagnostics;
using VarurIzorov;

namespace Morvask.Tween.Bench
{
    // Moves its own transform in a straight line over its duration: what a travel tween does, written
    // plainly in a behaviour.
    public class LerpMover : MonoBehaviour
    {
        public Vector3 from;
        public Vector3 to;
        public float duration;
        float elapsed;

        void Update()
        {
            elapsed += Time.deltaTime;
            transform.position = Vector3.Lerp(from, to, elapsed / duration);
        }
    }

    public class EmptyBehaviour : MonoBehaviour
    {
    }

    // The managed half of the tween benchmark; the driver runs the frames between the calls.
    public static class TweenBench
    {
        const float kLongPass = 60f;

        static readonly List<GameObject> s_Made = new List<GameObject>();

        static readonly CurveKind[] s_Direct = {
            CurveKind.Linear, CurveKind.QuadInOut, CurveKind.SineInOut, CurveKind.BounceOut, CurveKind.ElasticInOut,
        };

        static GameObject Make(int i)
        {
            var gameObject = new GameObject("Bench " + i);
            s_Made.Add(gameObject);
            return gameObject;
        }

        static Vector3 Goal(int i) { return new Vector3(i % 100, 10f, i / 100); }

        // Travels that last the whole measurement.
        public static void AddTravels(int count)
        {
            for (int i = 0; i < count; ++i)
                TweenEngine.TravelGoal(Make(i), TweenEngine.ArgsFromPairs("position", Goal(i), "duration", kLongPass));
        }

        public static void AddMovers(int count)
        {
            for (int i = 0; i < count; ++i)
            {
                var mover = (LerpMover)Make(i).AddComponent(typeof(LerpMover));
                mover.to = Goal(i);
                mover.duration = kLongPass;
            }
        }

        public static void Clear()
        {
            TweenEngine.StopAllTweens();
            foreach (GameObject gameObject in s_Made)
                Object.Destroy(gameObject);
            s_Made.Clear();
        }

        // Nanoseconds for launching a travel in table form on each of count fresh objects.
        public static long LaunchTravels(int count)
        {
            var hosts = new GameObject[count];
            for (int i = 0; i < count; ++i)
                hosts[i] = Make(i);
            Stopwatch watch = Stopwatch.StartNew();
            for (int i = 0; i < count; ++i)
                TweenEngine.TravelGoal(hosts[i], TweenEngine.ArgsFromPairs("position", Goal(i), "duration", kLongPass));
            watch.Stop();
            return watch.Elapsed.Ticks * 100;
        }

        public static long AddEmpties(int count)
        {
            var hosts = new GameObject[count];
            for (int i = 0; i < count; ++i)
                hosts[i] = Make(i);
            Stopwatch watch = Stopwatch.StartNew();
            for (int i = 0; i < count; ++i)
                hosts[i].AddComponent(typeof(EmptyBehaviour));
            watch.Stop();
            return watch.Elapsed.Ticks * 100;
        }

        public static string[] CurveNames()
        {
            var names = new string[32];
            for (int i = 0; i < names.Length; ++i)
                names[i] = ((CurveKind)i).ToString();
            return names;
        }

        public static bool HasDirectCall(int curve) { return System.Array.IndexOf(s_Direct, (CurveKind)curve) >= 0; }

        // Nanoseconds for count evaluations through the curve function a tween holds.
        public static long CurveCalls(int curve, int count)
        {
            TweenEngine.CurveFunction fn = TweenEngine.CurveFor((CurveKind)curve);
            float step = 1f / count, sum = 0f;
            Stopwatch watch = Stopwatch.StartNew();
            for (int i = 0; i < count; ++i)
                sum += fn(0f, 1f, i * step);
            watch.Stop();
            return Keep(sum, watch);
        }

        // The same evaluations with the curve's formula written out in the loop, over start 0 and end 1.
        public static long DirectCalls(int curve, int count)
        {
            float step = 1f / count, sum = 0f;
            Stopwatch watch = Stopwatch.StartNew();
            switch ((CurveKind)curve)
            {
            case CurveKind.Linear:
                for (int i = 0; i < count; ++i)
                {
                    float t = i * step;
                    sum += t<0f ? 0f : t> 1f ? 1f : t;
                }
                break;
            case CurveKind.QuadInOut:
                for (int i = 0; i < count; ++i)
                {
                    float u = i * step / 0.5f;
                    if (u < 1f)
                        sum += 0.5f * u * u;
                    else
                    {
                        u -= 1f;
                        sum += -0.5f * (u * (u - 2f) - 1f);
                    }
                }
                break;
            case CurveKind.SineInOut:
                for (int i = 0; i < count; ++i)
                    sum += -0.5f * ((float)System.Math.Cos(Mathf.PI * (i * step)) - 1f);
                break;
            case CurveKind.BounceOut:
                for (int i = 0; i < count; ++i)
                {
                    float t = i * step;
                    if (t < 1f / 2.75f)
                        sum += 7.5625f * t * t;
                    else if (t < 2f / 2.75f)
                    {
                        float u = t - 1.5f / 2.75f;
                        sum += 7.5625f * u * u + 0.75f;
                    }
                    else if (t < 2.5 / 2.75)
                    {
                        float u = t - 2.25f / 2.75f;
                        sum += 7.5625f * u * u + 0.9375f;
                    }
                    else
                    {
                        float u = t - 2.625f / 2.75f;
                        sum += 7.5625f * u * u + 0.984375f;
                    }
                }
                break;
            default:
                for (int i = 0; i < count; ++i)
                {
                    float t = i * step;
                    if (t == 0f)
                        continue;
                    float u = t / 0.5f;
                    if (u == 2f)
                    {
                        sum += 1f;
                        continue;
                    }
                    float v = u - 1f;
                    float wave = (float)System.Math.Pow(2.0, (u < 1f ? 10f : -10f) * v) *
                                 (float)System.Math.Sin((v - 0.075f) * 6.2831855f / 0.3f);
                    sum += u < 1f ? -0.5f * wave : wave * 0.5f + 1f;
                }
                break;
            }
            watch.Stop();
            return Keep(sum, watch);
        }

        // The sum keeps the loop from being dropped.
        public static float Sink;

        static long Keep(float sum, Stopwatch watch)
        {
            Sink += sum;
            return watch.Elapsed.Ticks * 100;
        }
    }
}
