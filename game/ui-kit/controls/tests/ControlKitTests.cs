using System;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;

namespace Morvask.UIKit.Tests
{
    // What the control kinds share through the kit: a copy of any firing control takes the fire
    // event's wiring with the callbacks, its sounds with the sounds and its options with the
    // options, each part alone under its flag.
    [TestFixture]
    public class ControlKitTests : UIKitFixture
    {
        public class FiringKind
        {
            public Type Kind;
            public string[] Sounds;
            public string Option;
            // Away from the option's default, so that a copy that misses it shows.
            public object OptionValue;
            public override string ToString() { return Kind.Name; }
        }

        public static readonly FiringKind[] FiringKinds = {
            new FiringKind { Kind = typeof(UIButton), Sounds = new[] { "hoverSound", "fireSound" },
                             Option = "fireWhileHeld", OptionValue = true },
            new FiringKind { Kind = typeof(UIPlainButton), Sounds = new[] { "hoverSound", "fireSound" },
                             Option = "fireWhileHeld", OptionValue = true },
            new FiringKind { Kind = typeof(UIGroupToggle), Sounds = new[] { "fireSound" }, Option = "defaultValue",
                             OptionValue = true },
            new FiringKind { Kind = typeof(UIGroupTogglePlain), Sounds = new[] { "fireSound" }, Option = "defaultValue",
                             OptionValue = true },
            new FiringKind { Kind = typeof(UIStateCycleButton), Sounds = new[] { "toggleSound" },
                             Option = "initialState", OptionValue = 1 },
            new FiringKind { Kind = typeof(UIStateCycleButtonPlain), Sounds = new[] { "toggleSound" },
                             Option = "initialState", OptionValue = 1 },
        };

        static readonly CopyParts[] Parts = { CopyParts.Callbacks, CopyParts.Sounds, CopyParts.Options };

        static object[] Read(object control, string[] fields)
        {
            return fields.Select(name => control.GetType().GetField(name).GetValue(control)).ToArray();
        }

        static void Write(object control, string name, object value)
        {
            control.GetType().GetField(name).SetValue(control, value);
        }

        [TestCaseSource("FiringKinds")]
        public void AFiringControlsCopyTakesEachPartUnderItsFlagAlone(FiringKind c)
        {
            var source = (Component)Keep(new GameObject("Source")).AddComponent(c.Kind);
            Write(source, "notifyTarget", source.gameObject.AddComponent(typeof(PressReceiver)));
            Write(source, "notifyMethod", "Pressed");
            Write(source, "fireOn", (int)PointerEventKind.Down);
            Write(source, "fireDelay", 0.5f);
            Component sound = source.gameObject.AddComponent(typeof(AudioSource));
            foreach (string name in c.Sounds)
                Write(source, name, sound);
            Write(source, c.Option, c.OptionValue);
            string[][] fields = { new[] { "notifyTarget", "notifyMethod", "fireOn", "fireDelay" }, c.Sounds,
                                  new[] { c.Option } };
            for (int p = 0; p < Parts.Length; ++p)
            {
                var copy = (Component)Keep(new GameObject("Copy")).AddComponent(c.Kind);
                object[][] before = fields.Select(part => Read(copy, part)).ToArray();
                CollectionAssert.AreNotEqual(Read(source, fields[p]), before[p], "the source's " + Parts[p]);
                ((IStatefulControl)copy).Copy((IUIObject)source, (int)Parts[p]);
                for (int r = 0; r < fields.Length; ++r)
                    CollectionAssert.AreEqual(r == p ? Read(source, fields[r]) : before[r], Read(copy, fields[r]),
                                              "copied with " + Parts[p] + ": its " + Parts[r]);
            }
        }
    }
}
