using System;
using System.Collections.Generic;
using System.Threading;

namespace Pathfinding.Util
{
    // Runs a callback for every index of a range on one worker per processor, which claim the indices
    // in chunks through an atomic counter; returns when every index is done. The callback must be safe
    // to run on several threads at once. Runs of all loops are serialised.
    //
    // A callback that throws ends its worker's pass, stops further claims and reaches the caller once
    // every worker has reported; the counter is 64 bits wide so that a claim near the end of the int
    // range cannot wrap; workers are background threads, so parked ones never keep the process alive.
    public sealed class ParallelLoop
    {
        const int kChunk = 10;
        static readonly object runLock = new object();
        static int workerCount = 2;

        readonly AutoResetEvent[] startSignals;
        readonly ManualResetEvent[] doneSignals;
        readonly List<Exception> errors = new List<Exception>();
        volatile Action<int> body;
        long next;
        long end;
        int step = 1;
        volatile bool failed;

        ParallelLoop()
        {
            workerCount = Environment.ProcessorCount;
            if (workerCount <= 1)
                return;
            startSignals = new AutoResetEvent[workerCount];
            doneSignals = new ManualResetEvent[workerCount];
            for (int w = 0; w < workerCount; w++)
            {
                startSignals[w] = new AutoResetEvent(false);
                doneSignals[w] = new ManualResetEvent(true);
                var worker = new Thread(WorkerLoop) { IsBackground = true, Name = "Parallel loop " + w };
                worker.Start(w);
            }
        }

        public static void For(int from, int to, Action<int> callback) { For(from, to, 1, callback); }

        public static void For(int from, int to, int step, Action<int> callback)
        {
            For(from, to, step, callback, true);
        }

        public static void For(int from, int to, int step, Action<int> callback, bool close)
        {
            new ParallelLoop().Run(from, to, step, callback, close);
        }

        void Run(int from, int to, int stepSize, Action<int> callback, bool close)
        {
            lock (runLock)
            {
                step = Math.Max(stepSize, 1);
                next = from;
                end = to;
                body = callback;
                if (startSignals == null)
                {
                    for (long i = from; i < to; i += step)
                        callback((int)i);
                    return;
                }
                for (int w = 0; w < startSignals.Length; w++)
                {
                    doneSignals[w].Reset();
                    startSignals[w].Set();
                }
                foreach (ManualResetEvent done in doneSignals)
                    done.WaitOne();
                if (close)
                    Close();
                if (errors.Count > 0)
                    throw new AggregateException("A parallel loop's callback failed", errors);
            }
        }

        void Close()
        {
            body = null;
            foreach (AutoResetEvent start in startSignals)
                start.Set();
        }

        void WorkerLoop(object argument)
        {
            int w = (int)argument;
            while (true)
            {
                startSignals[w].WaitOne();
                Action<int> callback = body;
                if (callback == null)
                    return;
                try
                {
                    long claim = (long)kChunk * step;
                    bool last = false;
                    while (!last && !failed)
                    {
                        long hi = Interlocked.Add(ref next, claim);
                        long lo = hi - claim;
                        if (hi >= end)
                        {
                            hi = end;
                            last = true;
                        }
                        for (long i = lo; i < hi; i += step)
                            callback((int)i);
                    }
                }
                catch (Exception e)
                {
                    failed = true;
                    lock (errors) errors.Add(e);
                }
                finally
                {
                    doneSignals[w].Set();
                }
            }
        }
    }
}
