using VarurIzorov;

namespace Pathfinding
{
    // A path follower that walks with its animation: the walk clip plays faster the faster the object
    // goes forward and fades out below `restSpeed`; at each arrival an effect may be left behind.
    public class AnimatedFollower : PathFollower
    {
        public const string kWalkClip = "forward";
        // Held at its last frame beneath the walk, so the object stands in it while the walk fades.
        public const string kStandClip = "awake";
        public const int kWalkLayer = 10;
        const float kBlendSeconds = 0.2f;
        const float kEffectSpacing = 1f;

        public float restSpeed = 0.4f;
        public float walkAnimationScale = 0.2f;
        public GameObject arrivalEffect;
        public Vector3 lastEffectPosition;
        // The velocity of the last frame, in the object's own axes.
        public Vector3 localVelocity;
        Animation clips;

        protected override void Start()
        {
            clips = GetComponent<Animation>();
            if (clips != null && clips[kWalkClip] != null && clips[kStandClip] != null)
            {
                clips[kWalkClip].layer = kWalkLayer;
                clips.Play(kStandClip);
                clips.Play(kWalkClip);
                AnimationState stand = clips[kStandClip];
                stand.wrapMode = WrapMode.Once;
                stand.speed = 0f;
                stand.normalizedTime = 1f;
            }
            base.Start();
        }

        protected override void Update()
        {
            Vector3 velocity = Vector3.zero;
            if (moveEnabled)
            {
                velocity = ComputeVelocity(FootPoint());
                if (steerDirection != Vector3.zero)
                    TurnTowards(steerDirection);
                if (velocity.sqrMagnitude <= restSpeed * restSpeed)
                    velocity = Vector3.zero;
                if (navmeshMover != null)
                    navmeshMover.Move(FootPoint(), velocity);
                else if (controller != null)
                    controller.SimpleMove(velocity);
                else
                    Debug.LogWarning("The animated follower " + name +
                                     " has nothing to move with: no navigation-mesh mover, no character controller");
            }
            localVelocity = cachedTransform.InverseTransformDirection(velocity);
            if (clips == null || clips[kWalkClip] == null)
                return;
            if (localVelocity.magnitude <= restSpeed)
                clips.Blend(kWalkClip, 0f, kBlendSeconds);
            else
            {
                clips.Blend(kWalkClip, 1f, kBlendSeconds);
                clips[kWalkClip].speed = localVelocity.z * walkAnimationScale;
            }
        }

        protected override void OnArrived()
        {
            if (arrivalEffect == null || (cachedTransform.position - lastEffectPosition).magnitude <= kEffectSpacing)
                return;
            Object.Instantiate(arrivalEffect, cachedTransform.position, cachedTransform.rotation);
            lastEffectPosition = cachedTransform.position;
        }

        protected override Vector3 FootPoint() { return cachedTransform.position; }
    }
}
