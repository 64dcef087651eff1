using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Reflection;

namespace VarurIzorov.Bench
{
    // A typical panel's GUI as the engine runs it each frame (one input event and one repaint):
    // 50 labels and 50 buttons laid out by GUILayout, against the same controls at fixed rectangles
    // through GUI, which needs no layout pass; and control identifiers in a steady pass against the
    // Dictionary look-up a script would keep them in; and 100 empty OnGUI calls per event against 100
    // empty Update calls, and against the same scripts' passes begun and ended from here.
    // A behaviour whose only message is an empty OnGUI, and one whose only message is an empty Update.
    public class EmptyGUI : MonoBehaviour
    {
        void OnGUI() {}
    }

    public class EmptyUpdate : MonoBehaviour
    {
        void Update() {}
    }

    public static class GUIBench
    {
        const int kControls = 50;
        const BindingFlags kStatic = BindingFlags.Static | BindingFlags.NonPublic | BindingFlags.Public;

        delegate void Arguments(Event evt, int skinMode, int instanceID, bool useLayout, IDList idList);
        delegate void End(bool layoutPass, bool drawWindows, IDList idList);

        static Arguments s_SetBeginGUIArguments;
        static Action s_BeginGUI;
        static End s_EndGUI;
        static IDList s_List;
        static GUIStyle s_Label, s_Button;
        static string[] s_Texts;
        static Rect[] s_LabelRects, s_ButtonRects;
        static Dictionary<int, int> s_Ids;
        static Texture2D s_Sync;

        static T Method<T>(string name)
            where T : class
        {
            return Delegate.CreateDelegate(typeof(T), typeof(GUIUtility).GetMethod(name, kStatic)) as T;
        }

        static Texture2D Solid(Color color)
        {
            var texture = new Texture2D(4, 4, TextureFormat.RGBA32, false);
            var pixels = new Color[16];
            for (int i = 0; i < pixels.Length; ++i)
                pixels[i] = color;
            texture.SetPixels(pixels);
            texture.Apply();
            return texture;
        }

        public static void Setup()
        {
            s_SetBeginGUIArguments = Method<Arguments>("SetBeginGUIArguments");
            s_BeginGUI = Method<Action>("BeginGUI");
            s_EndGUI = Method<End>("EndGUI");
            s_List = (IDList) typeof(GUIUtility).GetMethod("GetInGameWindowsIDList", kStatic).Invoke(null, null);
            s_Label = new GUIStyle();
            s_Label.normal.textColor = Color.white;
            s_Label.padding = new RectOffset(2, 2, 1, 1);
            s_Button = new GUIStyle(s_Label);
            s_Button.normal.background = Solid(new Color(0.5f, 0.2f, 0.1f, 1));
            s_Button.hover.background = Solid(new Color(0.7f, 0.3f, 0.2f, 1));
            s_Button.margin = new RectOffset(1, 1, 1, 1);
            s_Texts = new string[kControls];
            s_LabelRects = new Rect[kControls];
            s_ButtonRects = new Rect[kControls];
            for (int i = 0; i < kControls; ++i)
                s_Texts[i] = "Item " + i;
            s_Ids = new Dictionary<int, int>();
            s_Sync = new Texture2D(1, 1, TextureFormat.RGB24, false);
            // The fixed rectangles are where the layout puts the controls.
            Pass(EventType.Layout, true, LaidOut);
            Pass(EventType.Repaint, true, RecordRects);
        }

        static void Pass(EventType type, bool useLayout, Action onGUI)
        {
            var e = new Event();
            e.type = type;
            e.mousePosition = new Vector2(20, 20);
            s_SetBeginGUIArguments(e, 0, 4711, useLayout, s_List);
            s_BeginGUI();
            onGUI();
            s_EndGUI(useLayout, false, s_List);
        }

        static void LaidOut()
        {
            for (int i = 0; i < kControls; ++i)
            {
                GUILayout.Label(s_Texts[i], s_Label);
                GUILayout.Button(s_Texts[i], s_Button);
            }
        }

        static void RecordRects()
        {
            for (int i = 0; i < kControls; ++i)
            {
                GUILayout.Label(s_Texts[i], s_Label);
                s_LabelRects[i] = GUILayoutUtility.GetLastReservedRect();
                GUILayout.Button(s_Texts[i], s_Button);
                s_ButtonRects[i] = GUILayoutUtility.GetLastReservedRect();
            }
        }

        static void Fixed()
        {
            for (int i = 0; i < kControls; ++i)
            {
                GUI.Label(s_LabelRects[i], s_Texts[i], s_Label);
                GUI.Button(s_ButtonRects[i], s_Texts[i], s_Button);
            }
        }

        // Frames of one mouse move and one repaint; a laid-out GUI gets a layout pass before each.
        public static long Frames(int frames, bool laidOut)
        {
            var clock = Stopwatch.StartNew();
            for (int f = 0; f < frames; ++f)
                foreach (EventType type in new[] { EventType.MouseMove, EventType.Repaint })
                {
                    if (laidOut)
                    {
                        Pass(EventType.Layout, true, LaidOut);
                        Pass(type, true, LaidOut);
                    }
                    else
                        Pass(type, false, Fixed);
                }
            s_Sync.ReadPixels(new Rect(0, 0, 1, 1), 0, 0, false);
            return clock.Elapsed.Ticks * 100;
        }

        static void Nothing() {}

        // The least of what an event through the scripts' empty OnGUIs is, without the engine's
        // dispatch: each script's layout pass and its pass of the event, as the engine begins and ends
        // them, with a new event for each pass as the engine makes, one script after another.
        public static long ScriptPasses(int scripts)
        {
            var clock = Stopwatch.StartNew();
            foreach (EventType type in new[] { EventType.Layout, EventType.KeyUp })
                for (int i = 0; i < scripts; ++i)
                {
                    var e = new Event();
                    e.type = type;
                    e.mousePosition = new Vector2(20, 20);
                    s_SetBeginGUIArguments(e, 0, 4712 + i, true, s_List);
                    s_BeginGUI();
                    Nothing();
                    s_EndGUI(true, false, s_List);
                }
            return clock.Elapsed.Ticks * 100;
        }

        public static long ControlIDs(int count)
        {
            long elapsed = 0;
            Pass(EventType.Repaint, false,
                 () =>
                 {
                     var clock = Stopwatch.StartNew();
                     for (int i = 0; i < count; ++i)
                         GUIUtility.GetControlID(i & 63, FocusType.Passive);
                     elapsed = clock.Elapsed.Ticks * 100;
                 });
            return elapsed;
        }

        public static long DictionaryLookups(int count)
        {
            for (int i = 0; i < 64; ++i)
                s_Ids[i] = i * 7;
            int sum = 0;
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < count; ++i)
            {
                int value;
                if (s_Ids.TryGetValue(i & 63, out value))
                    sum += value;
            }
            long elapsed = clock.Elapsed.Ticks * 100;
            return sum == -1 ? 0 : elapsed;
        }
    }
}
