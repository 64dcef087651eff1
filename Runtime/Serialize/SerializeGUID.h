#pragma once
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Utilities/GUID.h"
#include <tuple>

// A GUID as a serialized field: "GUID" with data[0] to data[3], each "UInt32".
template<>
struct SerializeTraits<GUID>
{
    static std::string GetTypeString() { return "GUID"; }
    static constexpr int kExtraMetaFlags = 0;
    static constexpr bool kMightContainPPtr = false;
    template<class TransferFunction>
    static void Transfer(GUID& guid, TransferFunction& transfer)
    {
        transfer.Transfer(guid.data[0], "data[0]");
        transfer.Transfer(guid.data[1], "data[1]");
        transfer.Transfer(guid.data[2], "data[2]");
        transfer.Transfer(guid.data[3], "data[3]");
    }
};

// Orders GUIDs word by word from data[0], each as unsigned, as keyed tables of them are stored.
struct GUIDLess
{
    bool operator()(const GUID& a, const GUID& b) const
    {
        return std::tie(a.data[0], a.data[1], a.data[2], a.data[3]) <
               std::tie(b.data[0], b.data[1], b.data[2], b.data[3]);
    }
};
