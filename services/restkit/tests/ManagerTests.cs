using System;
using System.Collections.Generic;
using System.Linq;
using System.Threading;
using NUnit.Framework;
using VarurIzorov;

namespace Morvask.RestKit.Tests
{
    [TestFixture]
    public class ManagerTests
    {
        readonly List<GameObject> made = new List<GameObject>();

        [SetUp]
        public void ForgetTheLog() { RestKitPlayer.ForgetTheLog(); }

        [TearDown]
        public void ClearTheScene()
        {
            SampleManager.Forget();
            foreach (VarurIzorov.Object manager in VarurIzorov.Object.FindObjectsOfType(typeof(SampleManager)))
                made.Add(((Component)manager).gameObject);
            foreach (GameObject gameObject in made)
                if (gameObject)
                    VarurIzorov.Object.Destroy(gameObject);
            made.Clear();
            RestKitPlayer.Run(1);
        }

        GameObject Make(string name)
        {
            GameObject gameObject = new GameObject(name);
            made.Add(gameObject);
            return gameObject;
        }

        [Test]
        public void EnsureManagerMakesOneChildOfTheHost()
        {
            RkManagerBase.EnsureManager(typeof(SampleManager));
            RkManagerBase.EnsureManager(typeof(SampleManager));
            VarurIzorov.Object[] managers = VarurIzorov.Object.FindObjectsOfType(typeof(SampleManager));
            Assert.AreEqual(1, managers.Length);
            GameObject manager = ((Component)managers[0]).gameObject;
            Assert.AreEqual("SampleManager", manager.name);
            Assert.AreSame(RkManagerBase.FindOrCreateHost().transform, manager.transform.parent);
            Assert.AreEqual(RkManagerBase.kHostName, RkManagerBase.FindOrCreateHost().name);
            Assert.AreSame(GameObject.Find(RkManagerBase.kHostName), RkManagerBase.FindOrCreateHost());
        }

        [Test]
        public void TheHostItsManagersAndTheQueueSurviveALevelLoad()
        {
            RkManagerBase.EnsureManager(typeof(SampleManager));
            RkMainThreadQueue queue = RkManagerBase.MainQueue;
            GameObject host = RkManagerBase.FindOrCreateHost();
            GameObject lost = new GameObject("lost");
            Application.LoadLevel(0);
            RestKitPlayer.Run(2);
            Assert.IsTrue(lost == null, "the level's own objects go");
            Assert.IsTrue(host != null && queue != null);
            Assert.AreEqual(1, VarurIzorov.Object.FindObjectsOfType(typeof(SampleManager)).Length);
            bool ran = false;
            queue.EnqueueAction(() => ran = true);
            RestKitPlayer.Run(1);
            Assert.IsTrue(ran, "the queue still runs");
        }

        [Test]
        public void AManagerTakesItsClassName()
        {
            GameObject gameObject = Make("whatever");
            gameObject.AddComponent<SampleManager>();
            Assert.AreEqual("SampleManager", gameObject.name);
        }

        [Test]
        public void EventsSkipDestroyedListenersAndCallTheRest()
        {
            SampleManager.Fire("nobody", 0);
            Assert.AreEqual(0, RestKitPlayer.Logged("").Length, "no listeners: nothing happens");

            EventListener first = Make("first").AddComponent<EventListener>();
            EventListener gone = Make("gone").AddComponent<EventListener>();
            EventListener last = Make("last").AddComponent<EventListener>();
            var order = new List<string>();
            SampleManager.changed += first.Hear;
            SampleManager.changed += gone.Hear;
            SampleManager.changed += (text, number) => order.Add("lambda");
            SampleManager.changed += last.Hear;
            SampleManager.changed += (text, number) =>
            { throw new InvalidOperationException("listener fault"); };
            SampleManager.changed += (text, number) => order.Add("after the fault");
            VarurIzorov.Object.DestroyImmediate(gone.gameObject);

            SampleManager.Fire("x", 7);
            CollectionAssert.AreEqual(new[] { "first:x7" }, first.heard);
            CollectionAssert.AreEqual(new[] { "last:x7" }, last.heard);
            CollectionAssert.AreEqual(new[] { "lambda", "after the fault" }, order);
            string[] skipped = RestKitPlayer.Logged("EventListener.Hear belongs to an object that is gone");
            Assert.AreEqual(1, skipped.Length);
            StringAssert.StartsWith("0|", skipped[0]);
            Assert.AreEqual(1, RestKitPlayer.Logged("listener fault").Length);
        }

        [Test]
        public void TheQueueIsOneComponentOnTheHost()
        {
            RkMainThreadQueue queue = RkManagerBase.MainQueue;
            Assert.AreSame(queue, RkManagerBase.MainQueue);
            Assert.AreSame(RkManagerBase.FindOrCreateHost(), queue.gameObject);
        }

