using System;
using System.Collections.Generic;
using VarurIzorov;

namespace Pathfinding
{
    // Plane geometry in the horizontal x-z plane (y is ignored unless an operation says otherwise).
    // Twice the signed area of a, b, c is positive when a -> b -> c turns counter-clockwise seen from
    // above. The integer forms multiply in 64 bits: thousandths of a world unit overflow 32-bit products
    // for edges longer than about 46 units.
    public static class PolygonMath
    {
        const int kMaxHullRounds = 10000;
        const double kSmallestPositiveFloat = 1.401298464324817e-45;

        static readonly List<Vector3> hullBuffer = new List<Vector3>();

        public static long TwiceArea(Int3 a, Int3 b, Int3 c)
        {
            return ((long)b.x - a.x) * ((long)c.z - a.z) - ((long)c.x - a.x) * ((long)b.z - a.z);
        }

        public static long AreaUnhalved(Int3 a, Int3 b, Int3 c) { return TwiceArea(a, b, c); }

        public static float TwiceArea(Vector3 a, Vector3 b, Vector3 c) { return (float)TwiceAreaExact(a, b, c); }

        public static float AreaUnhalved(Vector3 a, Vector3 b, Vector3 c) { return TwiceArea(a, b, c); }

        static double TwiceAreaExact(Vector3 a, Vector3 b, Vector3 c)
        {
            return ((double)b.x - a.x) * ((double)c.z - a.z) - ((double)c.x - a.x) * ((double)b.z - a.z);
        }

        // The triangle must be given clockwise seen from above; points on its edges are inside.
        public static bool PointInside(Vector3 a, Vector3 b, Vector3 c, Vector3 p)
        {
            return ClockwiseOrFlat(a, b, p) && ClockwiseOrFlat(b, c, p) && ClockwiseOrFlat(c, a, p);
        }

        // Crossing number with half-open edges, so a point on a shared vertex counts once.
        public static bool PointInside(Vector2[] polygon, Vector2 p)
        {
            bool inside = false;
            for (int i = 0, j = polygon.Length - 1; i < polygon.Length; j = i++)
            {
                if (Crosses(polygon[i].x, polygon[i].y, polygon[j].x, polygon[j].y, p.x, p.y))
                    inside = !inside;
            }
            return inside;
        }

        public static bool PointInside(Vector3[] polygon, Vector3 p)
        {
            bool inside = false;
            for (int i = 0, j = polygon.Length - 1; i < polygon.Length; j = i++)
            {
                if (Crosses(polygon[i].x, polygon[i].z, polygon[j].x, polygon[j].z, p.x, p.z))
                    inside = !inside;
            }
            return inside;
        }

        static bool Crosses(float xi, float yi, float xj, float yj, float px, float py)
        {
            return ((yi <= py && py < yj) || (yj <= py && py < yi)) && px < (xj - xi) * (py - yi) / (yj - yi) + xi;
        }

        public static bool RightOrOnLine(Vector3 a, Vector3 b, Vector3 p) { return TwiceAreaExact(a, b, p) <= 0.0; }

        public static bool RightOrOnLine(Int3 a, Int3 b, Int3 p) { return TwiceArea(a, b, p) <= 0; }

        public static bool ClockwiseOrFlat(Vector3 a, Vector3 b, Vector3 c)
        {
            return TwiceAreaExact(a, b, c) <= kSmallestPositiveFloat;
        }

        public static bool TurnsClockwise(Vector3 a, Vector3 b, Vector3 c) { return TwiceAreaExact(a, b, c) < 0.0; }

        public static bool TurnsClockwise(Int3 a, Int3 b, Int3 c) { return TwiceArea(a, b, c) < 0; }

        public static bool AreColinear(Int3 a, Int3 b, Int3 c) { return TwiceArea(a, b, c) == 0; }

        public static bool AreColinear(Vector3 a, Vector3 b, Vector3 c)
        {
            return Mathf.Approximately(TwiceArea(a, b, c), 0f);
        }

        public static bool StraddlesLine(Vector3 a, Vector3 b, Vector3 c, Vector3 d)
        {
            return RightOrOnLine(a, b, c) != RightOrOnLine(a, b, d);
        }

        public static bool SegmentsCross(Vector3 start1, Vector3 end1, Vector3 start2, Vector3 end2)
        {
            float u, v;
            return CrossingFactors(start1, end1, start2, end2, out u, out v) && u >= 0f && u <= 1f && v >= 0f &&
                   v <= 1f;
        }

