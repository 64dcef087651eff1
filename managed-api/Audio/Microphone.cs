namespace VarurIzorov
{
    // Recording from the device's inputs into clips. A device is named as devices lists it; an unknown
    // name, the empty text and null all mean the first device. Nothing works without the audio system
    // or the user's authorization for the microphone.
    public sealed partial class Microphone
    {
    }
}
