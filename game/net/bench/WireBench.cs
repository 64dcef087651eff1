using System;
using System.Collections.Generic;
using System.IO;
using MessageSerialization;
using Morvask.Tests;

namespace Morvask.Bench
{
    // The managed half of the wire benchmark; the native driver calls these with an iteration
    // count and reads back the bytes allocated over the whole batch.
    public static class WireBench
    {
        static readonly MessageSerializer Serializer = new MessageSerializer();
        static readonly ProtoWriter Writer = new ProtoWriter(64 * 1024);
        static readonly ProtoReader Reader = new ProtoReader(new byte[0], 0, 0);
        static readonly Dictionary<string, object> Records = new Dictionary<string, object>();
        static readonly Dictionary<string, byte[]> Payloads = new Dictionary<string, byte[]>();
        static readonly Dictionary<int, byte[]> HashInputs = new Dictionary<int, byte[]>();

        public static byte[] Payload(string name)
        {
            byte[] bytes;
            if (!Payloads.TryGetValue(name, out bytes))
            {
                var stream = new MemoryStream();
                Serializer.Serialize(stream, Record(name));
                Payloads.Add(name, bytes = stream.ToArray());
            }
            return bytes;
        }

        static object Record(string name)
        {
            object value;
            if (!Records.TryGetValue(name, out value))
                Records.Add(name, value = OracleCases.All[name]());
            return value;
        }

        // Writes the case's record iterations times into one reused writer, as an owner's send
        // stream is reused.
        public static long Encode(string name, int iterations)
        {
            object value = Record(name);
            int key = Serializer.GetKey(value.GetType());
            long before = GC.GetAllocatedBytesForCurrentThread();
            for (int i = 0; i < iterations; i++)
            {
                Writer.Reset();
                Serializer.Serialize(key, value, Writer);
            }
            return GC.GetAllocatedBytesForCurrentThread() - before;
        }

        // Reads the case's bytes into a new record iterations times through one reused reader, as a
        // handler does; what it allocates is only the records, their lists and texts.
        public static long Decode(string name, int iterations)
        {
            byte[] bytes = Payload(name);
            int key = Serializer.GetKey(Record(name).GetType());
            long before = GC.GetAllocatedBytesForCurrentThread();
            for (int i = 0; i < iterations; i++)
            {
                Reader.Reset(bytes, 0, bytes.Length);
                Serializer.Deserialize(key, null, Reader);
            }
            return GC.GetAllocatedBytesForCurrentThread() - before;
        }

        public static long Hash(int size, int iterations)
        {
            byte[] data;
            if (!HashInputs.TryGetValue(size, out data))
            {
                HashInputs.Add(size, data = new byte[size]);
                new Random(7).NextBytes(data);
            }
            long before = GC.GetAllocatedBytesForCurrentThread();
            int sink = 0;
            for (int i = 0; i < iterations; i++)
                sink ^= PayloadHash.Compute(data, size);
            GC.KeepAlive(sink);
            return GC.GetAllocatedBytesForCurrentThread() - before;
        }
    }
}
