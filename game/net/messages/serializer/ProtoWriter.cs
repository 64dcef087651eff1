using System;
using System.IO;
using System.Text;

namespace MessageSerialization
{
    // Protocol Buffers output into one growing buffer. A sub-item reserves one length byte and moves
    // its body up when the finished length needs more, so nothing is encoded twice.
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

        public void WriteFieldHeader(int fieldNumber, WireType wireType)
        {
            WriteVarint((uint)(fieldNumber << 3) | (uint)wireType);
        }

        // The 32-bit form is the hot one (tags, lengths, most fields): kept apart from the 64-bit loop for speed.
        public void WriteVarint(uint value)
        {
            if (position + 5 > buffer.Length)
                Reserve(5);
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

        public void WriteVarint(ulong value)
        {
            Reserve(10);
            while (value >= 0x80)
            {
                buffer[position++] = (byte)(value | 0x80);
                value >>= 7;
            }
            buffer[position++] = (byte)value;
        }

        public void WriteFixed32(uint value)
        {
            Reserve(4);
            buffer[position++] = (byte)value;
            buffer[position++] = (byte)(value >> 8);
            buffer[position++] = (byte)(value >> 16);
            buffer[position++] = (byte)(value >> 24);
        }

        public void WriteString(string value)
        {
            int count = Utf8.GetByteCount(value);
            WriteVarint((uint)count);
            Reserve(count);
            position += Utf8.GetBytes(value, 0, value.Length, buffer, position);
        }

        // Returns the token that EndSubItem takes.
        public int StartSubItem()
        {
            Reserve(1);
            position++;
            return position;
        }

        public void EndSubItem(int token)
        {
            uint length = (uint)(position - token);
            int extra = VarintSize(length) - 1;
            if (extra > 0)
            {
                Reserve(extra);
                System.Buffer.BlockCopy(buffer, token, buffer, token + extra, (int)length);
                position += extra;
            }
            int at = token - 1;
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

        void Reserve(int count)
        {
            if (position + count <= buffer.Length)
                return;
            int size = buffer.Length * 2;
            while (size < position + count)
                size *= 2;
            Array.Resize(ref buffer, size);
        }
    }
}
