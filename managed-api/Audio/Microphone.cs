using System.Runtime.CompilerServices;

namespace VarurIzorov
{
    // Recording from the device's inputs into clips. A device is named as devices lists it; an unknown
    // name, the empty text and null all mean the first device. Nothing works without the audio system
    // or the user's authorization for the microphone.
    public sealed class Microphone
    {
        // A repeated name gets " 1", " 2" ... appended.
        public static extern string[] devices
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // A new one-channel clip of lengthSec × frequency samples named "Microphone", or null.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AudioClip Start(string deviceName, bool loop, int lengthSec, int frequency);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void End(string deviceName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool IsRecording(string deviceName);

        // The sample of the clip that the recording has reached.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GetPosition(string deviceName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void GetDeviceCaps(string deviceName, out int minFreq, out int maxFreq);
    }
}
