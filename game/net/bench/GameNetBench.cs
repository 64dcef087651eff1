using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Net;
using System.Net.Sockets;
using System.Threading;
using qirn.Game;
using VarurIzorov;

namespace Morvask.Net.Bench
{
    // The managed half of the conversation benchmark: each call runs one side of a comparison a
    // number of times and returns the nanoseconds it took (allocation in bytes where asked).
    public static class GameNetBench
    {
        const int QueuedPackets = 10000;
        const int PendingRecords = 10000;

        static readonly MessageSerializer Serializer = new MessageSerializer();
        static NetManager net;
        static TcpListener listener;
        static Socket serverSide;
        static Socket plainSocket;
        static Thread drain;
        static volatile bool stopping;
        static byte[][] payloads;
        static ushort[] ids;
        static byte[] packets;
        static Type[] classes;
        static CountingScene scene;
        static string folder;
        static long lastAllocated;
        static int expectedCalls;

        static long Elapsed(Stopwatch clock) { return (long)(clock.Elapsed.TotalMilliseconds * 1e6); }

        public static void Prepare()
        {
            folder = Path.Combine(Path.GetTempPath(), "morvask-net-bench-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            Environment.SetEnvironmentVariable("XDG_DATA_HOME", folder);
            KeyValueStore.Load();
            GameState.Begin();
            GameState.GetUserKey();
            GameState.AddCharacter(1, TolvarRaceContext.eRaceID.R_Warrior, "Bench");
            GameState.SelectCharacter(1);

            scene = new CountingScene();
            NetScene.Characters = scene;
            NetScene.Actors = scene;
            net = new GameObject("NetManager").AddComponent<NetManager>();
            net.RegisterHandlers();
            listener = new TcpListener(IPAddress.Loopback, 0);
            listener.Start();
            var connected = new ManualResetEvent(false);
            if (!net.Client.BeginConnect("127.0.0.1", (ushort)((IPEndPoint)listener.LocalEndpoint).Port,
                                         code => connected.Set(), null))
                throw new InvalidOperationException("connect");
            serverSide = listener.AcceptSocket();
            serverSide.SendBufferSize = 4 << 20;
            if (!connected.WaitOne(5000))
                throw new InvalidOperationException("connect timed out");
            plainSocket =
                new Socket(AddressFamily.InterNetwork, SocketType.Stream, ProtocolType.Tcp) { NoDelay = true };
            plainSocket.Connect(listener.LocalEndpoint);
            Socket plainServer = listener.AcceptSocket();
            // What the builders send is read away on both connections, so no send ever waits.
            drain = new Thread(() => Drain(serverSide, plainServer)) { IsBackground = true };
            drain.Start();
            net.Room.ConnectionNumber = 5;
            net.Room.AccountKey = 77;
            net.Room.RoomNumber = 12;
            net.Room.LocalPlayerNumber = 3;
            MakeQueuedPackets();
        }

        static void Drain(Socket first, Socket second)
        {
            var buffer = new byte[1 << 16];
            var both = new List<Socket>();
            while (!stopping)
            {
                both.Clear();
                both.Add(first);
                both.Add(second);
                Socket.Select(both, null, null, 100000);
                foreach (Socket s in both)
                    if (s.Receive(buffer) <= 0)
                        return;
            }
        }

        // Ids 2, 6 and 4 (four targets) in turn, framed by the wire rules; the server side writes
        // them while the client pumps.
        static void MakeQueuedPackets()
        {
            var records = new object[] {
                new MoveNotify { ActorId = 4, To = new Point { X = 120, Z = -340 } },
                new PositionSync { ActorId = 4, Position = new Point { X = 55, Z = 66 }, Heading = 90 },
                HitWithFourTargets(),
            };
            var kinds = new[] { MessageId.MoveNotify, MessageId.PositionSync, MessageId.HitAns };
            payloads = new byte[QueuedPackets][];
            ids = new ushort[QueuedPackets];
            classes = new Type[QueuedPackets];
            var all = new MemoryStream();
            for (int i = 0; i < QueuedPackets; i++)
            {
                var stream = new MemoryStream();
                Serializer.Serialize(stream, records[i % 3]);
                payloads[i] = stream.ToArray();
                ids[i] = (ushort)kinds[i % 3];
                classes[i] = records[i % 3].GetType();
                expectedCalls += i % 3 == 2 ? 4 : 1;
                var packet = new byte[PacketHeader.Size + payloads[i].Length];
                PacketHeader.Write(packet, (ushort)packet.Length, (ushort)i, ids[i], 12,
                                   PayloadHash.Compute(payloads[i], payloads[i].Length));
                Buffer.BlockCopy(payloads[i], 0, packet, PacketHeader.Size, payloads[i].Length);
                all.Write(packet, 0, packet.Length);
            }
            packets = all.ToArray();
        }

        static HitAns HitWithFourTargets()
        {
            var hit = new HitAns { AttackerId = 4, AttackerPos = new Point { X = 10, Z = 10 }, SkillId = 7,
                                   StepIndex = 1, HitIndex = 2 };
            for (uint t = 0; t < 4; t++)
                hit.Targets.Add(new MobState { TargetId = 50 + t, Damage = 120, HitPos = new Point { X = 1, Z = 2 },
                                               PushPos = new Point { X = 3, Z = 4 }, RemainHp = 900, EffectKind = 1 });
            return hit;
        }

        public static void Finish()
        {
            stopping = true;
            net.Client.Close();
            plainSocket.Close();
            serverSide.Close();
            listener.Stop();
            drain.Join(2000);
            Directory.Delete(folder, true);
        }

        public static long LastAllocated() { return lastAllocated; }

        // The 10,000 packets through the client's receive, the dispatcher, the handlers' reads and
        // the scene's calls; the writer thread is the server.
        public static long Pump(int rounds)
        {
            long ns = 0;
            lastAllocated = 0;
            for (int r = 0; r < rounds; r++)
            {
                int before = scene.Calls;
                // The packets are in the client's socket before the clock starts: queued, not arriving.
                serverSide.Send(packets);
                long allocated = GC.GetAllocatedBytesForCurrentThread();
                var clock = Stopwatch.StartNew();
                while (scene.Calls - before < expectedCalls)
                {
                    NetManager.Pump(net.Client, net.Dispatcher);
                    if (clock.Elapsed.TotalSeconds > 30)
                        throw new TimeoutException("the queued packets did not all arrive");
                }
                ns += Elapsed(clock);
                lastAllocated += GC.GetAllocatedBytesForCurrentThread() - allocated;
            }
            return ns;
        }

        // The same packets cut by the client's receive alone, without dispatch: the framing's share of the pump.
        public static long ReceiveAlone(int rounds)
        {
            long ns = 0;
            for (int r = 0; r < rounds; r++)
            {
                serverSide.Send(packets);
                var clock = Stopwatch.StartNew();
                ushort id;
                for (int received = 0; received < QueuedPackets;)
                {
                    if (net.Client.Receive(out id) != null)
                        received++;
                    else if (clock.Elapsed.TotalSeconds > 30)
                        throw new TimeoutException("the queued packets did not all arrive");
                }
                ns += Elapsed(clock);
            }
            return ns;
        }

        // The same payloads read into their records, from a stream over each.
        public static long DeserializeAlone(int rounds)
        {
            long ns = 0;
            for (int r = 0; r < rounds; r++)
            {
                var clock = Stopwatch.StartNew();
                for (int i = 0; i < QueuedPackets; i++)
                    Serializer.Deserialize(new MemoryStream(payloads[i], 0, payloads[i].Length, false, true), null,
                                           classes[i]);
                ns += Elapsed(clock);
            }
            return ns;
        }

        public static long SendMove(int count)
        {
            var from = new Vector3(1.5f, 0, 2.5f);
            var to = new Vector3(4.5f, 0, -2.5f);
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < count; i++)
                if (!net.SendMove(from, to, 3))
                    throw new InvalidOperationException("SendMove");
            return Elapsed(clock);
        }

