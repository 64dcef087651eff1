using System.Collections;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Bundles
{
    // A level loaded in the background, waited for by a coroutine.
    [TestFixture]
    public class LevelLoadingTests
    {
        static IEnumerator LoadSecond(float[] seen)
        {
            AsyncOperation operation = Application.LoadLevelAsync("Second");
            seen[0] = operation.isDone ? 1 : 0;
            operation.priority = 3;
            seen[4] = operation.priority;
            yield return operation;
            seen[1] = operation.isDone ? 1 : 0;
            seen[2] = operation.progress;
            seen[3] = Application.loadedLevel;
        }

        static IEnumerator Yield(AsyncOperation operation, bool[] resumed, int index)
        {
            yield return operation;
            resumed[index] = true;
        }

        [Test]
        public void ASecondCoroutineYieldingTheSameOperationIsToldSoAndBothGoOn()
        {
            var holder = new GameObject("Twice");
            Object.DontDestroyOnLoad(holder);
            Runner runner = holder.AddComponent<Runner>();
            BundlePlayer.TakeLog();
            AsyncOperation operation = Application.LoadLevelAsync("Second");
            var resumed = new bool[2];
            runner.StartCoroutine(Yield(operation, resumed, 0));
            runner.StartCoroutine(Yield(operation, resumed, 1));
            Assert.IsTrue(BundlePlayer.RunUntil(() => resumed[0] && resumed[1]));
            Assert.IsTrue(operation.isDone);
            Assert.IsTrue(BundlePlayer.TakeLog().Exists(
                entry => entry.Contains(
                    "This asynchronous operation is already being yielded from another coroutine. An asynchronous " +
                    "operation can only be yielded once.")));
            Object.DestroyImmediate(holder);
        }

        [Test]
        public void ACoroutineYieldingALevelLoadGoesOnOnceItIsLoaded()
        {
            var seen = new float[5];
            Assert.IsTrue(BundlePlayer.RunCoroutine(LoadSecond(seen)));
            Assert.AreEqual(new float[] { 0, 1, 1, 1, 3 }, seen);
            Assert.IsNotNull(GameObject.Find("Second Marker"));
            Assert.IsNull(Application.LoadLevelAdditiveAsync(5), "a level the build lacks");
        }
    }
}
