using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Scene
{
    // Comparisons of results that went through float rounding in several places.
    static class Expect
    {
        const float kTolerance = 1e-5f;

        public static void Near(Vector3 expected, Vector3 actual, string what)
        {
            Assert.That((actual - expected).magnitude, Is.LessThan(kTolerance),
                        what + ": " + actual + " for " + expected);
        }

        // q and -q are the same rotation.
        public static void SameRotation(Quaternion expected, Quaternion actual, string what)
        {
            Assert.That(Mathf.Abs(Quaternion.Dot(expected, actual)), Is.GreaterThan(1f - kTolerance),
                        what + ": " + actual + " for " + expected);
        }
    }
}
