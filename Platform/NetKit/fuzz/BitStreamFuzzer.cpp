// Arbitrary bytes read as a message: the first byte picks, two bits at a time, which reads follow
// (bits, numbers, addresses, byte runs), each starting at whatever bit the last one left. A read
// never passes the end, a failed one moves nothing, and what is read writes back to the same bits.
#include "Platform/NetKit/BitStream.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    netkit::BitStream reader(data + 1, size - 1);
    netkit::BitStream writer;
    for (int step = 0; step < 64; ++step)
    {
        size_t before = reader.GetReadOffset();
        bool ok = false;
        switch ((data[0] >> (step % 4 * 2)) & 3)
        {
        case 0: {
            bool bit = false;
            if ((ok = reader.ReadBit(bit)))
                writer.WriteBit(bit);
            break;
        }
        case 1: {
            uint32_t value = 0;
            if ((ok = reader.Read(value)))
                writer.Write(value);
            break;
        }
        case 2: {
            netkit::SystemAddress address;
            if ((ok = reader.ReadAddress(address)))
                writer.WriteAddress(address);
            break;
        }
        case 3: {
            uint8_t bytes[3] = {};
            if ((ok = reader.ReadBits(bytes, 19)))
                writer.WriteBits(bytes, 19);
            break;
        }
        }
        if (!ok && reader.GetReadOffset() != before)
            std::abort();
        if (!ok)
            break;
    }
    netkit::BitStream original(data + 1, size - 1);
    for (size_t bit = 0; bit < writer.GetNumberOfBitsUsed(); ++bit)
    {
        bool a = false, b = false;
        netkit::BitStream copy(writer.GetData(), writer.GetNumberOfBytesUsed());
        copy.IgnoreBits(bit);
        copy.ReadBit(a);
        original.ReadBit(b);
        if (a != b)
            std::abort();
    }
    return 0;
}