        static readonly MemoryStream plainStream = new MemoryStream();

        // What a user would write: the record serialized into a reused stream and one send.
        public static long SerializeAndSendMove(int count)
        {
            var from = new Vector3(1.5f, 0, 2.5f);
            var to = new Vector3(4.5f, 0, -2.5f);
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < count; i++)
            {
                var request = new MoveReq { ActorId = 3, From = NetManager.ToPoint(from), To = NetManager.ToPoint(to) };
                plainStream.Position = 0;
                Serializer.Serialize(plainStream, request);
                plainSocket.Send(plainStream.GetBuffer(), 0, (int)plainStream.Position, SocketFlags.None);
            }
            return Elapsed(clock);
        }

        static readonly NetManager.HitTargetArgs[] Targets = {
            new NetManager.HitTargetArgs { ActorId = 50, Position = new Vector3(1, 0, 1), Value = 0.5f },
            new NetManager.HitTargetArgs { ActorId = 51, Position = new Vector3(2, 0, 1), Value = 0.5f },
            new NetManager.HitTargetArgs { ActorId = 52, Position = new Vector3(3, 0, 1), Value = 0.5f, Flag = true },
            new NetManager.HitTargetArgs { ActorId = 53, Position = new Vector3(4, 0, 1), Value = 0.5f },
        };

