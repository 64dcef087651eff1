using System;
using System.Collections.Generic;
using System.Text;
using VarurIzorov;

namespace Pathfinding
{
    // Wall-clock time between matching start and end calls, under text tags or under small integer tags
    // registered up front; a report on the console. A tool for the kit's developers: nothing calls it
    // on the way of a search.
    public static class PathProfiler
    {
        public struct ProfilePoint
        {
            public DateTime startedAt;
            public TimeSpan accumulated;
            public int callCount;
        }

        static readonly Dictionary<string, ProfilePoint> tagPoints = new Dictionary<string, ProfilePoint>();
        static DateTime clockStart = DateTime.UtcNow;
        static ProfilePoint[] fastPoints;
        static string[] fastNames;

        public static void RegisterFastTags(string[] names)
        {
            fastNames = names;
            fastPoints = new ProfilePoint[names.Length];
        }

        public static void BeginFast(int tag) { fastPoints[tag].startedAt = DateTime.UtcNow; }

        public static void EndFast(int tag)
        {
            DateTime now = DateTime.UtcNow;
            fastPoints[tag].accumulated += now - fastPoints[tag].startedAt;
            fastPoints[tag].callCount++;
        }

        public static void BeginTag(string tag)
        {
            ProfilePoint point;
            tagPoints.TryGetValue(tag, out point);
            point.startedAt = DateTime.UtcNow;
            tagPoints[tag] = point;
        }

        public static void EndTag(string tag)
        {
            DateTime now = DateTime.UtcNow;
            ProfilePoint point;
            if (!tagPoints.TryGetValue(tag, out point))
            {
                Debug.LogError("The profile tag \"" + tag + "\" was never started");
                return;
            }
            point.accumulated += now - point.startedAt;
            point.callCount++;
            tagPoints[tag] = point;
        }

        public static void ClearAll()
        {
            tagPoints.Clear();
            clockStart = DateTime.UtcNow;
            if (fastPoints != null)
                Array.Clear(fastPoints, 0, fastPoints.Length);
        }

        public static void ReportFast()
        {
            var points = new List<KeyValuePair<string, ProfilePoint>>();
            for (int i = 0; i < fastPoints.Length; i++)
                points.Add(new KeyValuePair<string, ProfilePoint>(fastNames[i], fastPoints[i]));
            Debug.Log(Report(points, " took ", PathMath.kShortFormat, " - average ", PathMath.kDetailedFormat));
        }

        public static void ReportTags()
        {
            Debug.Log(Report(tagPoints, " used ", PathMath.kMillisecondFormat, " - each ", PathMath.kShortFormat));
        }

        static string Report(IEnumerable<KeyValuePair<string, ProfilePoint>> points, string took, string totalFormat,
                             string average, string averageFormat)
        {
            TimeSpan elapsed = DateTime.UtcNow - clockStart;
            var text = new StringBuilder("Path profile\n");
            foreach (KeyValuePair<string, ProfilePoint> point in points)
            {
                int calls = point.Value.callCount;
                if (calls < 1)
                    continue;
                double total = point.Value.accumulated.TotalMilliseconds;
                text.Append("  ")
                    .Append(point.Key)
                    .Append(took)
                    .Append(total.ToString(totalFormat))
                    .Append(" ms in ")
                    .Append(calls)
                    .Append(" call")
                    .Append(calls != 1 ? "s" : "")
                    .Append(average)
                    .Append((total / calls).ToString(averageFormat))
                    .Append(" ms\n");
            }
            text.Append("Measured over ").Append(elapsed.TotalSeconds.ToString(PathMath.kSecondsFormat)).Append(" s");
            return text.ToString();
        }
    }
}
