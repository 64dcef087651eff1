#pragma once
#include "Runtime/Network/NetworkViewID.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

class BitstreamPacker;

// The parameter types a remote procedure call carries, each through the packer in plain mode: bool
// 1 bit; int and NetworkPlayer (the player index) 32 bits; float 32 bits; string as UTF-8 through the
// string compressor; a view identifier in its compact form; Vector3 as x, y, z and Quaternion as x,
// y, z, w floats; a byte array as its count (an int) and its bytes. NetworkMessageInfo carries
// nothing: the receiver fills it in.
enum class RPCParameterType
{
    kBool,
    kInt,
    kFloat,
    kString,
    kNetworkPlayer,
    kNetworkViewID,
    kVector3,
    kQuaternion,
    kByteArray,
    kNetworkMessageInfo,
};

struct RPCNetworkPlayer
{
    int32_t index = -1;
    friend bool operator==(const RPCNetworkPlayer&, const RPCNetworkPlayer&) = default;
};

// One argument's value; monostate is a null string (one that failed to arrive) and stands for the
// NetworkMessageInfo slot.
using RPCArgument = std::variant<std::monostate, bool, int32_t, float, std::string, RPCNetworkPlayer, NetworkViewID,
                                 Vector3f, Quaternionf, std::vector<uint8_t>>;

// Writes one argument. A string of 4096 UTF-8 bytes or more is reported and still sent, cut to its
// first 4095 bytes. An object, when given, is the context of the report.
void WriteRPCArgument(BitstreamPacker& packer, const RPCArgument& argument, int contextInstanceID = 0);
// Reads one argument of the declared type; false when the read failed (the stream ran out, a float
// that is not finite, a byte count below 0 or past the bytes left). A string that fails to decode is
// read as null and does not fail the call.
bool ReadRPCArgument(BitstreamPacker& packer, RPCParameterType type, RPCArgument& out);