        public static bool CrossingFactors(Vector3 start1, Vector3 end1, Vector3 start2, Vector3 end2, out float u,
                                           out float v)
        {
            Vector3 dir1 = end1 - start1;
            Vector3 dir2 = end2 - start2;
            float den = dir2.z * dir1.x - dir2.x * dir1.z;
            if (den == 0f)
            {
                u = 0f;
                v = 0f;
                return false;
            }
            u = (dir2.x * (start1.z - start2.z) - dir2.z * (start1.x - start2.x)) / den;
            v = (dir1.x * (start1.z - start2.z) - dir1.z * (start1.x - start2.x)) / den;
            return true;
        }

        public static float CrossingFactors(Vector3 start1, Vector3 end1, Vector3 start2, Vector3 end2)
        {
            float u, v;
            return CrossingFactors(start1, end1, start2, end2, out u, out v) ? u : -1f;
        }

        public static Vector3 LineCrossing(Vector3 start1, Vector3 end1, Vector3 start2, Vector3 end2)
        {
            bool intersects;
            return LineCrossing(start1, end1, start2, end2, out intersects);
        }

        public static Vector3 LineCrossing(Vector3 start1, Vector3 end1, Vector3 start2, Vector3 end2,
                                           out bool intersects)
        {
            return LineCrossingByDirection(start1, end1 - start1, start2, end2 - start2, out intersects);
        }

        public static Vector3 LineCrossingByDirection(Vector3 start1, Vector3 dir1, Vector3 start2, Vector3 dir2)
        {
            bool intersects;
            return LineCrossingByDirection(start1, dir1, start2, dir2, out intersects);
        }

        public static Vector3 LineCrossingByDirection(Vector3 start1, Vector3 dir1, Vector3 start2, Vector3 dir2,
                                                      out bool intersects)
        {
            float u, v;
            intersects = CrossingFactors(start1, start1 + dir1, start2, start2 + dir2, out u, out v);
            return intersects ? start1 + dir1 * u : start1;
        }

        public static Vector3 SegmentCrossing(Vector3 start1, Vector3 end1, Vector3 start2, Vector3 end2,
                                              out bool intersects)
        {
            float u, v;
            intersects =
                CrossingFactors(start1, end1, start2, end2, out u, out v) && u >= 0f && u <= 1f && v >= 0f && v <= 1f;
            return intersects ? start1 + (end1 - start1) * u : start1;
        }

        // Separating axes of an axis-aligned box and a segment, on all three axes.
        public static bool SegmentHitsBox(Vector3 centre, Vector3 halfSize, Vector3 p1, Vector3 p2)
        {
            Vector3 a = p1 - centre;
            Vector3 b = p2 - centre;
            Vector3 m = (a + b) * 0.5f;
            Vector3 d = a - m;
            Vector3 ad = new Vector3(Math.Abs(d.x), Math.Abs(d.y), Math.Abs(d.z));
            Vector3 e = halfSize;
            if (Math.Abs(m.x) > e.x + ad.x || Math.Abs(m.y) > e.y + ad.y || Math.Abs(m.z) > e.z + ad.z)
                return false;
            if (Math.Abs(m.y * d.z - m.z * d.y) > e.y * ad.z + e.z * ad.y)
                return false;
            if (Math.Abs(m.z * d.x - m.x * d.z) > e.x * ad.z + e.z * ad.x)
                return false;
            return Math.Abs(m.x * d.y - m.y * d.x) <= e.x * ad.y + e.y * ad.x;
        }

        public static float Dot(float x1, float y1, float z1, float x2, float y2, float z2)
        {
            return x1 * x2 + y1 * y2 + z1 * z2;
        }

