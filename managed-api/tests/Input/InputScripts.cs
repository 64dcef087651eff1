using System.Collections.Generic;
using VarurIzorov;

// The script component of the packed input level: what it saw of Input in each frame's Update.
namespace Ziruz.Testing.InputScripts
{
    public class Snapshot
    {
        public int frame;
        public Touch[] touches;
        public string touchOutOfRange;
        public bool mouse0, mouse0Down, mouse0Up, mouse1, fire1Down, jumpDown, spaceDown, spaceUp, anyKeyDown;
        public Vector3 mousePosition;
        public float horizontal, horizontalRaw;
        public string inputString;
        public int accelerationEvents;
        public Vector3 acceleration;
        public Vector3 rotationRate;
    }

    public class InputJournal : MonoBehaviour
    {
        public static readonly List<Snapshot> Frames = new List<Snapshot>();
        public static readonly List<string> Messages = new List<string>();

        void Update()
        {
            var snapshot = new Snapshot();
            snapshot.frame = Frames.Count + 1;
            snapshot.touches = Input.touches;
            try
            {
                Input.GetTouch(Input.touchCount);
            }
            catch (ZiruzException e)
            {
                snapshot.touchOutOfRange = e.Message;
            }
            snapshot.mouse0 = Input.GetMouseButton(0);
            snapshot.mouse0Down = Input.GetMouseButtonDown(0);
            snapshot.mouse0Up = Input.GetMouseButtonUp(0);
            snapshot.mouse1 = Input.GetMouseButton(1);
            snapshot.fire1Down = Input.GetButtonDown("Fire1");
            snapshot.jumpDown = Input.GetButtonDown("Jump");
            snapshot.spaceDown = Input.GetKeyDown(KeyCode.Space);
            snapshot.spaceUp = Input.GetKeyUp("space");
            snapshot.anyKeyDown = Input.anyKeyDown;
            snapshot.mousePosition = Input.mousePosition;
            snapshot.horizontal = Input.GetAxis("Horizontal");
            snapshot.horizontalRaw = Input.GetAxisRaw("Horizontal");
            snapshot.inputString = Input.inputString;
            snapshot.accelerationEvents = Input.accelerationEvents.Length;
            snapshot.acceleration = Input.acceleration;
            snapshot.rotationRate = Input.gyro.rotationRate;
            Frames.Add(snapshot);
        }

        void OnNativeMessage(string text) { Messages.Add("frame " + (Frames.Count + 1) + ": " + text); }
    }
}
