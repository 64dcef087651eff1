using System.Collections;
using NUnit.Framework;
using VarurIzorov;

namespace Morvask.Tween.Tests
{
    // The tint kind, its launchers and the colour chase, on the engine's coloured components: the
    // materials of a renderer, a screen text's material and a light.
    [TestFixture]
    public class TintTests : TweenFixture
    {
        const string kShader =
            "Shader \"Tests/Tinted\" { Properties { _Color (\"Main\", Color) = (1, 1, 1, 1) " +
            "_Emission (\"Emission\", Color) = (0, 0, 0, 0) } SubShader { Pass { Color [_Color] } } }";
        static readonly Color kGrey = new Color(0.5f, 0.5f, 0.5f, 1f);

        static Material Grey()
        {
            var material = new Material(kShader);
            material.color = kGrey;
            return material;
        }

        // A renderer whose every material starts grey.
        Renderer Painted(string name, int materials)
        {
            var renderer = (Renderer)Make(name).AddComponent("MeshRenderer");
            var slots = new Material[materials];
            for (int i = 0; i < materials; ++i)
                slots[i] = Grey();
            renderer.sharedMaterials = slots;
            return renderer;
        }

        Light Lamp(string name)
        {
            var light = (Light)Make(name).AddComponent("Light");
            light.color = kGrey;
            return light;
        }

        static GUIText Caption(GameObject host)
        {
            var text = (GUIText)host.AddComponent("GUIText");
            text.material = Grey();
            return text;
        }

        // The colour a renderer's material slot holds now (its own copy once a tint has run).
        static Color ColourOf(Renderer renderer, int row, string property = "_Color")
        {
            return renderer.sharedMaterials[row].GetColor(property);
        }

        static void AreNear(Color expected, Color actual, string what)
        {
            Assert.AreEqual(expected.r, actual.r, 1e-5f, what + ": red");
            Assert.AreEqual(expected.g, actual.g, 1e-5f, what + ": green");
            Assert.AreEqual(expected.b, actual.b, 1e-5f, what + ": blue");
            Assert.AreEqual(expected.a, actual.a, 1e-5f, what + ": alpha");
        }

        [Test]
        public void EveryMaterialFadesFromItsOwnToTheEnd()
        {
            Renderer renderer = Painted("Probe", 3);
            renderer.sharedMaterials[1].color = new Color(0f, 1f, 0f, 1f);
            renderer.sharedMaterials[2].color = new Color(0f, 0f, 1f, 0f);
            TweenEngine.TintGoal(renderer.gameObject, new Color(1f, 0f, 0f, 1f), 1f);
            TweenPlayer.Run(26);
            AreNear(Color.Lerp(kGrey, Color.red, 0.5f), ColourOf(renderer, 0), "material 0 halfway");
            AreNear(Color.Lerp(new Color(0f, 1f, 0f, 1f), Color.red, 0.5f), ColourOf(renderer, 1),
                    "material 1 halfway");
            AreNear(new Color(0.5f, 0f, 0.5f, 0.5f), ColourOf(renderer, 2), "material 2 halfway");
            TweenPlayer.Run(30);
            for (int row = 0; row < 3; ++row)
                Assert.AreEqual(Color.red, ColourOf(renderer, row), "material " + row + " at the end");
        }

        [Test]
        public void TheColourSlotNamesThePropertyTinted()
        {
            Renderer renderer = Painted("Probe", 1);
            TweenEngine.TintGoal(renderer.gameObject, TweenEngine.ArgsFromPairs("tint", Color.white, "colorslot",
                                                                                "_emission", "duration", 0.2f));
            TweenPlayer.Run(15);
            Assert.AreEqual(Color.white, ColourOf(renderer, 0, "_Emission"));
            Assert.AreEqual(kGrey, ColourOf(renderer, 0), "the main colour untouched");
        }

        // Which end colour the keys give, from a start of grey.
        public static readonly object[] Ends = {
            new object[] { new object[] { "tint", Color.red, "alpha", 0.5f }, new Color(1f, 0f, 0f, 1f) },
            new object[] { new object[] { "tint", Color.red, "opacity", 0.5f }, new Color(1f, 0f, 0f, 0.5f) },
            new object[] { new object[] { "opacity", 0.2f, "amount", 0.7f }, new Color(0.5f, 0.5f, 0.5f, 0.7f) },
            new object[] { new object[] { "blue", 0f }, new Color(0.5f, 0.5f, 0f, 1f) },
        };

        [TestCaseSource(nameof(Ends))]
        public void TheKeysGiveTheEnd(object[] keys, Color end)
        {
            Light light = Lamp("Probe");
            Hashtable args = TweenEngine.ArgsFromPairs(keys);
            args["duration"] = 0.2f;
            TweenEngine.TintGoal(light.gameObject, args);
            TweenPlayer.Run(15);
            AreNear(end, light.color, "the end");
        }

