using System;

namespace VarurIzorov
{
    // The count-taking sample queries of sources and the listener: a new zero-filled array of that
    // many floats, handed to the native that fills it.
    static class SampleArrays
    {
        public static float[] Filled(int count, Action<float[]> fill)
        {
            float[] samples = new float[count];
            fill(samples);
            return samples;
        }
    }
}
