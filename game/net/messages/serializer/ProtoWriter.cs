using System;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace MessageSerialization
{
    // Protocol Buffers output into one growing buffer, in one pass: a text or a sub-item reserves one
    // length byte and moves its body up when the finished length needs more.
    // The record writers make room for a run of fields with one Ensure and then write the run's
    // headers and values unchecked; a text or a sub-item body ensures its own room.
    public sealed class ProtoWriter
    {
        static readonly Encoding Utf8 = new UTF8Encoding(false);

        byte[] buffer;
        int position;

        public ProtoWriter() : this(256)
        {
        }

        public ProtoWriter(int capacity)
        {
            buffer = new byte[Math.Max(capacity, 16)];
        }

        public int Length { get { return position; } }
        public byte[] Buffer { get { return buffer; } }

        public void Reset()
        {
            position = 0;
        }

        public void CopyTo(Stream destination)
        {
            destination.Write(buffer, 0, position);
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        internal void Ensure(int count)
        {
            if (buffer.Length - position < count)
                Grow(count);
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        internal void Byte(byte value)
        {
            buffer[position++] = value;
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        internal void Varint32(uint value)
        {
            byte[] bytes = buffer;
            int at = position;
            while (value >= 0x80)
            {
                bytes[at++] = (byte)(value | 0x80);
                value >>= 7;
            }
            bytes[at++] = (byte)value;
            position = at;
        }

        internal void Varint64(ulong value)
        {
            byte[] bytes = buffer;
            int at = position;
            while (value >= 0x80)
            {
                bytes[at++] = (byte)(value | 0x80);
                value >>= 7;
            }
            bytes[at++] = (byte)value;
            position = at;
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        internal unsafe void Float(float value)
        {
            uint bits = *(uint*)&value;
            byte[] bytes = buffer;
            int at = position;
            bytes[at] = (byte)bits;
            bytes[at + 1] = (byte)(bits >> 8);
            bytes[at + 2] = (byte)(bits >> 16);
            bytes[at + 3] = (byte)(bits >> 24);
            position = at + 4;
        }

        // Length and UTF-8 bytes of a text after its field header; ASCII is copied directly and the
        // rest goes through the encoder (a lone surrogate becomes U+FFFD).
        internal unsafe void String(string value)
        {
            if (value == null)
                throw new ArgumentNullException("value");
            int chars = value.Length;
            int most = chars * 3;
            Ensure(most + 5);
            int start = position + 1;
            int count = 0;
            fixed (char* text = value)
            fixed (byte* bytes = &buffer[start])
            {
                while (count < chars && text[count] < 0x80)
                {
                    bytes[count] = (byte)text[count];
                    count++;
                }
                if (count < chars)
                    count += Utf8.GetBytes(text + count, chars - count, bytes + count, most - count);
            }
            position = start + count;
            Close(start);
        }

        // Reserves the length byte of a sub-item whose header is out; returns the start of its body.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        internal int Open()
        {
            return ++position;
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        internal void Close(int start)
        {
            int length = position - start;
            if (length < 0x80)
                buffer[start - 1] = (byte)length;
            else
                Widen(start, (uint)length);
        }

        void Widen(int start, uint length)
        {
            int extra = VarintSize(length) - 1;
            Ensure(extra);
            System.Buffer.BlockCopy(buffer, start, buffer, start + extra, (int)length);
            position += extra;
            int at = start - 1;
            while (length >= 0x80)
            {
                buffer[at++] = (byte)(length | 0x80);
                length >>= 7;
            }
            buffer[at] = (byte)length;
        }

        static int VarintSize(uint value)
        {
            int size = 1;
            while (value >= 0x80)
            {
                value >>= 7;
                size++;
            }
            return size;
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