        [Test]
        public void WorkerThreadsFeedTheMainThread()
        {
            RkMainThreadQueue queue = RkManagerBase.MainQueue;
            int mainThread = Thread.CurrentThread.ManagedThreadId;
            const int kThreads = 4, kEach = 250;
            var ran = new List<int>[kThreads];
            bool offMain = false;
            Thread[] workers = new Thread[kThreads];
            for (int t = 0; t < kThreads; ++t)
            {
                ran[t] = new List<int>();
                int thread = t;
                workers[t] = new Thread(() =>
                {
                    for (int i = 0; i < kEach; ++i)
                    {
                        int n = i;
                queue.EnqueueAction(() =>
                                    {
                                        offMain |= Thread.CurrentThread.ManagedThreadId != mainThread;
                                        ran[thread].Add(n);
                                    });
                if (i % 50 == 0)
                    Thread.Sleep(1);
            }
        });
        workers[t].Start();
    }
    RestKitPlayer.RunUntil(() => ran.Sum(list => list.Count) == kThreads * kEach, "every action");
    foreach (Thread worker in workers)
        Assert.IsTrue(worker.Join(TimeSpan.FromSeconds(10)));
    Assert.IsFalse(offMain, "actions run on the main thread");
    foreach (List<int> list in ran)
        CollectionAssert.AreEqual(Enumerable.Range(0, kEach), list, "each thread's actions in order");
}

[Test]
public void AnActionMayQueueMoreAndAFailureStopsNoOther()
{
    RkMainThreadQueue queue = RkManagerBase.MainQueue;
    var ran = new List<string>();
    queue.EnqueueAction(() =>
                        {
                            ran.Add("outer");
                            queue.EnqueueAction(() => ran.Add("inner"));
                        });
    queue.EnqueueAction(() =>
                        { throw new InvalidOperationException("queued fault"); });
    queue.EnqueueAction(() => ran.Add("second"));
    RestKitPlayer.Run(1);
    CollectionAssert.AreEqual(new[] { "outer", "second" }, ran, "what is queued during a run waits for the next");
    RestKitPlayer.Run(1);
    CollectionAssert.AreEqual(new[] { "outer", "second", "inner" }, ran);
    Assert.AreEqual(1, RestKitPlayer.Logged("queued fault").Length);
}

[Test]
public void ASleepingQueueWakesForNewActions()
{
    RkMainThreadQueue queue = RkManagerBase.MainQueue;
    RestKitPlayer.Run(1);
    bool ran = false;
    queue.EnqueueAction(() => ran = true);
    queue.SleepWhenEmpty();
    Assert.IsTrue(queue.enabled, "a queue with work stays awake");
    RestKitPlayer.Run(1);
    Assert.IsTrue(ran);

    queue.SleepWhenEmpty();
    Assert.IsFalse(queue.enabled);
    RestKitPlayer.Run(3);
    Assert.IsFalse(queue.enabled, "it sleeps while empty");
    ran = false;
    Thread worker = new Thread(() => queue.EnqueueAction(() => ran = true));
    worker.Start();
    Assert.IsTrue(worker.Join(TimeSpan.FromSeconds(10)));
    RestKitPlayer.RunUntil(() => ran, "the action queued while asleep");
    Assert.IsTrue(queue.enabled);
}
}

[TestFixture]
public class UtilTests
{
    [Test]
    public void RandomLettersAreUpperCaseLetters()
    {
        Assert.AreEqual("", RkUtil.RandomLetters(0));
        string letters = RkUtil.RandomLetters(2000);
        Assert.AreEqual(2000, letters.Length);
        Assert.IsTrue(letters.All(c => c >= 'A' && c <= 'Z'));
        Assert.AreEqual(26, letters.Distinct().Count());
    }

    [Test]
    public void EpochSecondsBecomeLocalTime()
    {
        DateTime local = RkUtil.EpochSecondsToLocalTime(86400.5);
        Assert.AreEqual(DateTimeKind.Local, local.Kind);
        Assert.AreEqual(new DateTime(1970, 1, 2, 0, 0, 0, 500, DateTimeKind.Utc), local.ToUniversalTime());
    }

    [TestCase("http://h/p?a=1&b=2", "a=1,b=2")]
    [TestCase("a=1&b=2", "a=1,b=2")]
    [TestCase("a=1?b=2?c", "a=1?b=2?c")]
    [TestCase("x&y=1&", "y=1")]
    [TestCase("?", "")]
    [TestCase("k=1&k=2", "k=2")]
    [TestCase("p?a=b=c", "a=b=c")]
    [TestCase("e=", "e=")]
    public void QueryTextsSplitIntoPairs(string text, string expected)
    {
        Dictionary<string, string> pairs = RkUtil.SplitQueryText(text);
        Assert.AreEqual(expected, string.Join(",", pairs.Select(pair => pair.Key + "=" + pair.Value)));
    }
}
}
