using System;
using System.IO;
using System.Runtime.CompilerServices;

namespace MessageSerialization
{
    // Protocol Buffers output into one growing buffer, in one pass: a sub-item reserves one length byte
    // and moves its body up when the finished length needs more.
    // The record writers make room for a run of fields with one Ensure and then write the run's
    // headers and values through a pointer (Wire); a sub-item's body ensures its own room.
    public sealed class ProtoWriter
    {
        byte[] buffer;
        int position;

        public ProtoWriter() : this(256) {}

        public ProtoWriter(int capacity) { buffer = new byte[Math.Max(capacity, 16)]; }

        // The record writers move it past what they wrote through a pointer.
        public int Length
        {
            get {
                return position;
            }
        internal
            set {
                position = value;
            }
        }
        public byte[] Buffer
        {
            get {
                return buffer;
            }
        }

        public void Reset() { position = 0; }

        public void CopyTo(Stream destination) { destination.Write(buffer, 0, position); }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        internal void Ensure(int count)
        {
            if (buffer.Length - position < count)
                Grow(count);
        }

        // Fixes the length of the sub-item whose body starts at start, after its reserved length byte.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        internal void Close(int start)
        {
            int length = position - start;
            if (length < 0x80)
                buffer[start - 1] = (byte)length;
            else
                Widen(start, (uint)length);
        }

        unsafe void Widen(int start, uint length)
        {
            int extra = Wire.VarintSize(length) - 1;
            Ensure(extra);
            // The body moves up within its own buffer: Array.Copy keeps overlapping ranges intact, where
            // the runtime's BlockCopy copies them with memcpy.
            Array.Copy(buffer, start, buffer, start + extra, (int)length);
            position += extra;
            fixed(byte* at = &buffer[start - 1]) Wire.Varint32(at, length);
        }

        void Grow(int count)
        {
            int size = buffer.Length * 2;
            while (size - position < count)
                size *= 2;
            Array.Resize(ref buffer, size);
        }
    }
}
