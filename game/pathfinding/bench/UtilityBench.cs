using System;
using System.Threading.Tasks;
using Pathfinding;
using Pathfinding.Util;
using VarurIzorov;

namespace Morvask.Bench
{
    // The kit's checksum, parallel loop and Huffman coder, for the native driver to time beside zlib
    // and Mono's Parallel.For on the same bytes and indices. The coder's input is what the kit
    // writes itself: a seeded height field's mesh as OBJ text.
    public static class UtilityBench
    {
        static byte[] checksumBytes;
        static byte[] codedInput;
        static byte[] coded;
        static float[] outputs;

        public static void Setup(int checksumLength, int codedLength, int indexCount, int seed)
        {
            var random = new System.Random(seed);
            checksumBytes = new byte[checksumLength];
            random.NextBytes(checksumBytes);
            codedInput = MeshText(codedLength, random);
            coded = new Huffman(codedInput).Encode();
            outputs = new float[indexCount];
        }

        static byte[] MeshText(int length, System.Random random)
        {
            const int side = 60;
            var vertices = new Vector3[side * side];
            for (int z = 0; z < side; z++)
            {
                for (int x = 0; x < side; x++)
                    vertices[z * side + x] = new Vector3(x * 0.75f, (float)random.NextDouble() * 4f, z * 0.75f);
            }
            var triangles = new int[(side - 1) * (side - 1) * 6];
            int t = 0;
            for (int z = 0; z + 1 < side; z++)
            {
                for (int x = 0; x + 1 < side; x++)
                {
                    int a = z * side + x, b = a + 1, c = a + side, d = c + 1;
                    triangles[t++] = a;
                    triangles[t++] = c;
                    triangles[t++] = d;
                    triangles[t++] = a;
                    triangles[t++] = d;
                    triangles[t++] = b;
                }
            }
            byte[] text = System.Text.Encoding.ASCII.GetBytes(MeshTextWriter.ArraysToObjText(vertices, triangles));
            if (text.Length < length)
                throw new InvalidOperationException("the mesh text is only " + text.Length + " bytes");
            var cut = new byte[length];
            Buffer.BlockCopy(text, 0, cut, 0, length);
            return cut;
        }

        public static byte[] ChecksumBytes() { return checksumBytes; }

        public static byte[] CodedInput() { return codedInput; }

        public static uint Checksum(int passes)
        {
            uint crc = 0;
            for (int p = 0; p < passes; p++)
                crc = Crc32.Compute(checksumBytes);
            return crc;
        }

        // The encoded length, so the driver can report the size beside zlib's.
        public static long Encode() { return new Huffman(codedInput).Encode().LongLength; }

        // The decoded length; the decoder must give back the input exactly.
        public static long Decode()
        {
            byte[] decoded = Huffman.Decode(coded);
            if (decoded.Length != codedInput.Length)
                return -1;
            for (int i = 0; i < decoded.Length; i++)
                if (decoded[i] != codedInput[i])
                    return -1;
            return decoded.LongLength;
        }

        // A light body: one square root written to the index's own slot.
        static void Body(int i) { outputs[i] = (float)Math.Sqrt(i); }

        static readonly Action<int> body = Body;

        public static void ParallelKit() { ParallelLoop.For(0, outputs.Length, body); }

        public static void ParallelMono() { Parallel.For(0, outputs.Length, body); }

        public static void PlainLoop()
        {
            for (int i = 0; i < outputs.Length; i++)
                body(i);
        }

        // After a variant's runs, outside their timing: true when every slot holds its value. Clears
        // the slots for the next variant.
        public static bool WroteEveryIndex()
        {
            bool all = true;
            for (int i = 0; i < outputs.Length && all; i++)
                all = outputs[i] == (float)Math.Sqrt(i);
            Array.Clear(outputs, 0, outputs.Length);
            return all;
        }
    }
}
