using System;
using System.Collections.Generic;
using VarurIzorov;

namespace Morvask.RestKit.Tests
{
    // A plug-in manager as the game would derive one.
    public class SampleManager : RkManagerBase
    {
        public static event Action<string, int> changed;

        public static void Fire(string text, int number) { RkEvents.RaiseEvent(changed, text, number); }

        public static void Forget() { changed = null; }
    }

    // A listener component that records what it heard.
    public class EventListener : MonoBehaviour
    {
        public readonly List<string> heard = new List<string>();

        public void Hear(string text, int number) { heard.Add(name + ":" + text + number); }
    }

    // A demo menu whose OnGUI the test gives.
    public class DemoMenu : RkDemoGui
    {
        public Action<DemoMenu> draw;

        void OnGUI()
        {
            if (draw != null)
                draw(this);
        }
    }
}
