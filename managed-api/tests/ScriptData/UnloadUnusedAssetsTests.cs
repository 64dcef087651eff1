using System.Linq;
using System.Runtime.CompilerServices;
using System.Threading;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.ScriptData
{
    // The "Keeper" component of the level holds the shared assets "Banner" and "Spare" through its
    // fields; the resource "linked/pair" is a prefab whose two scripts name each other.
    [TestFixture]
    public class UnloadUnusedAssetsTests
    {
        static Keeper TheKeeper() { return GameObject.Find("Keeper").GetComponent<Keeper>(); }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static bool IsLoaded(string name)
        {
            return Resources.FindObjectsOfTypeAll(typeof(Object)).Any(o => o.name == name);
        }

        // The background loader takes the operation on its thread, and a later frame's start runs it:
        // frames until then, however long a loaded machine keeps the thread waiting.
        static void Collect()
        {
            AsyncOperation operation = Resources.UnloadUnusedAssets();
            Assert.IsNotNull(operation);
            var clock = System.Diagnostics.Stopwatch.StartNew();
            while (!operation.isDone && clock.Elapsed.TotalSeconds < 60)
            {
                PlayerProbe.RunFrames(1, 0.02f);
                Thread.Sleep(2);
            }
            Assert.IsTrue(operation.isDone);
            Assert.AreEqual(1.0f, operation.progress);
        }

        // Out of line, so that no slot of the test's own frame still points at what it created.
        [MethodImpl(MethodImplOptions.NoInlining)]
        static int CreateAndForgetSettings() { return ScriptableObject.CreateInstance<Settings>().GetInstanceID(); }

        static bool IsSettingsAlive(int instanceID)
        {
            return Resources.FindObjectsOfTypeAll(typeof(Settings)).Any(o => o.GetInstanceID() == instanceID);
        }

        [Test]
        public void AFieldOrALiveVariableKeepsAnAsset()
        {
            Keeper keeper = TheKeeper();
            Object spare = keeper.spare;
            Assert.AreEqual("Banner", keeper.keepsake.name, "read with the level");
            Assert.AreEqual("Spare", spare.name);
            keeper.spare = null;
            Collect();
            Assert.IsTrue(IsLoaded("Banner"), "held by a field");
            Assert.IsTrue(IsLoaded("Spare"), "held by a variable only");
            Assert.IsTrue(spare, "the variable's asset is the same engine object still");

            Collect();
            Assert.IsTrue(IsLoaded("Banner") && IsLoaded("Spare"), "collecting again keeps the same");
            keeper.spare = spare;
        }

        [Test]
        public void AScriptObjectThatNothingHoldsIsUnloadedAndAHeldOneStays()
        {
            int forgotten = CreateAndForgetSettings();
            Settings held = ScriptableObject.CreateInstance<Settings>();
            Assert.IsTrue(IsSettingsAlive(forgotten));
            Collect();
            Assert.IsFalse(IsSettingsAlive(forgotten));
            Assert.IsTrue(IsSettingsAlive(held.GetInstanceID()));
            Assert.AreEqual(3, held.level, "its instance is the same");
            Object.DestroyImmediate(held);
        }

        // Out of line, so that only the game object's wrapper outlives the call, not its scripts'.
        [MethodImpl(MethodImplOptions.NoInlining)]
        static GameObject LoadPair()
        {
            var pair = (GameObject)Resources.Load("linked/pair");
            Assert.AreEqual(2, pair.GetComponents(typeof(Linked)).Length, "the scripts have their instances");
            return pair;
        }

        [Test]
        public void ScriptsOfAKeptPrefabMadeAgainNameEachOthersNewInstances()
        {
            GameObject pair = LoadPair();
            int made = Linked.made;
            Collect();
            Assert.AreEqual(made + 2, Linked.made,
                            "the collection took both scripts' instances and made each once again");
            Component[] links = pair.GetComponents(typeof(Linked));
            Assert.AreEqual(2, links.Length);
            var first = (Linked)links[0];
            var second = (Linked)links[1];
            Assert.AreEqual(new[] { 1, 2 }, new[] { first.mark, second.mark }, "read again from the file");
            Assert.IsTrue(first.other == second, "the first names the second's live instance");
            Assert.IsTrue(second.other == first, "the second names the first's live instance");
            Assert.AreSame(second, first.other);
            Assert.AreSame(first, second.other);
        }

        [Test]
        public void AnOperationMadeByAScriptHoldsNoEngineOperation()
        {
            var operation = new AsyncOperation();
            Assert.IsTrue(operation.isDone, "nothing to wait for");
            Assert.AreEqual(1.0f, operation.progress);
            operation.priority = 1;
            Assert.AreEqual(0, operation.priority, "no operation to keep it");
        }
    }
}
