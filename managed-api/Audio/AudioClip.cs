namespace VarurIzorov
{
    // A sound that audio sources play: an asset, a recording, a download or samples a script supplies.
    // The engine calls the two invokers by name, with one argument each, to reach a script clip's
    // callbacks; they may run on the audio kit's own thread.
    public sealed partial class AudioClip : Object
    {
        // Fills the whole array with the clip's next samples, channels interleaved.
        public delegate void PCMReaderCallback(float[] data);

        // The sample at which the next read starts.
        public delegate void PCMSetPositionCallback(int position);

        event PCMReaderCallback m_PCMReaderCallback;
        event PCMSetPositionCallback m_PCMSetPositionCallback;

        public static AudioClip Create(string name, int lengthSamples, int channels, int frequency, bool _3D,
                                       bool stream)
        {
            return Create(name, lengthSamples, channels, frequency, _3D, stream, null, null);
        }

        public static AudioClip Create(string name, int lengthSamples, int channels, int frequency, bool _3D,
                                       bool stream, PCMReaderCallback pcmreadercallback)
        {
            return Create(name, lengthSamples, channels, frequency, _3D, stream, pcmreadercallback, null);
        }

        // The callbacks are attached first: building the sound may already read samples.
        public static AudioClip Create(string name, int lengthSamples, int channels, int frequency, bool _3D,
                                       bool stream, PCMReaderCallback pcmreadercallback,
                                       PCMSetPositionCallback pcmsetpositioncallback)
        {
            AudioClip clip = Construct_Internal();
            if (pcmreadercallback != null)
                clip.m_PCMReaderCallback += pcmreadercallback;
            if (pcmsetpositioncallback != null)
                clip.m_PCMSetPositionCallback += pcmsetpositioncallback;
            clip.Init_Internal(name, lengthSamples, channels, frequency, _3D, stream);
            return clip;
        }

        // The list is read once, so a callback swapped meanwhile takes effect at the next call.
        void InvokePCMReaderCallback_Internal(float[] data)
        {
            PCMReaderCallback reader = m_PCMReaderCallback;
            if (reader != null)
                reader(data);
        }

        void InvokePCMSetPositionCallback_Internal(int position)
        {
            PCMSetPositionCallback setPosition = m_PCMSetPositionCallback;
            if (setPosition != null)
                setPosition(position);
        }
    }
}
