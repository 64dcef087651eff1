using System.Runtime.CompilerServices;

namespace VarurIzorov
{
    // The ears of the scene, with the controls over everything heard: master volume, global pause,
    // and the final mix's samples and spectrum.
    public sealed class AudioListener : Behaviour
    {
        public static extern float volume
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Unpausing resumes exactly the sources that this pause stopped.
        public static extern bool pause
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern AudioVelocityUpdateMode velocityUpdateMode
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetOutputDataHelper(float[] samples, int channel);

        public static float[] GetOutputData(int numSamples, int channel)
        {
            return SampleArrays.Filled(numSamples, samples => GetOutputDataHelper(samples, channel));
        }

        public static void GetOutputData(float[] samples, int channel) { GetOutputDataHelper(samples, channel); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetSpectrumDataHelper(float[] samples, int channel, FFTWindow window);

        public static float[] GetSpectrumData(int numSamples, int channel, FFTWindow window)
        {
            return SampleArrays.Filled(numSamples, samples => GetSpectrumDataHelper(samples, channel, window));
        }

        public static void GetSpectrumData(float[] samples, int channel, FFTWindow window)
        {
            GetSpectrumDataHelper(samples, channel, window);
        }
    }
}
