using System.Collections.Generic;
using VarurIzorov;

namespace Pathfinding
{
    // Replaces a path's points by a smoother curve through or near them: neighbour averaging, cubic
    // Bezier segments, corner offsetting by repeated doubling, or cubic Hermite segments sampled evenly.
    public class CurveSmoother : PathPostProcessorComponent
    {
        public enum SmoothingKind
        {
            Averaging = 0,
            Bezier = 1,
            OffsetCorners = 2,
            Hermite = 3,
        }

        const float kMinSegmentLength = 0.005f;
        const int kMaxOffsetIterations = 12;

        public SmoothingKind kind = SmoothingKind.Averaging;
        public int subdivisions = 2;
        public int iterations = 2;
        public float strength = 0.5f;
        public bool uniformLength = true;
        public float maxSegmentLength = 2f;
        public float bezierTangentLength = 0.4f;
        public float offset = 0.2f;
        public float hermiteFactor = 0.1f;

        public override PathDataFlags AcceptedData
        {
            get {
                return PathDataFlags.Any;
            }
        }

        public override PathDataFlags ProducedData
        {
            get {
                return iterations == 0 && kind == SmoothingKind.Averaging && !uniformLength
                           ? PathDataFlags.ExactPoints | PathDataFlags.Points
                           : PathDataFlags.Points;
            }
        }

        public override void Process(Path path, PathDataFlags handedOver)
        {
            if (path.points == null)
            {
                Debug.LogWarning("The curve smoother was handed a path without points");
                return;
            }
            switch (kind)
            {
            case SmoothingKind.Averaging: path.points = Averaging(path.points); break;
            case SmoothingKind.Bezier: path.points = Bezier(path.points); break;
            case SmoothingKind.OffsetCorners: path.points = OffsetCorners(path.points); break;
            case SmoothingKind.Hermite: path.points = Hermite(path.points); break;
            }
        }

        Vector3[] Averaging(Vector3[] p)
        {
            if (p.Length <= 2)
                return p;
            Vector3[] q = uniformLength ? UniformResample(p) : EvenSplit(p, subdivisions < 0 ? 0 : subdivisions);
            for (int pass = 0; pass < iterations; pass++)
            {
                Vector3 previous = q[0];
                for (int i = 1; i < q.Length - 1; i++)
                {
                    Vector3 current = q[i];
                    q[i] = Vector3.Lerp(current, (previous + q[i + 1]) / 2f, strength);
                    previous = current;
                }
            }
            return q;
        }

        static Vector3[] EvenSplit(Vector3[] p, int s)
        {
            if (s == 0)
                return p;
            int parts = 1 << s;
            var q = new Vector3[parts * (p.Length - 1) + 1];
            for (int i = 0; i < p.Length - 1; i++)
            {
                for (int j = 0; j < parts; j++)
                    q[i * parts + j] = Vector3.Lerp(p[i], p[i + 1], (float)j / parts);
            }
            q[q.Length - 1] = p[p.Length - 1];
            return q;
        }

        Vector3[] UniformResample(Vector3[] p)
        {
            if (maxSegmentLength < kMinSegmentLength)
                maxSegmentLength = kMinSegmentLength;
            var steps = new int[p.Length - 1];
            int total = 1;
            for (int i = 0; i < steps.Length; i++)
            {
                steps[i] = Mathf.FloorToInt(Vector3.Distance(p[i], p[i + 1]) / maxSegmentLength);
                total += steps[i];
            }
            var q = new Vector3[total];
            int at = 0;
            for (int i = 0; i < steps.Length; i++)
            {
                for (int j = 0; j < steps[i]; j++)
                    q[at++] = p[i] + (p[i + 1] - p[i]) * ((float)j / steps[i]);
            }
            q[at] = p[p.Length - 1];
            return q;
        }

