using System;
using System.Collections;
using System.Collections.Generic;
using System.Threading;
using VarurIzorov;
using Pathfinding.Util;

namespace Pathfinding
{
    // Path searches: a FIFO of requests, searched on search threads or on one coroutine in steps of
    // `stepTimeBudgetMs`, and returned newest first on the main thread once per frame.
    //
    // Threads and locks. A search loop holds its slot's lock while it works on one path. Each loop keeps
    // its search state in records of its own, so the loops search side by side and only read the nodes,
    // which change only while every loop is held: the safe-update thread takes every slot lock in slot
    // order and then runs the graph changes, on itself or by handing the main thread its turn
    // (`mainThreadTurn`); the safe state ends, under `safeUpdateLock`, before any search may take a
    // path again. `pendingPaths` is never locked together with another lock.
    public partial class PathfindingEngine
    {
        const int kMaxAutomaticThreads = 6;
        // A search thread that has not ended this long after the shut-down woke it is stuck in a search
        // step or a callback, and is aborted.
        const int kSearchJoinTimeoutMs = 50;
        const int kSafeUpdateJoinTimeoutMs = 1000;
        const int kFlushTryMs = 10;
        const long kTicksPerMs = 10000;

        static readonly Queue<Path> pendingPaths = new Queue<Path>();
        static readonly LockedPathStack finishedPaths = new LockedPathStack();
        static Thread[] searchThreads = new Thread[0];
        static Thread safeUpdateThread;
        static SearchThreadSlot[] searchSlots;
        static IEnumerator searchEnumerator;
        static int activeSearchLoops;
        static readonly ManualResetEvent pathsMayRun = new ManualResetEvent(false);
        static readonly ManualResetEvent mainThreadCallbacksDone = new ManualResetEvent(false);
        static readonly ManualResetEvent safeUpdateRequested = new ManualResetEvent(false);
        static volatile bool inSafeState;
        static volatile bool mainThreadTurn;
        static bool runningMainThreadCallbacks;
        static int parkDepth;
        static readonly object safeUpdateLock = new object();
        static volatile bool searchesUnblocked = true;
        static Action anyThreadCallbacks;
        static Action mainThreadCallbacks;
        static Stack<Path> pathPool;

        static bool Threaded
        {
            get {
                return searchThreads != null && searchThreads.Length > 0;
            }
        }

        public static long NowTicks() { return DateTime.UtcNow.Ticks; }

        public static int ChooseThreadCount(int setting)
        {
            if (setting != -1)
                return setting;
            int processors = SystemInfo.processorCount;
            int memory = SystemInfo.systemMemorySize;
            Debug.Log("Choosing search threads for " + memory + " MB of memory and " + processors + " processors (" +
                      SystemInfo.processorType + ")");
            return ThreadCountFor(processors, memory);
        }

        public static int ThreadCountFor(int processors, int memoryMb)
        {
            if (processors <= 1 || memoryMb <= 512)
                return 0;
            int count = Math.Min(processors, kMaxAutomaticThreads);
            return memoryMb <= 1024 ? Math.Min(count, 2) : count;
        }

        public static bool UsesSearchThreads()
        {
            if (Threaded)
                return true;
            if (searchEnumerator != null)
                return false;
            throw new InvalidOperationException("The engine has not started its searches yet");
        }

        public static int SearchSlotCount
        {
            get {
                return searchSlots != null ? searchSlots.Length : 0;
            }
        }

        public static int ActiveSearchLoops
        {
            get {
                return Volatile.Read(ref activeSearchLoops);
            }
        }

        void CreateSearchSlots(int threadCount)
        {
            threadCount = Math.Max(threadCount, 0);
            searchThreads = new Thread[threadCount];
            searchSlots = new SearchThreadSlot[Math.Max(threadCount, 1)];
            for (int i = 0; i < searchSlots.Length; i++)
                searchSlots[i] = new SearchThreadSlot(i, this);
            for (int i = 0; i < threadCount; i++)
                searchThreads[i] = new Thread(SearchThreadLoop) { IsBackground = true, Name = "Path search " + i };
        }

