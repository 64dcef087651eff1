using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using VarurIzorov;

namespace Pathfinding
{
    // A byte coder: counts byte frequencies, builds a Huffman tree whose nodes name their parents by
    // identifier, and writes the length, the code table and the coded bits; Decode reads such a stream.
    //
    // Stream: length (8 bytes, little-endian), table size − 1 (1 byte), one 8-byte entry per coded
    // symbol (symbol in bits 56-63, code length in 48-55, code in 0-31), the marker "BCD", then the
    // codes, most significant bit first, the last byte filled with zero bits. No code is 0, so the fill
    // never decodes. Codes are at most 24 bits, which is what the format carries.
    public sealed class Huffman : IDisposable
    {
        public const int kMaxCodeBits = 24;
        const int kHeaderBytes = 9;
        const int kMarkerBytes = 3;
        static readonly byte[] kMarker = { 0x42, 0x43, 0x44 };

        public sealed class Leaf
        {
            public System.Guid id = System.Guid.NewGuid();
            public System.Guid parentId;
            public bool inner;
            public bool left;
            public bool right;
            public byte symbol;
            public int code;
            public int bits;
            public long count;
        }

        List<Leaf> leaves = new List<Leaf>();
        MemoryStream data = new MemoryStream();
        StringBuilder log = new StringBuilder();
        bool logEnabled;

        public Huffman() { CreateLeaves(); }

        public Huffman(byte[] bytes) : this()
        {
            foreach (byte b in bytes)
            {
                AddByte(b);
                data.WriteByte(b);
            }
        }

        public Huffman(string text) : this()
        {
            CountText(text);
            foreach (char c in text)
                data.WriteByte((byte)c);
        }

        public void CreateLeaves()
        {
            for (int s = 0; s < 256; s++)
                leaves.Add(new Leaf { symbol = (byte)s });
        }

        public void AddByte(byte b) { leaves[b].count++; }

        // Texts hold character codes below 256.
        public void CountText(string text)
        {
            foreach (char c in text)
                leaves[c].count++;
        }

        public void ResetData()
        {
            data.Dispose();
            data = new MemoryStream();
        }

        public void Dispose()
        {
            data.Dispose();
            leaves = null;
            log = null;
        }

        static List<Leaf> Counted(List<Leaf> all)
        {
            List<Leaf> counted = all.FindAll(l => l.count != 0);
            counted.Sort((a, b) => a.count.CompareTo(b.count));
            return counted;
        }

        public bool BuildTree()
        {
            Debug.Log("Building the Huffman tree");
            List<Leaf> candidates = Counted(leaves);
            while (candidates.Count > 1)
            {
                candidates.Sort((a, b) => a.count.CompareTo(b.count));
                var node = new Leaf { inner = true, count = candidates[0].count + candidates[1].count };
                leaves.Add(node);
                candidates[0].left = true;
                candidates[0].parentId = node.id;
                candidates[1].right = true;
                candidates[1].parentId = node.id;
                candidates = Counted(leaves).FindAll(l => l.parentId == System.Guid.Empty);
            }
            return true;
        }

        public bool AssignCodes()
        {
            var byId = new Dictionary<System.Guid, Leaf>();
            foreach (Leaf leaf in leaves)
                byId[leaf.id] = leaf;
            foreach (Leaf leaf in leaves)
            {
                if (leaf.inner || leaf.count == 0)
                    continue;
                int code = 0, bits = 0;
                if (leaf.left || leaf.right)
                {
                    bits = 1;
                    code = leaf.right && !leaf.left ? 1 : 0;
                    for (Leaf ancestor = byId[leaf.parentId]; ancestor.parentId != System.Guid.Empty; ancestor = byId[ancestor.parentId])
                    {
                        if (!ancestor.left && ancestor.right)
                            code ^= 1 << (bits % 32);
                        bits++;
                    }
                }
                if (code == 0)
                {
                    code = 1;
                    bits++;
                }
                leaf.code = code;
                leaf.bits = bits;
                if (logEnabled)
                    log.Append(leaf.symbol).Append(' ').Append(Convert.ToString(code, 2)).Append(' ').Append(bits).Append('\n');
            }
            return true;
        }

