using System;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Rendering
{
    // The level's probe set, one cell over the origin and the unit axes whose probes hold 1, 2, 3 and
    // 4 in their first coefficient, as scripts see it.
    [TestFixture]
    public class LightProbesTests
    {
        [Test]
        public void ArraysAreCopiesOfTheSet()
        {
            LightProbes probes = LightmapSettings.lightProbes;
            Assert.IsNotNull(probes);
            Assert.AreEqual(4, probes.count);
            Assert.AreEqual(1, probes.cellCount);
            Vector3[] positions = probes.positions;
            Assert.AreEqual(new Vector3(1, 0, 0), positions[1]);
            positions[1] = Vector3.zero;
            Assert.AreEqual(new Vector3(1, 0, 0), probes.positions[1]);
            float[] coefficients = probes.coefficients;
            Assert.AreEqual(4 * 27, coefficients.Length);
            Assert.AreEqual(3.0f, coefficients[2 * 27]);
        }

        [Test]
        public void InterpolationBlendsTheCellsProbes()
        {
            LightProbes probes = LightmapSettings.lightProbes;
            var sh = new float[27];
            // Weights (0.1, 0.2, 0.3) on the axes' probes and 0.4 on the origin's.
            probes.GetInterpolatedLightProbe(new Vector3(0.1f, 0.2f, 0.3f), null, sh);
            Assert.AreEqual(0.1f * 2 + 0.2f * 3 + 0.3f * 4 + 0.4f * 1, sh[0], 1e-5f);
            Assert.AreEqual(0.0f, sh[26]);
            var e = Assert.Throws<ArgumentException>(
                () => probes.GetInterpolatedLightProbe(Vector3.zero, null, new float[26]));
            Assert.AreEqual("Coefficients array must have 9*3 elements", e.Message);
        }

        [Test]
        public void CoefficientsAreReplacedWhole()
        {
            LightProbes probes = LightmapSettings.lightProbes;
            float[] saved = probes.coefficients;
            var e = Assert.Throws<ArgumentException>(() => probes.coefficients = new float[27]);
            Assert.AreEqual("Coefficients array must have probeCount*9*3 elements", e.Message);
            Assert.AreEqual(saved, probes.coefficients);
            var replaced = new float[4 * 27];
            replaced[3 * 27 + 5] = 7;
            probes.coefficients = replaced;
            Assert.AreEqual(replaced, probes.coefficients);
            probes.coefficients = saved;
        }

        [Test]
        public void AProbeSetMadeByAScriptHasNoEngineObject()
        {
            var probes = new LightProbes();
            Assert.Throws<NullReferenceException>(() =>
                                                  { int n = probes.count; });
        }
    }
}
