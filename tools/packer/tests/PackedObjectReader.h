#pragma once
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/ObjectModelStartup.h"
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

// An object the test made, destroyed with its pointer.
struct ObjectDeleter
{
    void operator()(Object* object) const { Object::DestroyAndUnregister(object); }
};
template<class T>
using ObjectPtr = std::unique_ptr<T, ObjectDeleter>;

// Packs a description with pack (which must succeed) and reads the bytes back into a new T, as a
// file would give them; reading logs nothing.
template<class T>
ObjectPtr<T> PackAndReadObject(bool (*pack)(const nlohmann::json&, std::vector<uint8_t>&, std::string&),
                               const nlohmann::json& description)
{
    std::vector<uint8_t> packed;
    std::string error;
    EXPECT_TRUE(pack(description, packed, error)) << error;
    dynamic_array<uint8_t> buffer;
    for (uint8_t byte : packed)
        buffer.push_back(byte);
    ObjectPtr<T> object(ProduceTyped<T>());
    LogCapture log;
    ReadObjectFromVector(*object, buffer, kTransferFromFile);
    EXPECT_EQ(log.Count(), 0U);
    return object;
}
