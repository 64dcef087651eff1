namespace VarurIzorov
{
    // The ears of the scene, with the controls over everything heard: master volume, global pause,
    // and the final mix's samples and spectrum.
    public sealed partial class AudioListener : Behaviour
    {
        public static float[] GetOutputData(int numSamples, int channel)
        {
            return SampleArrays.Filled(numSamples, samples => GetOutputDataHelper(samples, channel));
        }

        public static void GetOutputData(float[] samples, int channel) { GetOutputDataHelper(samples, channel); }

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
