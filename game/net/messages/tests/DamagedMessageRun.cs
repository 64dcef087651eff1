using System;
using System.Collections.Generic;
using System.Diagnostics;
using MessageSerialization;

namespace Morvask.Tests
{
    // Valid encoded messages, randomly damaged, decoded as every key of the model. A decode may only
    // end in a value or in the serializer's own errors; it reads nothing outside its bytes (the bytes
    // around them are changed and the outcome must stay the same), a value it gives writes and reads
    // back to itself, and its time and allocation stay within bounds. Round r of seed s is made from
    // those two numbers alone, so a finding replays by itself.
    public sealed class DamagedMessageRun
    {
        const int Margin = 16;
        // A decode allocates at most this much per input byte, past a fixed allowance.
        const long AllocationPerByte = 256;
        const long AllocationAllowance = 64 << 10;

        static readonly ulong[] LargeVarints = {
            0x7F, 0x80, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x100000000, 0x7FFFFFFFFFFFFFFF, ulong.MaxValue,
        };
        static readonly byte[] EdgeBytes = { 0x00, 0x01, 0x7F, 0x80, 0xFF };

        readonly MessageSerializer serializer = new MessageSerializer();
        readonly ProtoReader reader = new ProtoReader(new byte[0], 0, 0);
        readonly ProtoWriter writer = new ProtoWriter();
        readonly List<byte[]> seeds;
        readonly int seed;
        readonly TimeSpan decodeTimeLimit;

        public long Rounds { get; private set; }
        // The first input that broke a rule, how to replay it and what happened; null while none has.
        public string Finding { get; private set; }

        // decodeTimeLimit: how long one decode may take (TimeSpan.MaxValue: no limit).
        public DamagedMessageRun(List<byte[]> seeds, int seed, TimeSpan decodeTimeLimit)
        {
            this.seeds = seeds;
            this.seed = seed;
            this.decodeTimeLimit = decodeTimeLimit;
        }

        // Runs rounds until the count or the time is reached or a rule is broken.
        public void Run(long rounds, TimeSpan duration)
        {
            var clock = Stopwatch.StartNew();
            while (Finding == null && Rounds < rounds && clock.Elapsed < duration)
            {
                var random = new Random(unchecked(seed * 1000003 + (int)Rounds));
                byte[] input = Damage(random);
                int key = random.Next(MessageSerializer.KeyCount);
                try
                {
                    Check(input, key);
                }
                catch (Exception e)
                {
                    Finding = e.ToString();
                }
                if (Finding != null)
                    Finding = "seed " + seed + " round " + Rounds + " key " + key + " input " + Fixtures.Hex(input) +
                              ":\n" + Finding;
                Rounds++;
            }
        }

        void Check(byte[] input, int key)
        {
            string first = Decode(input, key, 0x00);
            string second = Decode(input, key, 0xFF);
            if (first != second)
                Finding = "the bytes around the input changed the outcome:\n  " + first + "\n  " + second;
        }

        // The outcome as text: the value written again, or the error.
        string Decode(byte[] input, int key, byte around)
        {
            var framed = new byte[input.Length + 2 * Margin];
            for (int i = 0; i < framed.Length; i++)
                framed[i] = around;
            Buffer.BlockCopy(input, 0, framed, Margin, input.Length);

            long allocatedBefore = GC.GetAllocatedBytesForCurrentThread();
            var clock = Stopwatch.StartNew();
            string outcome;
            object value = null;
            reader.Reset(framed, Margin, input.Length);
            try
            {
                value = serializer.Deserialize(key, null, reader);
                outcome = null;
            }
            catch (ProtoException e)
            {
                outcome = "format error: " + e.Message;
            }
            catch (OverflowException e)
            {
                outcome = "overflow: " + e.Message;
            }
            TimeSpan took = clock.Elapsed;
            long allocated = GC.GetAllocatedBytesForCurrentThread() - allocatedBefore;
            if (took > decodeTimeLimit)
                throw new Exception("the decode took " + took);
            if (allocated > AllocationAllowance + AllocationPerByte * input.Length)
                throw new Exception("the decode allocated " + allocated + " bytes");
            return outcome ?? "value " + WrittenAgain(key, value);
        }

        // The value's bytes, which must decode to a value giving the same bytes.
        string WrittenAgain(int key, object value)
        {
            if (value == null)
                return "null";
            byte[] written;
            try
            {
                written = Write(key, value);
            }
            catch (ProtoException e)
            {
                return "unwritable: " + e.Message;
            }
            reader.Reset(written, 0, written.Length);
            byte[] again = Write(key, serializer.Deserialize(key, null, reader));
            if (Fixtures.Hex(again) != Fixtures.Hex(written))
                throw new Exception("the value read back from its own bytes " + Fixtures.Hex(written) + " writes " +
                                    Fixtures.Hex(again));
            return Fixtures.Hex(written);
        }

        byte[] Write(int key, object value)
        {
            writer.Reset();
            serializer.Serialize(key, value, writer);
            var bytes = new byte[writer.Length];
            Buffer.BlockCopy(writer.Buffer, 0, bytes, 0, bytes.Length);
            return bytes;
        }

        // A copy of a seed with one to four changes, each of the kinds a damaged or hostile
        // message has: changed bits and bytes, runs inserted, cut, repeated (up to thousands of times)
        // or taken from another message, large lengths and counts, and field headers of any number
        // and wire type.
        byte[] Damage(Random random)
        {
            var bytes = new List<byte>(seeds[random.Next(seeds.Count)]);
            for (int changes = random.Next(1, 5); changes > 0; changes--)
            {
                int at = random.Next(bytes.Count + 1);
                int run = Math.Min(random.Next(1, 9), bytes.Count - at);
                switch (random.Next(10))
                {
                case 0:
                    if (at < bytes.Count)
                        bytes[at] ^= (byte)(1 << random.Next(8));
                    break;
                case 1:
                    if (at < bytes.Count)
                        bytes[at] = EdgeBytes[random.Next(EdgeBytes.Length)];
                    break;
                case 2:
                    var noise = new byte[random.Next(1, 9)];
                    random.NextBytes(noise);
                    bytes.InsertRange(at, noise);
                    break;
                case 3: bytes.RemoveRange(at, run); break;
                case 4: bytes.RemoveRange(at, bytes.Count - at); break;
                case 5: bytes.InsertRange(random.Next(bytes.Count + 1), bytes.GetRange(at, run)); break;
                case 6:
                    byte[] other = seeds[random.Next(seeds.Count)];
                    int from = random.Next(other.Length + 1);
                    bytes.InsertRange(at, new ArraySegment<byte>(other, from, other.Length - from));
                    break;
                case 7: bytes.InsertRange(at, Varint(LargeVarints[random.Next(LargeVarints.Length)])); break;
                case 8:
                    // Many elements of a list, or many fields, from one short run.
                    List<byte> repeated = bytes.GetRange(at, run);
                    for (int times = random.Next(2, 1025); times > 0; times--)
                        bytes.InsertRange(at, repeated);
                    break;
                default: bytes.InsertRange(at, Varint((ulong)random.Next(1, 64) << 3 | (ulong)random.Next(8))); break;
                }
            }
            return bytes.ToArray();
        }

        static List<byte> Varint(ulong value)
        {
            var bytes = new List<byte>();
            for (; value >= 0x80; value >>= 7)
                bytes.Add((byte)(value | 0x80));
            bytes.Add((byte)value);
            return bytes;
        }
    }
}