        void StartSearchLoops()
        {
            if (Threaded)
            {
                safeUpdateThread = new Thread(SafeUpdateLoop) { IsBackground = true, Name = "Path safe updates" };
                safeUpdateThread.Start(this);
                for (int i = 0; i < searchThreads.Length; i++)
                {
                    if (logMode == kLogVerbose)
                        Debug.Log("Starting search thread " + i);
                    searchThreads[i].Start(searchSlots[i]);
                }
            }
            else
            {
                StartCoroutine(DriveSearchCoroutine(searchSlots[0]));
            }
        }

        public void VerifySearchSlots()
        {
            for (int i = 0; i < SearchSlotCount; i++)
            {
                if (searchSlots[i].threadIndex != i)
                    throw new Exception("Search slot " + i + " carries the index " + searchSlots[i].threadIndex);
                if (searchSlots[i].runData == null)
                    throw new NullReferenceException("A search slot has no run data");
            }
        }

        public ushort TakePathId()
        {
            if (nextPathId == 0)
            {
                nextPathId = 1;
                Log("Path ids wrapped around");
                Action wrapped = pathIdsWrapped;
                pathIdsWrapped = null;
                if (wrapped != null)
                    wrapped();
            }
            return unchecked(nextPathId++);
        }

        public static Path TakePooledPath()
        {
            if (instance == null)
                throw new InvalidOperationException("There is no pathfinding engine to take a path from");
            if (!instance.poolPaths)
                return new Path();
            if (pathPool == null)
            {
                pathPool = new Stack<Path>(10);
                return new Path();
            }
            return pathPool.Count > 0 ? pathPool.Pop() : new Path();
        }

        public static void ReturnToPool(Path path)
        {
            if (instance == null || !instance.poolPaths)
                return;
            if (pathPool == null)
                pathPool = new Stack<Path>(16);
            pathPool.Push(path);
        }

        public static void SubmitPath(Path path)
        {
            PathfindingEngine engine = instance;
            if (engine == null)
            {
                Debug.LogError("There is no pathfinding engine in the scene to search the path");
                return;
            }
            if (!engine.acceptingPaths)
            {
                path.failed = true;
                path.errorText += "The pathfinding engine no longer accepts paths";
                return;
            }
            if (engine.graphs == null || engine.graphs.Length == 0)
            {
                const string kNoGraphs = "The pathfinding engine has no graphs to search";
                Debug.LogError(kNoGraphs);
                path.failed = true;
                path.errorText = kNoGraphs;
                return;
            }
            lock (pendingPaths)
            {
                pendingPaths.Enqueue(path);
                if (searchesUnblocked)
                    pathsMayRun.Set();
            }
        }

        static Path DequeuePath() { lock (pendingPaths) return pendingPaths.Count > 0 ? pendingPaths.Dequeue() : null; }

        // The time-sliced search of one path, shared by both modes: it yields where a slice ends and
        // the loop must give way (a frame in coroutine mode, the processor on a thread).
        IEnumerator SearchSteps(Path path, SearchRunData runData, long budget, long[] deadline)
        {
            if (path.searchDone)
            {
                path.failed = true;
                path.errorText += "The path was queued again after its search";
                Debug.LogError(path.errorText);
                yield break;
            }
            if (runData.pathId > path.pathNumber)
                runData.ClearPathIds();
            runData.path = path;
            runData.pathId = path.pathNumber;
            path.searchContext = runData;
            if (beforePathSearch != null)
                beforePathSearch(path);
            long start = NowTicks();
            long total = 0;
            path.TakeCancel();
            if (!path.failed)
                path.LocateEndpoints();
            if (!path.failed)
            {
                lastSearchedPath = path;
                path.BeginSearch();
                while (!path.IsFinished())
                {
                    path.SearchUntil(deadline[0]);
                    path.sliceCount++;
                    path.TakeCancel();
                    if (path.IsFinished())
                        break;
                    total += NowTicks() - start;
                    yield return null;
                    start = NowTicks();
                    if (!acceptingPaths)
                        path.failed = true;
                    deadline[0] = start + budget;
                }
                total += NowTicks() - start;
                path.searchMilliseconds = total * 0.0001f;
                ReportPathResult(path);
            }
            if (afterPathSearch != null)
                afterPathSearch(path);
            path.TakeCancel();
            path.searchDone = true;
            finishedPaths.Push(path);
        }

