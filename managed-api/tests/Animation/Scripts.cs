using System.Collections.Generic;
using VarurIzorov;

namespace Ziruz.Testing.Animation
{
    // Hears the rig's clip events: what each brought, and what its state was during the call.
    public class EventListener : MonoBehaviour
    {
        public readonly List<int> steps = new List<int>();
        public readonly List<string> waves = new List<string>();
        public readonly List<string> senders = new List<string>();
        public AnimationEvent lastEvent;
        public AnimationState lastSender;
        // Set by a test: the handler removes the playing clip, and notes what its event says after.
        public bool removeClipInHandler;
        public bool senderGoneAfterRemoval;
        public bool raisedOnWrite;

        void OnStep(int value) { steps.Add(value); }

        void OnWave(AnimationEvent e)
        {
            waves.Add(e.stringParameter);
            lastEvent = e;
            lastSender = e.animationState;
            senders.Add(lastSender.name);
            try
            {
                e.time = 3f;
            }
            catch (ZiruzException)
            {
                raisedOnWrite = true;
            }
            if (removeClipInHandler)
            {
                GetComponent<VarurIzorov.Animation>().RemoveClip("Wave");
                senderGoneAfterRemoval = e.animationState == null;
            }
        }
    }

    // A script class that the packed data has no script asset for.
    public class UnpackedScript : MonoBehaviour
    {
        public float reach;
    }
}
