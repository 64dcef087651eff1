using System.Collections;

namespace VarurIzorov
{
    // Plays clips on the game object's hierarchy, one state per clip, blended by layer and weight.
    // Every shorter overload fills in its defaults and calls the fullest form: fade length 0.3,
    // target weight 1, play mode and queue mode 0.
    public sealed partial class Animation : Behaviour, IEnumerable
    {
        const float kDefaultFadeLength = 0.3f;

        public AnimationState this[string name]
        {
            get { return GetState(name); }
        }

        public void Stop(string name) { Internal_StopByName(name); }

        public void Rewind(string name) { Internal_RewindByName(name); }

        public bool Play() { return Play(PlayMode.StopSameLayer); }

        public bool Play(PlayMode mode) { return PlayDefaultAnimation(mode); }

        public bool Play(string animation) { return Play(animation, PlayMode.StopSameLayer); }

        public bool Play(PlayModeAlias mode) { return PlayDefaultAnimation((PlayMode)mode); }

        public bool Play(string animation, PlayModeAlias mode) { return Play(animation, (PlayMode)mode); }

        public void CrossFade(string animation, float fadeLength)
        {
            CrossFade(animation, fadeLength, PlayMode.StopSameLayer);
        }

        public void CrossFade(string animation) { CrossFade(animation, kDefaultFadeLength, PlayMode.StopSameLayer); }

        public void Blend(string animation, float targetWeight) { Blend(animation, targetWeight, kDefaultFadeLength); }

        public void Blend(string animation) { Blend(animation, 1.0f, kDefaultFadeLength); }

        public AnimationState CrossFadeQueued(string animation, float fadeLength, QueueMode queue)
        {
            return CrossFadeQueued(animation, fadeLength, queue, PlayMode.StopSameLayer);
        }

        public AnimationState CrossFadeQueued(string animation, float fadeLength)
        {
            return CrossFadeQueued(animation, fadeLength, QueueMode.CompleteOthers, PlayMode.StopSameLayer);
        }

        public AnimationState CrossFadeQueued(string animation)
        {
            return CrossFadeQueued(animation, kDefaultFadeLength, QueueMode.CompleteOthers, PlayMode.StopSameLayer);
        }

        public AnimationState PlayQueued(string animation, QueueMode queue)
        {
            return PlayQueued(animation, queue, PlayMode.StopSameLayer);
        }

        public AnimationState PlayQueued(string animation)
        {
            return PlayQueued(animation, QueueMode.CompleteOthers, PlayMode.StopSameLayer);
        }

        public void AddClip(AnimationClip clip, string newName, int firstFrame, int lastFrame)
        {
            AddClip(clip, newName, firstFrame, lastFrame, false);
        }

        public void AddClip(AnimationClip clip, string newName) { AddClip(clip, newName, int.MinValue, int.MaxValue); }

        public void RemoveClip(string clipName) { RemoveClip2(clipName); }

        public AnimationClip GetClip(string name)
        {
            AnimationState state = GetState(name);
            return state ? state.clip : null;
        }

        public IEnumerator GetEnumerator() { return new StateEnumerator(this); }

        // Walks the states by index, reading the count and the state afresh at each step, so clips
        // added or removed meanwhile change what the next steps see.
        sealed class StateEnumerator : IEnumerator
        {
            Animation animation;
            int currentIndex;

            internal StateEnumerator(Animation animation)
            {
                currentIndex = -1;
                this.animation = animation;
            }

            public object Current
            {
                get {
                    return animation.GetStateAtIndex(currentIndex);
                }
            }

            public bool MoveNext()
            {
                int count = animation.GetStateCount();
                currentIndex++;
                return currentIndex < count;
            }

            public void Reset() { currentIndex = -1; }
        }
    }
}