        // A search that throws (an open list grown past its limit, a failing search callback) fails its
        // path, which is still delivered; the loop goes on with the next one.
        static bool Advance(IEnumerator steps, Path path)
        {
            try
            {
                return steps.MoveNext();
            }
            catch (Exception e)
            {
                path.Fail("The search failed: " + e.Message);
                path.searchDone = true;
                finishedPaths.Push(path);
                return false;
            }
        }

        long BudgetTicks() { return (long)(stepTimeBudgetMs * kTicksPerMs); }

        void SearchThreadLoop(object slotArgument)
        {
            var slot = (SearchThreadSlot)slotArgument;
            Interlocked.Increment(ref activeSearchLoops);
            try
            {
                slot.runData.openHeap = new NodeRunHeap(SearchRunData.kOpenHeapCapacity);
                long budget = BudgetTicks();
                var deadline = new[] { NowTicks() + budget };
                while (acceptingPaths)
                {
                    pathsMayRun.WaitOne();
                    if (!acceptingPaths)
                        break;
                    Path path;
                    lock (pendingPaths)
                    {
                        if (pendingPaths.Count == 0)
                        {
                            pathsMayRun.Reset();
                            continue;
                        }
                        path = pendingPaths.Dequeue();
                    }
                    lock (slot.lockObject)
                    {
                        budget = BudgetTicks();
                        IEnumerator steps = SearchSteps(path, slot.runData, budget, deadline);
                        while (Advance(steps, path))
                            Thread.Sleep(0);
                    }
                    if (NowTicks() > deadline[0])
                    {
                        Thread.Sleep(1);
                        deadline[0] = NowTicks() + budget;
                    }
                }
            }
            catch (ThreadAbortException)
            {
                // The shut-down gave up waiting for this thread; it has said so.
            }
            catch (Exception e)
            {
                Debug.LogError("A path search thread failed: " + e);
                throw new Exception("A path search thread failed", e);
            }
            finally
            {
                Interlocked.Decrement(ref activeSearchLoops);
            }
        }

        IEnumerator DriveSearchCoroutine(SearchThreadSlot slot)
        {
            searchEnumerator = SearchCoroutine(slot);
            while (searchEnumerator.MoveNext())
                yield return 0;
        }

        public IEnumerator SearchCoroutine(object slotArgument)
        {
            Interlocked.Increment(ref activeSearchLoops);
            SearchThreadSlot slot;
            try
            {
                slot = (SearchThreadSlot)slotArgument;
            }
            catch (InvalidCastException e)
            {
                Interlocked.Decrement(ref activeSearchLoops);
                Debug.LogError("The search coroutine needs a search slot: " + e.Message);
                throw new ArgumentException("The search coroutine needs a search slot", e);
            }
            SearchRunData runData = slot.runData;
            runData.openHeap = new NodeRunHeap(SearchRunData.kOpenHeapCapacity);
            long budget = BudgetTicks();
            var deadline = new[] { NowTicks() + budget };
            inSafeState = true;
            while (true)
            {
                Path path;
                while (true)
                {
                    if (!acceptingPaths)
                    {
                        Interlocked.Decrement(ref activeSearchLoops);
                        yield break;
                    }
                    path = DequeuePath();
                    RunAnyThreadCallbacks();
                    TryRunMainThreadCallbacks();
                    inSafeState = true;
                    if (path != null)
                        break;
                    yield return 0;
                }
                budget = BudgetTicks();
                inSafeState = false;
                IEnumerator steps = SearchSteps(path, runData, budget, deadline);
                while (Advance(steps, path))
                    yield return 0;
                inSafeState = true;
                if (NowTicks() > deadline[0])
                {
                    yield return 0;
                    deadline[0] = NowTicks() + budget;
                }
            }
        }

        // Delivers the finished paths, newest first. Each callback may do anything, the engine's
        // destruction included, so the list is taken whole and each link cut before the call.
        IEnumerator ReturnPathsLoop()
        {
            while (true)
            {
                DeliverPaths(finishedPaths.PopAll(), null);
                yield return 0;
            }
        }

        static void DeliverPaths(Path list, string failure)
        {
            while (list != null)
            {
                Path path = list;
                list = path.nextReturned;
                path.nextReturned = null;
                path.TakeCancel();
                if (failure != null)
                {
                    path.failed = true;
                    path.errorText += failure;
                }
                try
                {
                    path.InvokeCompletion();
                }
                catch (Exception e)
                {
                    Debug.LogError("A path callback failed: " + e);
                }
                path.MarkDelivered();
            }
        }

