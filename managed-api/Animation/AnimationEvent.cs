using System;

namespace VarurIzorov
{
    // At its time in a playing clip, the function of this name is called on the animated object's
    // scripts with one of the parameters, or with the event itself. An event made by a script owns
    // its record; one passed to an event function shows the clip's record during the call only and
    // may not change it.
    public sealed partial class AnimationEvent
    {
#pragma warning disable 649, 169 // written and read by the engine
        IntPtr nativeEvent;
        int ownsEvent;
#pragma warning restore 649, 169

        ~AnimationEvent()
        {
            if (ownsEvent != 0)
                Destroy();
        }
    }
}