        public static long SendHits(int count)
        {
            var attacker = new Vector3(0.5f, 0, 0.5f);
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < count; i++)
                if (!net.SendHits(3, attacker, Targets, 7, 1, 2, true))
                    throw new InvalidOperationException("SendHits");
            return Elapsed(clock);
        }

        public static long SerializeAndSendHits(int count)
        {
            var attacker = new Vector3(0.5f, 0, 0.5f);
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < count; i++)
            {
                var request = new HitReq { AttackerId = 3,
                                           SkillId = 7,
                                           StepIndex = 1,
                                           HitIndex = 2,
                                           AttackerPos = NetManager.ToPoint(attacker),
                                           IsLast = true };
                foreach (NetManager.HitTargetArgs t in Targets)
                    request.Targets.Add(new HitTarget { TargetId = t.ActorId, Angle = t.Value, Field3 = t.Flag,
                                                        TargetPos = NetManager.ToPoint(t.Position) });
                plainStream.Position = 0;
                Serializer.Serialize(plainStream, request);
                plainSocket.Send(plainStream.GetBuffer(), 0, (int)plainStream.Position, SocketFlags.None);
            }
            return Elapsed(clock);
        }

        static void FillPendingRecords()
        {
            List<PendingRecord> records = GameState.GetRecordList();
            records.Clear();
            for (uint r = 0; r < PendingRecords; r++)
                records.Add(
                    new PendingRecord { Time = "2026-01-01 00:00:00", Kind = Kind120.Skill, CharacterNumber = 1,
                                        Level = 3, Sequence = r,
                                        SkillDetail = new SkillRecordInfo { SkillId = r % 6, SkillLevel = 2 } });
        }

        public static long BuildRecordSync(int count)
        {
            FillPendingRecords();
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < count; i++)
                if (ServerSession.BuildRecordSync() == null)
                    throw new InvalidOperationException("BuildRecordSync");
            return Elapsed(clock);
        }

        // Half of the records acknowledged, the save written once, as the answer does it.
        public static long AcknowledgeRecords(int count)
        {
            long ns = 0;
            for (int i = 0; i < count; i++)
            {
                FillPendingRecords();
                var clock = Stopwatch.StartNew();
                ServerSession.AcknowledgeRecords(PendingRecords / 2 - 1);
                ns += Elapsed(clock);
                if (GameState.GetRecordList().Count != PendingRecords / 2)
                    throw new InvalidOperationException("AcknowledgeRecords");
            }
            return ns;
        }

        // What a user would write: the list's own removal, then one save of the same record. The
        // acknowledgement saves every time it is answered, so nearly all of either side is the write.
        public static long RemoveAndSave(int count)
        {
            long ns = 0;
            for (int i = 0; i < count; i++)
            {
                FillPendingRecords();
                var clock = Stopwatch.StartNew();
                GameState.GetRecordList().RemoveAll(r => r.Sequence <= PendingRecords / 2 - 1);
                GameState.MarkDirty();
                GameState.SaveGame();
                ns += Elapsed(clock);
            }
            return ns;
        }
    }
}