        static void RunAnyThreadCallbacks()
        {
            Action callbacks;
            lock (safeUpdateLock)
            {
                callbacks = anyThreadCallbacks;
                anyThreadCallbacks = null;
            }
            RunCallbacks(callbacks);
        }

        static void RunCallbacks(Action callbacks)
        {
            if (callbacks == null)
                return;
            foreach (Action callback in callbacks.GetInvocationList())
            {
                try
                {
                    callback();
                }
                catch (Exception e)
                {
                    Debug.LogError("A graph change failed: " + e);
                }
            }
        }

        public void RequestSafeUpdate(Action callback, bool onMainThread)
        {
            if (callback == null || !Application.isPlaying)
                return;
            if (runningMainThreadCallbacks || parkDepth > 0 || (!Threaded && inSafeState))
            {
                callback();
                return;
            }
            if (Threaded && TryRunWithAllSlots(callback))
                return;
            lock (safeUpdateLock)
            {
                if (onMainThread)
                    mainThreadCallbacks += callback;
                else
                    anyThreadCallbacks += callback;
                if (Threaded)
                {
                    searchesUnblocked = false;
                    pathsMayRun.Reset();
                    safeUpdateRequested.Set();
                }
            }
        }

        // Runs the callback at once when every slot is free, so no search can start meanwhile.
        static bool TryRunWithAllSlots(Action callback)
        {
            int taken = 0;
            try
            {
                while (taken < searchSlots.Length && Monitor.TryEnter(searchSlots[taken].lockObject))
                    taken++;
                if (taken < searchSlots.Length)
                    return false;
                parkDepth++;
                inSafeState = true;
                try
                {
                    callback();
                }
                finally
                {
                    inSafeState = false;
                    parkDepth--;
                }
                return true;
            }
            finally
            {
                for (int i = 0; i < taken; i++)
                    Monitor.Exit(searchSlots[i].lockObject);
            }
        }

        public static void TryRunMainThreadCallbacks()
        {
            if (!inSafeState)
                return;
            Action callbacks;
            lock (safeUpdateLock)
            {
                if (!inSafeState || (Threaded && !mainThreadTurn))
                    return;
                callbacks = mainThreadCallbacks;
                mainThreadCallbacks = null;
            }
            runningMainThreadCallbacks = true;
            try
            {
                RunCallbacks(callbacks);
            }
            finally
            {
                runningMainThreadCallbacks = false;
                if (Threaded)
                {
                    mainThreadTurn = false;
                    mainThreadCallbacksDone.Set();
                }
            }
        }

        public static void RunMainThreadCallbacksNow()
        {
            if (!inSafeState)
                throw new InvalidOperationException(
                    "Main-thread graph changes may only run while the searches are parked");
            TryRunMainThreadCallbacks();
        }

        public void FlushMainThreadCallbacks()
        {
            lock (safeUpdateLock)
            {
                if (mainThreadCallbacks == null)
                    return;
            }
            if (mainThreadTurn)
            {
                TryRunMainThreadCallbacks();
                return;
            }
            bool parked = ParkSearches();
            try
            {
                Action callbacks;
                lock (safeUpdateLock)
                {
                    callbacks = mainThreadCallbacks;
                    mainThreadCallbacks = null;
                }
                RunCallbacks(callbacks);
            }
            finally
            {
                if (parked)
                    UnparkSearches();
            }
        }

        // Brings every search to a stop between paths, on the main thread; false when they already are.
        // In thread mode it takes every slot lock, and while it waits it serves the safe-update thread
        // should that hold the locks and wait for the main thread's turn.
        bool ParkSearches()
        {
            if (runningMainThreadCallbacks || parkDepth > 0 || searchSlots == null)
                return false;
            if (!Threaded)
            {
                while (!inSafeState && searchEnumerator != null && searchEnumerator.MoveNext())
                {
                }
                parkDepth++;
                return true;
            }
            for (int i = 0; i < searchSlots.Length; i++)
            {
                while (!Monitor.TryEnter(searchSlots[i].lockObject, kFlushTryMs))
                {
                    if (mainThreadTurn)
                        TryRunMainThreadCallbacks();
                }
            }
            parkDepth++;
            inSafeState = true;
            return true;
        }