        // A second encoding starts from fresh leaves with the same counts, not from the built tree.
        public byte[] Encode()
        {
            if (data.Length == 0)
                throw new InvalidOperationException("The Huffman coder has no data to encode");
            if (leaves.Count > 256)
            {
                List<Leaf> counts = leaves.GetRange(0, 256);
                leaves = new List<Leaf>();
                CreateLeaves();
                for (int s = 0; s < 256; s++)
                    leaves[s].count = counts[s].count;
            }
            BuildTree();
            AssignCodes();
            var table = new List<Leaf>();
            for (int s = 0; s < 256; s++)
            {
                if (leaves[s].count > 0)
                    table.Add(leaves[s]);
                if (leaves[s].bits > kMaxCodeBits)
                    throw new InvalidOperationException("A Huffman code of " + leaves[s].bits + " bits is longer than the stream carries");
            }
            var output = new MemoryStream();
            var writer = new BinaryWriter(output);
            writer.Write(data.Length);
            writer.Write((byte)(table.Count - 1));
            foreach (Leaf leaf in table)
                writer.Write(((long)(((leaf.symbol << 8) ^ leaf.bits)) << 48) ^ (long)leaf.code);
            writer.Write(kMarker);
            ulong buffer = 0;
            int pending = 0;
            foreach (byte x in data.ToArray())
            {
                Leaf leaf = leaves[x];
                pending += leaf.bits;
                buffer = (buffer << leaf.bits) ^ (uint)leaf.code;
                while (pending >= 8)
                {
                    pending -= 8;
                    byte written = (byte)(buffer >> pending);
                    writer.Write(written);
                    buffer ^= (ulong)written << pending;
                }
            }
            if (pending > 0)
                writer.Write((byte)(buffer << (8 - pending)));
            writer.Flush();
            return output.ToArray();
        }

        public byte[] EncodeWithLog(out string codeTable)
        {
            logEnabled = true;
            byte[] encoded = Encode();
            codeTable = log.ToString();
            return encoded;
        }

        // The stream is checked before it is trusted: a length the coded bits cannot hold, a table past
        // the data, a code longer than 24 bits or bits that match no code fail with a format error.
        public static byte[] Decode(byte[] stream)
        {
            if (stream.Length < kHeaderBytes + 8 + kMarkerBytes)
                throw new FormatException("A Huffman stream of " + stream.Length + " bytes is too short");
            long length = BitConverter.ToInt64(stream, 0);
            if (length < int.MinValue || length > int.MaxValue)
                throw new OverflowException("A Huffman stream's length of " + length + " does not fit");
            int entries = stream[8] + 1;
            int codedStart = kHeaderBytes + 8 * entries + kMarkerBytes;
            if (codedStart > stream.Length)
                throw new FormatException("The Huffman stream's table runs past its end");
            if (length < 0 || length > 8L * (stream.Length - codedStart))
                throw new FormatException("The Huffman stream's length of " + length + " exceeds its coded bits");
            var symbols = new Dictionary<long, byte>();
            for (int p = kHeaderBytes; p < kHeaderBytes + 8 * entries; p += 8)
            {
                long entry = BitConverter.ToInt64(stream, p);
                int bits = (int)((entry >> 48) & 0xFF);
                uint code = (uint)entry;
                if (bits < 1 || bits > kMaxCodeBits)
                    throw new FormatException("A Huffman code of " + bits + " bits is outside what the stream carries");
                symbols[((long)bits << 32) | code] = (byte)((ulong)entry >> 56);
            }
            var output = new byte[length];
            long produced = 0;
            ulong buffer = 0;
            int pending = 0;
            for (int at = codedStart; at < stream.Length && produced < length; at++)
            {
                pending += 8;
                buffer = (buffer << 8) ^ stream[at];
                for (int j = pending - 1; j >= 0 && produced < length; j--)
                {
                    uint prefix = (uint)(buffer >> j);
                    byte symbol;
                    if (prefix != 0 && symbols.TryGetValue(((long)(pending - j) << 32) | prefix, out symbol))
                    {
                        output[produced++] = symbol;
                        buffer ^= (ulong)prefix << j;
                        pending = j;
                    }
                }
                if (pending > kMaxCodeBits + 8)
                    throw new FormatException("The Huffman stream holds bits that match no code");
            }
            if (produced < length)
                throw new FormatException("The Huffman stream ends after " + produced + " of its " + length + " bytes");
            return output;
        }
    }
}
