/*
 * Turns one call argument into bits and back, with no type tag in the stream. The writer picks the
 * form from the variant's current alternative and the reader from the declared parameter type, so
 * both sides must agree on types and order. Each read reports success to its caller, which should
 * use the output only after true.
 */
#include "Runtime/Network/RPCArguments.h"
#include "Platform/NetKit/BitStream.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkLog.h"

void WriteRPCArgument(BitstreamPacker& packer, const RPCArgument& argument, int contextInstanceID)
{
    struct Writer
    {
        BitstreamPacker& packer;
        int context;
        // Writes no bits, which matches the NetworkMessageInfo case of the reader, where none are
        // consumed.
        void operator()(std::monostate) {}
        void operator()(bool value) { packer.Serialize(value); }
        void operator()(int32_t value) { packer.Serialize(value); }
        void operator()(float value) { packer.Serialize(value); }
        void operator()(const std::string& value)
        {
            if (value.size() >= BitstreamPacker::kStringLimit)
                NetworkError(context, "Strings sent via RPC calls may not be larger than 4096 UTF8 characters");
            // Serialize also fills its argument when the packer reads, so the const string needs a
            // copy it can be given.
            std::string text = value;
            packer.Serialize(text);
        }
        void operator()(RPCNetworkPlayer value) { packer.Serialize(value.index); }
        void operator()(NetworkViewID value) { packer.Serialize(value); }
        void operator()(Vector3f value) { packer.Serialize(value); }
        void operator()(Quaternionf value) { packer.Serialize(value); }
        void operator()(const std::vector<uint8_t>& value)
        {
            // The count goes first because the reader sizes its buffer from it; an empty array is
            // just a count of 0.
            int32_t count = static_cast<int32_t>(value.size());
            packer.Serialize(count);
            std::vector<uint8_t> bytes = value;
            packer.Serialize(bytes.data(), bytes.size());
        }
    };
    std::visit(Writer { packer, contextInstanceID }, argument);
}

namespace
{
    template<class T>
    bool ReadValue(BitstreamPacker& packer, RPCArgument& out)
    {
        // The value starts zeroed and is stored even when the read fails; only the return value
        // tells the two apart.
        T value {};
        packer.Serialize(value);
        out = value;
        return packer.IsReadOk();
    }
}

bool ReadRPCArgument(BitstreamPacker& packer, RPCParameterType type, RPCArgument& out)
{
    switch (type)
    {
    case RPCParameterType::kBool: return ReadValue<bool>(packer, out);
    case RPCParameterType::kInt: return ReadValue<int32_t>(packer, out);
    case RPCParameterType::kFloat: return ReadValue<float>(packer, out);
    case RPCParameterType::kVector3: return ReadValue<Vector3f>(packer, out);
    case RPCParameterType::kQuaternion: return ReadValue<Quaternionf>(packer, out);
    case RPCParameterType::kNetworkViewID: return ReadValue<NetworkViewID>(packer, out);
    case RPCParameterType::kNetworkPlayer: {
        RPCNetworkPlayer player;
        packer.Serialize(player.index);
        out = player;
        return packer.IsReadOk();
    }
    case RPCParameterType::kString: {
        std::string text;
        netkit::BitStream& stream = packer.GetStream();
        // The offset before the read is the only sign of failure used here: an unmoved stream
        // gives null, and the call goes on to its next argument.
        size_t start = stream.GetReadOffset();
        packer.Serialize(text);
        // The compressor moves the stream only when it decodes.
        if (stream.GetReadOffset() == start)
            out = std::monostate {};
        else
            out = std::move(text);
        return true;
    }
    case RPCParameterType::kByteArray: {
        int32_t count = 0;
        packer.Serialize(count);
        // Checked before the allocation, so a bad count cannot ask for a huge buffer. With 80 bits
        // unread, a count of 10 passes and 11 fails.
        if (!packer.IsReadOk() || count < 0 || size_t(count) > packer.GetStream().GetNumberOfUnreadBits() / 8)
            return false;
        std::vector<uint8_t> bytes(static_cast<size_t>(count));
        packer.Serialize(bytes.data(), bytes.size());
        out = std::move(bytes);
        return packer.IsReadOk();
    }
    case RPCParameterType::kNetworkMessageInfo: out = std::monostate {}; return true;
    }
    // Reached only for a value outside the enumeration.
    return false;
}
