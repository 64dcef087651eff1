using System;
using System.Runtime.InteropServices;

namespace VarurIzorov
{
    // A float curve through time-sorted keys, cubic between them. The object owns its engine curve:
    // made by the constructors, freed by the finaliser.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class AnimationCurve
    {
#pragma warning disable 649 // written by the engine
        IntPtr m_Ptr;
#pragma warning restore 649

        public AnimationCurve(params Keyframe[] keys) { Init(keys); }

        public AnimationCurve() { Init(null); }

        ~AnimationCurve() { Cleanup(); }

        public Keyframe[] keys
        {
            get {
                return GetKeys();
            }
            set {
                SetKeys(value);
            }
        }

        public Keyframe this[int index]
        {
            get { return GetKey_Internal(index); }
        }

        public int AddKey(Keyframe key) { return AddKey_Internal(key); }

        // Equal times are not refused: the slope is then infinite or NaN.
        public static AnimationCurve StraightLine(float timeStart, float valueStart, float timeEnd, float valueEnd)
        {
            float slope = (float)(((double)valueEnd - valueStart) / ((double)timeEnd - timeStart));
            return new AnimationCurve(new Keyframe(timeStart, valueStart, 0.0f, slope),
                                      new Keyframe(timeEnd, valueEnd, slope, 0.0f));
        }

        // Flat at both ends, so the curve eases out of the first value and into the second.
        public static AnimationCurve SmoothStep(float timeStart, float valueStart, float timeEnd, float valueEnd)
        {
            return new AnimationCurve(new Keyframe(timeStart, valueStart, 0.0f, 0.0f),
                                      new Keyframe(timeEnd, valueEnd, 0.0f, 0.0f));
        }
    }
}
