using System;
using VarurIzorov;

// A travel to a goal along a path: the object runs the smooth curve through the points, and on
// request faces a point a little ahead on it.
public partial class TweenEngine
{
    void SetUpTravelPath()
    {
        Vector3[] points = PathPoints(args["path"]);
        if (points.Length < 2)
        {
            Debug.LogError("Tween " + tweenId + ": a path needs at least two points, this one has " + points.Length);
            Finish();
            return;
        }
        Vector3 current = hostTransform.position;
        bool startAtCurrent = !args.Contains("startatcurrent") || (bool)args["startatcurrent"];
        if (current != points[0] && startAtCurrent)
        {
            var withCurrent = new Vector3[points.Length + 1];
            withCurrent[0] = current;
            Array.Copy(points, 0, withCurrent, 1, points.Length);
            points = withCurrent;
        }
        vecTrack = MakeControlPoints(points);
        pathSpline = new TweenSpline(vecTrack);
        // The length runs through the lead-in and lead-out points too, as the curve's ends are shaped by them.
        if (args.Contains("speed"))
            DurationFromSpeed(MeasurePath(vecTrack));
    }

    // A copy of a point array, or the world positions of a Transform array; null has no points.
    static Vector3[] PathPoints(object path)
    {
        if (path == null)
            return new Vector3[0];
        if (path.GetType() == typeof(Vector3[]))
            return (Vector3[])((Vector3[])path).Clone();
        return PositionsOf((Transform[])path);
    }

    void ApplyTravelPath()
    {
        KeepPrePosition();
        float t = curveFn(0f, 1f, progress);
        WritePosition(pathSpline.PointAt(Mathf.Clamp01(t)));
        if (args.Contains("facetravel") && (bool)args["facetravel"])
        {
            float lead = args.Contains("leadfraction") ? (float)args["leadfraction"] : TweenDefaults.leadFraction;
            float ahead = curveFn(0f, 1f, Mathf.Min(1f, progress + lead));
            args["facetarget"] = pathSpline.PointAt(Mathf.Clamp01(ahead));
        }
        HandOverPosition();
    }
}
