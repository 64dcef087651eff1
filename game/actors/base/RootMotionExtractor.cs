using System.Collections;
using VarurIzorov;

// One animation state's measured reference-bone motion: where the bone is and where it heads at
// the clip's start and end, now and one frame ago.
public struct AnimInfo
{
    public float savedTime;
    public float previousTime;
    public float savedWeight;
    public float effectiveWeight;
    public Vector3 currentPosition;
    public Vector3 previousPosition;
    public Vector3 startPosition;
    public Vector3 endPosition;
    public Vector3 currentHeading;
    public Vector3 previousHeading;
    public Vector3 startHeading;
    public Vector3 endHeading;
    public Quaternion cycleRotation;
}

// Measures each frame how far the playing animations moved a reference bone (the hips) relative
// to the model's root, blended with the engine's layer rules, hands it to the actor classes as
// deltaPosition (and deltaRotation), and pins the bone back so that the clip plays on the spot.
// The actor classes call UpdateMotion from their own update and move their controller by it.
public class RootMotionExtractor : MonoBehaviour
{
    const string BoneName = "hips";
    const string BoneNamePart = "pelvis";

    public Transform root;
    public Animation animationComponent;
    public AnimationClip[] clips = new AnimationClip[0];
    public Transform referenceBone;
    Hashtable stateInfos = new Hashtable();
    public Vector3 referenceAxis = Vector3.right;
    Vector3 bonePosition;
    public int mode = 3;
    public bool applyToRoot = true;
    Vector3 delta = Vector3.zero;
    Vector3 stepPosition;
    Quaternion rotationDelta = Quaternion.identity;
    AnimInfo scratch;
    public bool debugOutput = true;
    public float gizmoLength = 0.25f;
    bool firstFrame = true;
    int maxLayer;
    int minLayer;

    public Vector3 deltaPosition
    {
        get {
            return delta;
        }
    }

    public Quaternion deltaRotation
    {
        get {
            return rotationDelta;
        }
    }

    public Vector3 deltaEulerAngles
    {
        get {
            return rotationDelta.eulerAngles;
        }
    }

    Vector3 BonePosition()
    {
        Vector3 p = root.InverseTransformPoint(referenceBone.position);
        if (mode != 2)
            p.y = 0f;
        return p;
    }

    Vector3 BoneHeading()
    {
        Vector3 h = root.InverseTransformDirection(referenceBone.TransformDirection(referenceAxis));
        h.y = 0f;
        return h;
    }

    bool IsMeasured(AnimationState state)
    {
        foreach (AnimationClip clip in clips)
            if (clip != null && clip.name == state.name)
                return true;
        return false;
    }

    public void Setup()
    {
        if (animationComponent == null)
            animationComponent = animation;
        if (animationComponent == null)
            Debug.LogError("Root motion has no animation to measure", this);
        else if (debugOutput)
            Debug.Log("Root motion measures the animation of " + name);
        if (root == null)
        {
            root = transform;
            if (debugOutput)
                Debug.Log("Root motion moves " + root.name);
        }
        if (referenceBone == null)
            referenceBone = FindReferenceBone();
        if (referenceBone == null)
            Debug.LogError("Root motion found no reference bone under " + name);
        else if (debugOutput)
            Debug.LogWarning("Root motion follows the bone " + referenceBone.name);
        stateInfos = new Hashtable();
        if (animationComponent == null || referenceBone == null)
            return;
        bool wasPlaying = animationComponent.isPlaying;
        foreach (AnimationState state in animationComponent)
            if (IsMeasured(state))
                stateInfos[state] = new AnimInfo { savedTime = state.normalizedTime, savedWeight = state.weight };
        animationComponent.Sample();
        animationComponent.Stop();
        animationComponent.enabled = true;
        foreach (AnimationState state in animationComponent)
        {
            if (!stateInfos.ContainsKey(state))
                continue;
            scratch = (AnimInfo)stateInfos[state];
            bool wasEnabled = state.enabled;
            WrapMode wrap = state.wrapMode;
            state.weight = 1f;
            state.enabled = true;
            state.wrapMode = WrapMode.Once;
            state.normalizedTime = 0f;
            animationComponent.Sample();
            scratch.startPosition = scratch.currentPosition = BonePosition();
            scratch.startHeading = scratch.currentHeading = BoneHeading();
            state.normalizedTime = 1f;
            animationComponent.Sample();
            scratch.endPosition = BonePosition();
            scratch.endHeading = BoneHeading();
            scratch.cycleRotation = Quaternion.FromToRotation(scratch.startHeading, scratch.endHeading);
            state.normalizedTime = 0f;
            state.weight = 0f;
            state.enabled = wasEnabled;
            state.wrapMode = wrap;
            animationComponent.Sample();
            stateInfos[state] = scratch;
        }
        foreach (AnimationState state in animationComponent)
        {
            if (!stateInfos.ContainsKey(state))
                continue;
            scratch = (AnimInfo)stateInfos[state];
            state.weight = scratch.savedWeight;
            state.normalizedTime = scratch.savedTime;
        }
        if (wasPlaying)
            animationComponent.Play();
        else
            animationComponent.Stop();
    }

    // By name first (the last match wins), else the last transform with children that draws nothing.
    Transform FindReferenceBone()
    {
        Transform found = null;
        Transform[] all = GetComponentsInChildren<Transform>();
        foreach (Transform t in all)
        {
            string lower = t.name.ToLowerInvariant();
            if (lower == BoneName || lower.Contains(BoneNamePart))
                found = t;
        }
        if (found != null)
            return found;
        foreach (Transform t in all)
            if (t.GetComponent<Renderer>() == null && t.childCount > 0)
                found = t;
        return found;
    }

