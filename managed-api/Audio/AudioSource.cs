namespace VarurIzorov
{
    // Plays its clip, and one-shot sounds over it, at its game object, heard through the listener.
    // Every setting lives in the engine's component, which clamps what is stored.
    public sealed partial class AudioSource : Behaviour
    {
        public void Play() { Play(0); }

        public void PlayOneShot(AudioClip clip) { PlayOneShot(clip, 1.0f); }

        public static void PlayClipAtPoint(AudioClip clip, Vector3 position) { PlayClipAtPoint(clip, position, 1.0f); }

        // A source of its own that destroys itself when the clip has played once.
        public static void PlayClipAtPoint(AudioClip clip, Vector3 position, float volume)
        {
            GameObject gameObject = new GameObject("One shot audio");
            gameObject.transform.position = position;
            AudioSource source = (AudioSource)gameObject.AddComponent(typeof(AudioSource));
            source.clip = clip;
            source.volume = volume;
            source.Play();
            Destroy(gameObject, clip.length);
        }

        public float[] GetOutputData(int numSamples, int channel)
        {
            return SampleArrays.Filled(numSamples, samples => GetOutputDataHelper(samples, channel));
        }

        public void GetOutputData(float[] samples, int channel) { GetOutputDataHelper(samples, channel); }

        public float[] GetSpectrumData(int numSamples, int channel, FFTWindow window)
        {
            return SampleArrays.Filled(numSamples, samples => GetSpectrumDataHelper(samples, channel, window));
        }

        public void GetSpectrumData(float[] samples, int channel, FFTWindow window)
        {
            GetSpectrumDataHelper(samples, channel, window);
        }
    }
}
