using System.Collections;
using System.Collections.Generic;
using VarurIzorov;

// A bolt that flies along a named path's curve (x the normalised flight time, y and z its height
// and forward offset), then shakes the camera and strikes what stands where it lands.
public class PathBolt : ProjectileBase
{
    const string LandingShake = "BoltLanding";

    public List<Vector3> points = new List<Vector3>();
    public float flightTime = 0.8f;
    public float shakeTime = 0.2f;
    public float hitRadius = 0.5f;

    public void SetPath(Vector3[] path, float scale, float yaw)
    {
        points.Clear();
        if (path != null)
            foreach (Vector3 p in path)
                points.Add(new Vector3(p.x, p.y, p.z * scale));
        transform.Rotate(Vector3.up, yaw, Space.World);
        StopCoroutine("Flight");
        StartCoroutine("Flight");
    }

    IEnumerator Flight()
    {
        Vector3 offset = Vector3.zero, start = transform.position;
        for (float t = 0f; t < flightTime; t += Time.deltaTime)
        {
            float u = t / flightTime;
            for (int k = 0; k + 1 < points.Count; k++)
            {
                if (points[k].x <= u && u <= points[k + 1].x)
                {
                    float span = points[k + 1].x - points[k].x;
                    float f = span > 0f ? (u - points[k].x) / span : 0f;
                    offset.y = Mathf.Lerp(points[k].y, points[k + 1].y, f);
                    offset.z = Mathf.Lerp(points[k].z, points[k + 1].z, f);
                    break;
                }
            }
            transform.position = start + transform.rotation * offset;
            yield return null;
        }
        CameraFollow follow = Camera.main != null ? Camera.main.GetComponent<CameraFollow>() : null;
        if (follow != null)
            follow.Shake(LandingShake, shakeTime);
        foreach (Collider c in Physics.OverlapSphere(transform.position, hitRadius, ActorController.HittableLayersMask))
            if (c.transform != owner)
                Deliver(c);
    }
}
