using System.Collections;
using VarurIzorov;

// The battle camera: every frame after the scene moved, it stands at a fixed yaw, pitch and distance
// from its target and looks just above it, plus a shake (a named path read as a curve of vertical
// displacement over time) or a camera animation (a clip of the rig object). The actors shake it on
// hits; one user option picks the near or the far view.
public class CameraFollow : MonoBehaviour
{
    public Transform target;
    public Transform shakeOffset;
    public Transform animationRig;
    public float yaw = 45f;
    public float nearPitch = 45f;
    public Vector3 lookOffset = new Vector3(0f, 1f, 0f);
    public float nearDistance = 8f;
    public float pitch = 45f;
    public float distance = 15f;
    public bool shaking;
    public bool animating;

    void Start()
    {
        if (camera != null)
            camera.backgroundColor = RenderSettings.fogColor;
        if (ActorScene.Hud != null)
            ActorScene.Hud.ResetBattlePanels();
        SetViewOption(GameState.GetOptionToggle());
    }

    public void SetViewOption(bool far)
    {
        pitch = far ? 57f : nearPitch;
        distance = far ? 12f : nearDistance;
    }

    public void SetTarget(Transform t)
    {
        target = t;
        if (t != null)
            PlaceAt(t.position);
    }

    public void PlaceAt(Vector3 p)
    {
        Quaternion q = Quaternion.Euler(0f, yaw, 0f) * Quaternion.Euler(pitch, 0f, 0f);
        Vector3 look = p + lookOffset;
        transform.position = look + (q * Vector3.up) * distance;
        transform.LookAt(look);
    }

    public bool IsBusy() { return shaking || animating; }

    // A shake asked for while busy is dropped.
    public void Shake(string name, float duration)
    {
        if (IsBusy())
            return;
        StartCoroutine(ShakeRoutine(name, duration));
    }

    public void PlayAnimation(int index, float speed, float duration)
    {
        if (animating)
            return;
        shaking = false;
        StartCoroutine(AnimationRoutine(index, speed, duration));
    }

    void LateUpdate()
    {
        if (target == null)
            return;
        PlaceAt(target.position);
        if (shaking && shakeOffset != null)
            transform.position += shakeOffset.position;
        else if (animating && animationRig != null)
            transform.position += transform.rotation * animationRig.position;
    }

    // The displacement at normalised time u on the curve, or false between no two of its points.
    public static bool CurveValue(Vector3[] curve, float u, out float value)
    {
        value = 0f;
        if (curve == null)
            return false;
        for (int k = 0; k + 1 < curve.Length; k++)
        {
            if (curve[k].x <= u && u <= curve[k + 1].x)
            {
                float span = curve[k + 1].x - curve[k].x;
                value = Mathf.Lerp(curve[k].y, curve[k + 1].y, span > 0f ? (u - curve[k].x) / span : 0f);
                return true;
            }
        }
        return false;
    }

    // Without a path of that name the shake still runs its time, with no displacement.
    IEnumerator ShakeRoutine(string name, float duration)
    {
        shaking = true;
        Vector3[] curve = NamedPath.GetPath(name);
        for (float t = 0f; t < duration && shaking; t += Time.deltaTime)
        {
            float value;
            if (shakeOffset != null && CurveValue(curve, t / duration, out value))
                shakeOffset.position = transform.TransformDirection(Vector3.up) * value;
            yield return null;
        }
        shaking = false;
    }

    IEnumerator AnimationRoutine(int index, float speed, float duration)
    {
        animating = true;
        Animation rig = animationRig != null ? animationRig.animation : null;
        if (rig != null)
        {
            animationRig.position = Vector3.zero;
            animationRig.rotation = Quaternion.identity;
            int count = 0;
            AnimationState chosen = null;
            foreach (AnimationState state in rig)
            {
                if (count++ == index)
                {
                    chosen = state;
                    break;
                }
            }
            if (chosen != null)
            {
                chosen.speed = speed;
                rig.Play(chosen.name);
                float wait = duration > 0f ? duration : (speed != 0f ? chosen.length / speed : 0f);
                yield return new WaitForSeconds(wait);
            }
            rig.Stop();
        }
        animating = false;
    }
}
