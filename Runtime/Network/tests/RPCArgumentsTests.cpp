#include "Runtime/Network/RPCArguments.h"
#include "NetworkWireOracle.h"
#include "Platform/NetKit/BitStream.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/TestSupport/LogCapture.h"
#include <gtest/gtest.h>

using netkit::BitStream;

namespace
{
    std::vector<uint8_t> Bytes(const BitStream& stream)
    {
        return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    }

    struct Parameter
    {
        RPCParameterType type;
        RPCArgument value;
    };

    const std::vector<Parameter>& EveryType()
    {
        static const std::vector<Parameter> parameters = {
            { RPCParameterType::kBool, true },
            { RPCParameterType::kInt, int32_t { -5 } },
            { RPCParameterType::kFloat, 1.5F },
            { RPCParameterType::kString, std::string("h\xC3\xA9llo") },
            { RPCParameterType::kNetworkPlayer, RPCNetworkPlayer { 3 } },
            { RPCParameterType::kNetworkViewID, NetworkViewID::Scene(4) },
            { RPCParameterType::kVector3, Vector3f(1.0F, -2.0F, 3.25F) },
            { RPCParameterType::kQuaternion, Quaternionf(0.0F, 0.0F, 0.0F, 1.0F) },
            { RPCParameterType::kByteArray, std::vector<uint8_t> { 1, 2, 0xFF } },
            { RPCParameterType::kByteArray, std::vector<uint8_t> {} },
            { RPCParameterType::kNetworkMessageInfo, std::monostate {} },
        };
        return parameters;
    }

    // A call's payload as a view writes it: identifier, mode (3 bits), arguments.
    BitStream CallPayload(const std::vector<Parameter>& parameters)
    {
        BitStream stream;
        NetworkViewID::Allocated(1).Write(stream);
        stream.WriteBits(std::vector<uint8_t> { 1 }.data(), 3, true);
        BitstreamPacker packer(stream, false);
        for (const Parameter& p : parameters)
            WriteRPCArgument(packer, p.value);
        return stream;
    }
}

TEST(RPCArgumentsTests, EveryTypeMatchesItsEncodingAndReadsBack)
{
    BitStream stream = CallPayload(EveryType());
    OracleBits expected = Oracle("RPCEveryArgumentType");
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), expected.bits);
    EXPECT_EQ(Bytes(stream), expected.bytes);

    BitStream incoming(expected.bytes.data(), expected.bytes.size());
    incoming.IgnoreBits(16 + 3);
    BitstreamPacker reader(incoming, true);
    for (const Parameter& p : EveryType())
    {
        RPCArgument value;
        ASSERT_TRUE(ReadRPCArgument(reader, p.type, value));
        EXPECT_TRUE(value == p.value) << "argument of type " << int(p.type);
    }
}

TEST(RPCArgumentsTests, LongStringsAreReportedAndCut)
{
    LogCapture log;
    BitStream stream;
    BitstreamPacker writer(stream, false);
    WriteRPCArgument(writer, std::string(4096, 'a'));
    EXPECT_TRUE(log.Contains("Strings sent via RPC calls may not be larger than 4096 UTF8 characters"));
    OracleBits expected = Oracle("RPCString4096");
    EXPECT_EQ(Bytes(stream), expected.bytes);

    BitstreamPacker reader(stream, true);
    RPCArgument value;
    ASSERT_TRUE(ReadRPCArgument(reader, RPCParameterType::kString, value));
    EXPECT_EQ(std::get<std::string>(value), std::string(4095, 'a'));

    log.Clear();
    BitStream whole;
    BitstreamPacker fits(whole, false);
    WriteRPCArgument(fits, std::string(4095, 'b'));
    EXPECT_EQ(log.Count(), 0u);
    BitstreamPacker back(whole, true);
    ASSERT_TRUE(ReadRPCArgument(back, RPCParameterType::kString, value));
    EXPECT_EQ(std::get<std::string>(value).size(), 4095u);
}

TEST(RPCArgumentsTests, MalformedArgumentsFailOrArriveNull)
{
    // A byte count past the bytes left, a negative one, and a string whose bytes are missing.
    BitStream tooMany;
    tooMany.Write(int32_t { 5 });
    tooMany.Write(uint32_t { 0 });
    BitStream negative;
    negative.Write(int32_t { -1 });
    for (BitStream* stream : { &tooMany, &negative })
    {
        BitstreamPacker reader(*stream, true);
        RPCArgument value;
        EXPECT_FALSE(ReadRPCArgument(reader, RPCParameterType::kByteArray, value));
    }

    BitStream cutString;
    cutString.Write(uint16_t { 10 });
    cutString.Write(uint8_t { 'x' });
    BitstreamPacker reader(cutString, true);
    RPCArgument value = int32_t { 1 };
    EXPECT_TRUE(ReadRPCArgument(reader, RPCParameterType::kString, value));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(value));

    BitStream shortInt;
    shortInt.Write(uint16_t { 1 });
    BitstreamPacker intReader(shortInt, true);
    EXPECT_FALSE(ReadRPCArgument(intReader, RPCParameterType::kInt, value));
}