        // Fewer than two points give no segment to bend.
        Vector3[] Bezier(Vector3[] p)
        {
            if (p.Length < 2)
                return p;
            int sub = 1 << (subdivisions < 0 ? 0 : subdivisions);
            int n = p.Length;
            var result = new Vector3[sub * (n - 1) + 1];
            for (int i = 0; i < n - 1; i++)
            {
                Vector3 incoming = (i == 0 ? p[1] - p[0] : p[i + 1] - p[i - 1]) * bezierTangentLength;
                Vector3 outgoing = (i == n - 2 ? p[i] - p[i + 1] : p[i] - p[i + 2]) * bezierTangentLength;
                Vector3 c1 = p[i] + incoming, c2 = p[i + 1] + outgoing;
                for (int j = 0; j < sub; j++)
                    result[i * sub + j] = PathMath.CubicBezier(p[i], c1, c2, p[i + 1], (float)j / sub);
            }
            result[result.Length - 1] = p[n - 1];
            return result;
        }

        Vector3[] OffsetCorners(Vector3[] p)
        {
            int n = p.Length;
            if (n <= 2 || iterations <= 0)
                return p;
            if (iterations > kMaxOffsetIterations)
            {
                Debug.LogWarning("The curve smoother offsets corners at most " + kMaxOffsetIterations + " times, not " +
                                 iterations);
                return p;
            }
            int size = (1 << iterations) * (n - 2) + 2;
            var a = new Vector3[size];
            var b = new Vector3[size];
            System.Array.Copy(p, a, n);
            for (int k = 0; k < iterations; k++)
            {
                int m = (1 << k) * (n - 2);
                for (int i = 0; i <= m; i++)
                {
                    Vector3 start = a[i], end = a[i + 1];
                    Vector3 normal = Vector3.Cross(end - start, Vector3.up).normalized;
                    b[2 * i] = start;
                    b[2 * i + 1] = end;
                    if (i != 0 && !PolygonMath.AreColinear(start, end, a[i - 1]))
                        b[2 * i] += normal * (PolygonMath.TwiceArea(start, end, a[i - 1]) <= 0f ? offset : -offset);
                    if (i < m && !PolygonMath.AreColinear(start, end, a[i + 2]))
                        b[2 * i + 1] += normal * (PolygonMath.TwiceArea(start, end, a[i + 2]) <= 0f ? offset : -offset);
                }
                b[(1 << (k + 1)) * (n - 2) + 1] = a[m + 1];
                Vector3[] swap = a;
                a = b;
                b = swap;
            }
            return a;
        }

        // A segment of no length has no direction to sample along; it is passed over.
        Vector3[] Hermite(Vector3[] p)
        {
            if (!(maxSegmentLength > 0f))
            {
                Debug.LogWarning("The curve smoother samples Hermite segments only at a spacing above 0");
                return p;
            }
            if (p.Length < 2)
                return p;
            var result = new List<Vector3>();
            Vector3 tangentA = (p[1] - p[0]).normalized;
            for (int i = 0; i < p.Length - 1; i++)
            {
                float length = Vector3.Distance(p[i], p[i + 1]);
                Vector3 tangentB = i < p.Length - 2
                                       ? ((p[i + 2] - p[i + 1]).normalized - (p[i] - p[i + 1]).normalized).normalized
                                       : (p[i + 1] - p[i]).normalized;
                if (length > 0f)
                {
                    Vector3 c1 = tangentA * length * hermiteFactor, c2 = tangentB * length * hermiteFactor;
                    for (float d = 0f; d <= length; d += maxSegmentLength)
                    {
                        float t = d * (1f / length), t2 = t * t, t3 = t2 * t;
                        result.Add((2f * t3 - 3f * t2 + 1f) * p[i] + (-2f * t3 + 3f * t2) * p[i + 1] +
                                   (t3 - 2f * t2 + t) * c1 + (t3 - t2) * c2);
                    }
                }
                tangentA = tangentB;
            }
            if (result.Count == 0)
                return p;
            result[result.Count - 1] = p[p.Length - 1];
            return result.ToArray();
        }
    }
}