        // Gift wrapping from the leftmost point; a walk that does not close is cut off with a warning.
        public static Vector3[] ConvexHull(Vector3[] points)
        {
            if (points.Length == 0)
                return new Vector3[0];
            lock (hullBuffer)
            {
                hullBuffer.Clear();
                int start = 0;
                for (int i = 1; i < points.Length; i++)
                {
                    if (points[i].x < points[start].x)
                        start = i;
                }
                int current = start;
                int rounds = 0;
                while (true)
                {
                    hullBuffer.Add(points[current]);
                    int endpoint = 0;
                    for (int k = 0; k < points.Length; k++)
                    {
                        if (endpoint == current || !RightOrOnLine(points[current], points[endpoint], points[k]))
                            endpoint = k;
                    }
                    if (endpoint == start)
                        break;
                    current = endpoint;
                    if (++rounds > kMaxHullRounds)
                    {
                        Debug.LogWarning("The convex hull did not close after " + kMaxHullRounds +
                                         " rounds; it is cut off there");
                        break;
                    }
                }
                return hullBuffer.ToArray();
            }
        }

        // Inserts 2^count - 1 points in every segment, spaced by the smooth step.
        public static Vector3[] SmoothSubdivide(Vector3[] path, int count)
        {
            if (count <= 0 || path.Length < 2)
                return path;
            int n = (int)Math.Pow(2, Math.Min(count, 30));
            var result = new Vector3[(path.Length - 1) * n + 1];
            int k = 0;
            for (int i = 0; i + 1 < path.Length; i++)
            {
                for (int step = 0; step < n; step++)
                    result[k++] = Vector3.Lerp(path[i], path[i + 1], Mathf.SmoothStep(0f, 1f, (float)step / n));
            }
            result[k] = path[path.Length - 1];
            return result;
        }

        public static Vector3 NearestTrianglePoint(Vector3[] triangle, Vector3 p)
        {
            return NearestTrianglePoint(triangle[0], triangle[1], triangle[2], p);
        }

        // Eberly's regions over the triangle's parameters s (along b - a) and t (along c - a).
        public static Vector3 NearestTrianglePoint(Vector3 a, Vector3 b, Vector3 c, Vector3 p)
        {
            Vector3 e0 = b - a;
            Vector3 e1 = c - a;
            Vector3 dv = a - p;
            float aa = Vector3.Dot(e0, e0);
            float bb = Vector3.Dot(e0, e1);
            float cc = Vector3.Dot(e1, e1);
            float d = Vector3.Dot(e0, dv);
            float e = Vector3.Dot(e1, dv);
            float det = aa * cc - bb * bb;
            float s = bb * e - cc * d;
            float t = bb * d - aa * e;
            if (s + t <= det)
            {
                if (s < 0f)
                {
                    if (t < 0f)
                    {
                        if (d < 0f)
                        {
                            t = 0f;
                            s = -d >= aa ? 1f : -d / aa;
                        }
                        else
                        {
                            s = 0f;
                            t = e >= 0f ? 0f : (-e >= cc ? 1f : -e / cc);
                        }
                    }
                    else
                    {
                        s = 0f;
                        t = e >= 0f ? 0f : (-e >= cc ? 1f : -e / cc);
                    }
                }
                else if (t < 0f)
                {
                    t = 0f;
                    s = d >= 0f ? 0f : (-d >= aa ? 1f : -d / aa);
                }
                else
                {
                    float inverse = det != 0f ? 1f / det : 0f;
                    s *= inverse;
                    t *= inverse;
                }
            }
            else if (s < 0f)
            {
                float tmp0 = bb + d;
                float tmp1 = cc + e;
                if (tmp1 > tmp0)
                {
                    float numer = tmp1 - tmp0;
                    float denom = aa - 2f * bb + cc;
                    s = numer >= denom ? 1f : numer / denom;
                    t = 1f - s;
                }
                else
                {
                    s = 0f;
                    t = tmp1 <= 0f ? 1f : (e >= 0f ? 0f : -e / cc);
                }
            }
            else if (t < 0f)
            {
                float tmp0 = bb + e;
                float tmp1 = aa + d;
                if (tmp1 > tmp0)
                {
                    float numer = tmp1 - tmp0;
                    float denom = aa - 2f * bb + cc;
                    t = numer >= denom ? 1f : numer / denom;
                    s = 1f - t;
                }
                else
                {
                    t = 0f;
                    s = tmp1 <= 0f ? 1f : (d >= 0f ? 0f : -d / aa);
                }
            }
            else
            {
                float numer = cc + e - bb - d;
                if (numer <= 0f)
                {
                    s = 0f;
                }
                else
                {
                    float denom = aa - 2f * bb + cc;
                    s = numer >= denom ? 1f : numer / denom;
                }
                t = 1f - s;
            }
            return a + s * e0 + t * e1;
        }
    }
}