        // What an object carries, and which of it a tint colours: a screen text before a renderer
        // before a light.
        [TestCase("text renderer light", "text")]
        [TestCase("renderer light", "renderer")]
        [TestCase("light", "light")]
        public void TheFirstColouredComponentTakesTheTint(string carried, string tinted)
        {
            GameObject host = Make("Probe");
            GUIText text = carried.Contains("text") ? Caption(host) : null;
            Renderer renderer = null;
            if (carried.Contains("renderer"))
            {
                renderer = (Renderer)host.AddComponent("MeshRenderer");
                renderer.sharedMaterial = Grey();
            }
            Light light = carried.Contains("light") ? (Light)host.AddComponent("Light") : null;
            if (light != null)
                light.color = kGrey;
            TweenEngine.TintGoal(host, Color.red, 0.2f);
            TweenPlayer.Run(15);
            if (text != null)
                Assert.AreEqual(tinted == "text" ? Color.red : kGrey, text.material.color, "the screen text");
            if (renderer != null)
                Assert.AreEqual(tinted == "renderer" ? Color.red : kGrey, ColourOf(renderer, 0), "the renderer");
            if (light != null)
                Assert.AreEqual(tinted == "light" ? Color.red : kGrey, light.color, "the light");
        }

        [Test]
        public void MaterialsThatGoMidwayAreNoLongerWritten()
        {
            Renderer renderer = Painted("Probe", 3);
            TweenEngine.TintGoal(renderer.gameObject, Color.red, 0.4f);
            TweenPlayer.Run(5);
            Material[] kept = renderer.sharedMaterials;
            Material dropped = kept[2];
            renderer.sharedMaterials = new[] { kept[0], kept[1] };
            Color droppedBefore = dropped.color;
            TweenPlayer.Run(25);
            Assert.AreEqual(Color.red, ColourOf(renderer, 1));
            Assert.AreEqual(droppedBefore, dropped.color, "the dropped material");
            Assert.AreEqual(0, TweenPlayer.Logged("Exception").Length);
        }

        [Test]
        public void AnObjectWithoutColoursRunsWithoutEffect()
        {
            GameObject plain = Make("Plain");
            Recorder recorder = RecorderOn(plain);
            TweenEngine.TintGoal(plain,
                                 TweenEngine.ArgsFromPairs("tint", Color.red, "duration", 0.2f, "ondone", "Done"));
            TweenPlayer.Run(15);
            Assert.AreEqual(1, recorder.Count("Done"));
        }

        [Test]
        public void AReturnWithChildrenJumpsEveryoneAndOnlyTheHostCallsBack()
        {
            Light parent = Lamp("Parent"), child = Lamp("Child"), grandchild = Lamp("Grandchild");
            child.transform.parent = parent.transform;
            grandchild.transform.parent = child.transform;
            Recorder own = RecorderOn(parent.gameObject), childs = RecorderOn(child.gameObject);
            TweenEngine.OpacityReturn(parent.gameObject, TweenEngine.ArgsFromPairs("opacity", 0f, "withchildren", true,
                                                                                   "duration", 0.2f, "ondone", "Done"));
            foreach (Light light in new[] { parent, child, grandchild })
                AreNear(new Color(0.5f, 0.5f, 0.5f, 0f), light.color, light.name + " at once");
            TweenPlayer.Run(15);
            foreach (Light light in new[] { parent, child, grandchild })
                AreNear(kGrey, light.color, light.name + " back");
            Assert.AreEqual(1, own.Count("Done"));
            Assert.AreEqual(0, childs.Count("Done"));
        }

        [Test]
        public void AReturnOnAScreenTextJumpsItsMaterialAndFadesBack()
        {
            GUIText text = Caption(Make("Caption"));
            TweenEngine.TintReturn(text.gameObject, Color.blue, 0.2f);
            Assert.AreEqual(Color.blue, text.material.color, "at once");
            TweenPlayer.Run(15);
            Assert.AreEqual(kGrey, text.material.color, "back");
        }

        [TestCase(null, true)]
        [TestCase(true, true)]
        [TestCase(false, false)]
        public void AColourChaseReachesTheChildrenUnlessTold(object withChildren, bool grandchildChanged)
        {
            Renderer parent = Painted("Parent", 1), child = Painted("Child", 1), grandchild = Painted("Grandchild", 1);
            child.transform.parent = parent.transform;
            grandchild.transform.parent = child.transform;
            TweenPlayer.Run(1);
            Hashtable args = TweenEngine.ArgsFromPairs("tint", Color.black, "duration", 1f);
            if (withChildren != null)
                args["withchildren"] = withChildren;
            TweenEngine.ChaseTint(parent.gameObject, args);
            float velocity = 0f;
            float expected = Mathf.SmoothDamp(0.5f, 0f, ref velocity, 0.05f);
            Assert.AreEqual(expected, parent.material.color.r, 1e-6f, "one damped step");
            Assert.AreEqual(grandchildChanged, grandchild.material.color.r < 0.5f, "the grandchild");
        }

        [Test]
        public void AnOpacityChaseDampsTheAlphaAlone()
        {
            Light light = Lamp("Probe");
            TweenPlayer.Run(1);
            TweenEngine.ChaseOpacity(light.gameObject, 0f, 2f);
            Color after = light.color;
            Assert.AreEqual(0.5f, after.r);
            Assert.That(after.a, Is.LessThan(1f).And.GreaterThan(0f));
            TweenEngine.ChaseOpacity(light.gameObject, new Hashtable { { "Opacity", 0f } });
            Assert.AreEqual(1, TweenPlayer.Logged("ChaseOpacity needs an opacity").Length);
        }
    }
}
