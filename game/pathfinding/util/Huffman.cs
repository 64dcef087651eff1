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
        const int kTableBits = 10;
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

        // Counted in a flat array and copied whole: the same counts as AddByte per byte.
        public Huffman(byte[] bytes) : this()
        {
            var counts = new long[256];
            foreach (byte b in bytes)
                counts[b]++;
            for (int s = 0; s < 256; s++)
                leaves[s].count += counts[s];
            data.Write(bytes, 0, bytes.Length);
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
                    for (Leaf ancestor = byId[leaf.parentId]; ancestor.parentId != System.Guid.Empty;
                         ancestor = byId[ancestor.parentId])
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
                    log.Append(leaf.symbol)
                        .Append(' ')
                        .Append(Convert.ToString(code, 2))
                        .Append(' ')
                        .Append(bits)
                        .Append('\n');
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
                    throw new InvalidOperationException("A Huffman code of " + leaves[s].bits +
                                                        " bits is longer than the stream carries");
            }
            // The coded bits' length is known from the counts: the stream is laid into one array.
            long codedBits = 0;
            foreach (Leaf leaf in table)
                codedBits += leaf.count * leaf.bits;
            int codedStart = kHeaderBytes + 8 * table.Count + kMarkerBytes;
            var output = new byte[codedStart + (codedBits + 7) / 8];
            using (var writer = new BinaryWriter(new MemoryStream(output, 0, codedStart)))
            {
                writer.Write(data.Length);
                writer.Write((byte)(table.Count - 1));
                foreach (Leaf leaf in table)
                    writer.Write(((long)(((leaf.symbol << 8) ^ leaf.bits)) << 48) ^ (long)leaf.code);
                writer.Write(kMarker);
            }
            var codes = new uint[256];
            var lengths = new int[256];
            foreach (Leaf leaf in table)
            {
                codes[leaf.symbol] = (uint)leaf.code;
                lengths[leaf.symbol] = leaf.bits;
            }
            byte[] input = data.GetBuffer();
            int count = (int)data.Length;
            int at = codedStart;
            ulong buffer = 0;
            int pending = 0;
            for (int i = 0; i < count; i++)
            {
                byte x = input[i];
                pending += lengths[x];
                buffer = (buffer << lengths[x]) ^ codes[x];
                while (pending >= 8)
                {
                    pending -= 8;
                    output[at++] = (byte)(buffer >> pending);
                }
                buffer &= (1UL << pending) - 1;
            }
            if (pending > 0)
                output[at] = (byte)(buffer << (8 - pending));
            return output;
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
            // Codes of up to kTableBits bits are found with one look-up over the next bits; longer ones,
            // rare in a Huffman code, by length. The shortest code matching the bits wins.
            var table = new int[1 << kTableBits];
            var longCodes = new Dictionary<long, byte>();
            var symbols = new Dictionary<long, byte>();
            for (int p = kHeaderBytes; p < kHeaderBytes + 8 * entries; p += 8)
            {
                long entry = BitConverter.ToInt64(stream, p);
                int bits = (int)((entry >> 48) & 0xFF);
                uint code = (uint)entry;
                if (bits < 1 || bits > kMaxCodeBits)
                    throw new FormatException("A Huffman code of " + bits + " bits is outside what the stream carries");
                // A code of zero bits, or wider than its length, matches nothing.
                if (code != 0 && code >> bits == 0)
                    symbols[((long)bits << 32) | code] = (byte)((ulong)entry >> 56);
            }
            foreach (KeyValuePair<long, byte> pair in symbols)
            {
                int bits = (int)(pair.Key >> 32);
                int code = (int)(uint)pair.Key;
                if (bits > kTableBits)
                {
                    longCodes[pair.Key] = pair.Value;
                    continue;
                }
                int first = code << (kTableBits - bits), count = 1 << (kTableBits - bits);
                for (int w = first; w < first + count; w++)
                    if (table[w] == 0 || (table[w] & 0xFF) > bits)
                        table[w] = (pair.Value << 8) | bits;
            }
            var output = new byte[length];
            long produced = 0;
            ulong window = 0;
            int have = 0;
            int at = codedStart;
            while (produced < length)
            {
                for (; have <= 56 && at < stream.Length; at++, have += 8)
                    window = (window << 8) | stream[at];
                uint next =
                    (uint)((have >= kMaxCodeBits ? window >> (have - kMaxCodeBits) : window << (kMaxCodeBits - have)) &
                           ((1UL << kMaxCodeBits) - 1));
                int found = table[next >> (kMaxCodeBits - kTableBits)];
                int codeBits = found & 0xFF;
                byte symbol = (byte)(found >> 8);
                if (found == 0 && longCodes.Count > 0)
                    for (int bits = kTableBits + 1; bits <= Math.Min(kMaxCodeBits, have); bits++)
                        if (longCodes.TryGetValue(((long)bits << 32) | (next >> (kMaxCodeBits - bits)), out symbol))
                        {
                            codeBits = bits;
                            break;
                        }
                if (codeBits == 0 || codeBits > have)
                {
                    if (have + 8L * (stream.Length - at) > kMaxCodeBits + 8)
                        throw new FormatException("The Huffman stream holds bits that match no code");
                    break;
                }
                output[produced++] = symbol;
                have -= codeBits;
                window &= (1UL << have) - 1;
            }
            if (produced < length)
                throw new FormatException("The Huffman stream ends after " + produced + " of its " + length + " bytes");
            return output;
        }
    }
}
