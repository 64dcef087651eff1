using System;
using System.Collections.Generic;
using System.Reflection;
using VarurIzorov;

namespace Ziruz.Testing
{
    // Runs GUI passes as the engine does, through the methods it calls by name, and records what the
    // log receives meanwhile.
    static class GUIPass
    {
        const BindingFlags kStatic = BindingFlags.Static | BindingFlags.NonPublic | BindingFlags.Public;

        public static object Call(string method, params object[] arguments)
        {
            MethodInfo info = typeof(GUIUtility).GetMethod(method, kStatic);
            try
            {
                return info.Invoke(null, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        // An internal operation of GUI; ref and out arguments come back in the array.
        public static object CallGUI(string method, params object[] arguments)
        {
            MethodInfo info = typeof(VarurIzorov.GUI).GetMethod(method, kStatic);
            try
            {
                return info.Invoke(null, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        public static object GUIField(string name)
        {
            return typeof(VarurIzorov.GUI).GetField(name, kStatic).GetValue(null);
        }

        public static IDList InGameWindows
        {
            get {
                return (IDList)Call("GetInGameWindowsIDList");
            }
        }

        // A list whose native list is gone, as a destroyed script's is.
        public static IDList Orphan() { return (IDList)Activator.CreateInstance(typeof(IDList), true); }

        public static List<int> FocusList(IDList list)
        {
            return (List<int>)typeof(IDList)
                .GetField("m_FocusList", BindingFlags.Instance | BindingFlags.NonPublic)
                .GetValue(list);
        }

        public static Event MakeEvent(EventType type, float x = 0, float y = 0)
        {
            var e = new Event();
            e.type = type;
            e.mousePosition = new Vector2(x, y);
            return e;
        }

        // One pass of OnGUI over the list with the event, laid out automatically when asked.
        public static void Run(IDList list, Event e, Action onGUI, bool useLayout = false)
        {
            Call("SetBeginGUIArguments", e, 0, 7, useLayout, list);
            Call("BeginGUI");
            try
            {
                onGUI();
            }
            catch (Exception ex)
            {
                if (!(bool)Call("EndGUIFromException", ex))
                    throw;
                return;
            }
            Call("EndGUI", useLayout, false, list);
        }

        public static List<int> Ids(IDList list, EventType type, FocusType focus, params int[] hints)
        {
            var ids = new List<int>();
            Run(list, MakeEvent(type),
                () =>
                {
                    foreach (int hint in hints)
                        ids.Add(GUIUtility.GetControlID(hint, focus));
                });
            return ids;
        }

        // The errors the engine logged while the action ran.
        public static List<string> CollectErrors(Action action)
        {
            PlayerProbe.RecordLog();
            PlayerProbe.TakeLog();
            action();
            var errors = new List<string>();
            foreach (string entry in PlayerProbe.TakeLog())
            {
                string[] parts = entry.Split('|');
                if (parts[0] == "0")
                    errors.Add(parts[1]);
            }
            return errors;
        }
    }
}