    static float Fraction(float x) { return x - Mathf.Floor(x); }

    public void UpdateMotion()
    {
        if (animationComponent == null || referenceBone == null || !animationComponent.isPlaying)
        {
            delta = Vector3.zero;
            rotationDelta = Quaternion.identity;
            return;
        }
        maxLayer = int.MinValue;
        minLayer = int.MaxValue;
        foreach (AnimationState state in animationComponent)
        {
            if (!stateInfos.ContainsKey(state))
                continue;
            scratch = (AnimInfo)stateInfos[state];
            maxLayer = Mathf.Max(maxLayer, state.layer);
            minLayer = Mathf.Min(minLayer, state.layer);
            scratch.savedTime = state.normalizedTime;
            scratch.savedWeight = state.weight;
            state.weight = 0f;
            stateInfos[state] = scratch;
        }
        WeighLayers();
        delta = Vector3.zero;
        rotationDelta = Quaternion.identity;
        foreach (AnimationState state in animationComponent)
        {
            if (!stateInfos.ContainsKey(state))
                continue;
            scratch = (AnimInfo)stateInfos[state];
            if (scratch.effectiveWeight < 0.01f || state.blendMode == AnimationBlendMode.Additive)
                continue;
            state.weight = 1f;
            state.time = state.time - Time.deltaTime * state.speed;
            scratch.previousTime = state.normalizedTime;
            animationComponent.Sample();
            scratch.previousHeading = BoneHeading();
            scratch.previousPosition = BonePosition();
            state.normalizedTime = scratch.savedTime;
            animationComponent.Sample();
            scratch.currentPosition = BonePosition();
            scratch.currentHeading = BoneHeading();
            bool wrapped = Fraction(scratch.savedTime) < Fraction(scratch.previousTime);
            if (wrapped)
                stepPosition = ((scratch.endPosition - scratch.previousPosition) +
                                (scratch.currentPosition - scratch.startPosition)) *
                               scratch.effectiveWeight;
            else
                stepPosition = (scratch.currentPosition - scratch.previousPosition) * scratch.effectiveWeight;
            if (mode == 3)
            {
                stepPosition =
                    Quaternion.FromToRotation(scratch.currentHeading, scratch.cycleRotation * referenceAxis) *
                    stepPosition;
                Quaternion change = wrapped
                                        ? Quaternion.FromToRotation(scratch.startHeading, scratch.currentHeading) *
                                              Quaternion.FromToRotation(scratch.previousHeading, scratch.endHeading)
                                        : Quaternion.FromToRotation(scratch.previousHeading, scratch.currentHeading);
                rotationDelta = rotationDelta * Quaternion.Slerp(Quaternion.identity, change, scratch.effectiveWeight);
            }
            delta += stepPosition;
            state.weight = 0f;
            stateInfos[state] = scratch;
        }
        foreach (AnimationState state in animationComponent)
            if (stateInfos.ContainsKey(state))
                state.weight = ((AnimInfo)stateInfos[state]).savedWeight;
        animationComponent.Sample();
        if (firstFrame)
        {
            delta = BonePosition();
            rotationDelta = Quaternion.FromToRotation(Vector3.right, BoneHeading());
            if (mode == 3)
                delta = Quaternion.FromToRotation(BoneHeading(), Vector3.right) * delta;
            firstFrame = false;
        }
        PinBone();
        if (debugOutput)
        {
            Debug.DrawRay(referenceBone.position, referenceBone.TransformDirection(referenceAxis) * gizmoLength,
                          Color.red);
            Debug.DrawRay(root.position, root.forward * gizmoLength, Color.blue);
            Debug.DrawRay(root.position, root.right * gizmoLength, Color.red);
            Debug.DrawRay(root.position, root.up * gizmoLength, Color.green);
        }
        if (applyToRoot)
        {
            if (mode == 3)
                root.localRotation = root.localRotation * rotationDelta;
            root.Translate(delta, Space.Self);
        }
    }

    // From the top layer down, each layer takes what the layers above it left.
    void WeighLayers()
    {
        float remaining = 1f;
        for (int layer = maxLayer; layer >= minLayer; layer--)
        {
            float sum = 0f;
            foreach (AnimationState state in animationComponent)
            {
                if (state.layer != layer || !stateInfos.ContainsKey(state))
                    continue;
                scratch = (AnimInfo)stateInfos[state];
                scratch.effectiveWeight = state.enabled && remaining > 0f ? remaining * scratch.savedWeight : 0f;
                sum += scratch.effectiveWeight;
                stateInfos[state] = scratch;
            }
            if (sum > 1f)
            {
                foreach (AnimationState state in animationComponent)
                {
                    if (state.layer != layer || !stateInfos.ContainsKey(state))
                        continue;
                    scratch = (AnimInfo)stateInfos[state];
                    scratch.effectiveWeight /= sum;
                    stateInfos[state] = scratch;
                }
                sum = 1f;
            }
            remaining -= sum;
        }
    }

    // The effective weight the layer rules gave a measured state in the last update.
    public float EffectiveWeight(AnimationState state)
    {
        return stateInfos.ContainsKey(state) ? ((AnimInfo)stateInfos[state]).effectiveWeight : 0f;
    }

    void PinBone()
    {
        bonePosition = referenceBone.localPosition;
        if (mode == 0)
            delta = Vector3.forward * Vector3.Dot(delta, Vector3.forward);
        else
            bonePosition.x = 0f;
        bonePosition.z = 0f;
        referenceBone.localPosition = bonePosition;
        if (mode == 3)
            referenceBone.localRotation =
                Quaternion.FromToRotation(BoneHeading(), Vector3.right) * referenceBone.localRotation;
    }
}