        void UnparkSearches()
        {
            parkDepth--;
            if (!Threaded)
                return;
            lock (safeUpdateLock)
            {
                inSafeState = false;
                searchesUnblocked = true;
                pathsMayRun.Set();
            }
            for (int i = 0; i < searchSlots.Length; i++)
                Monitor.Exit(searchSlots[i].lockObject);
        }

        void SafeUpdateLoop(object engineArgument)
        {
            while (acceptingPaths)
            {
                safeUpdateRequested.WaitOne();
                if (!acceptingPaths)
                    break;
                SearchThreadSlot[] slots = searchSlots;
                if (slots == null)
                {
                    Debug.LogError("The safe-update thread found no search slots");
                    return;
                }
                for (int i = 0; i < slots.Length; i++)
                    Monitor.Enter(slots[i].lockObject);
                try
                {
                    Action callbacks;
                    lock (safeUpdateLock)
                    {
                        safeUpdateRequested.Reset();
                        callbacks = anyThreadCallbacks;
                        anyThreadCallbacks = null;
                        inSafeState = true;
                        mainThreadTurn = mainThreadCallbacks != null;
                        if (mainThreadTurn)
                            mainThreadCallbacksDone.Reset();
                        else
                            mainThreadCallbacksDone.Set();
                    }
                    RunCallbacks(callbacks);
                    mainThreadCallbacksDone.WaitOne();
                    lock (safeUpdateLock)
                    {
                        inSafeState = false;
                        mainThreadTurn = false;
                        searchesUnblocked = true;
                        pathsMayRun.Set();
                    }
                }
                finally
                {
                    for (int i = 0; i < slots.Length; i++)
                        Monitor.Exit(slots[i].lockObject);
                }
            }
        }

        public static void ResetSafeUpdateSignals()
        {
            pathsMayRun.Reset();
            mainThreadCallbacksDone.Reset();
            safeUpdateRequested.Reset();
            inSafeState = false;
            mainThreadTurn = false;
            searchesUnblocked = true;
        }

        public static void StopSearches()
        {
            if (instance != null)
                instance.acceptingPaths = false;
            pathsMayRun.Set();
            safeUpdateRequested.Set();
            mainThreadCallbacksDone.Set();
        }

        // Every waiter is woken and every thread joined; a search in flight fails at its next slice.
        void ShutDownSearches()
        {
            acceptingPaths = false;
            StopSearches();
            for (int i = 0; i < searchThreads.Length; i++)
            {
                if (searchThreads[i].IsAlive && !searchThreads[i].Join(kSearchJoinTimeoutMs))
                {
                    // The abort fails the path the thread held and hands it back; let that happen before
                    // undelivered paths are failed.
                    searchThreads[i].Abort();
                    searchThreads[i].Join(kSearchJoinTimeoutMs);
                    Debug.LogError("Search thread " + i + " did not end within " + kSearchJoinTimeoutMs +
                                   " ms and was aborted");
                }
            }
            if (safeUpdateThread != null && safeUpdateThread.IsAlive &&
                !safeUpdateThread.Join(kSafeUpdateJoinTimeoutMs))
                Debug.LogError("The safe-update thread did not end");
            safeUpdateThread = null;
            lock (safeUpdateLock)
            {
                anyThreadCallbacks = null;
                mainThreadCallbacks = null;
            }
            searchThreads = new Thread[0];
            searchSlots = null;
            searchEnumerator = null;
            Interlocked.Exchange(ref activeSearchLoops, 0);
            pathPool = null;
        }

        // Paths the engine accepted but never delivered still complete, failed, so no requester waits.
        static void FailUndeliveredPaths()
        {
            const string kShutDown = "The pathfinding engine shut down before the path was delivered";
            DeliverPaths(finishedPaths.PopAll(), kShutDown);
            Path queued = null;
            lock (pendingPaths)
            {
                while (pendingPaths.Count > 0)
                {
                    Path path = pendingPaths.Dequeue();
                    path.nextReturned = queued;
                    queued = path;
                }
            }
            DeliverPaths(queued, kShutDown);
        }
    }
}
