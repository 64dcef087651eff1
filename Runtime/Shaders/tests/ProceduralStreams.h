/*
 * Builds the byte streams that the procedural tests read from and compare with. Small writers
 * append strings, references and parameters to the caller's buffer, AppendInput combines them into
 * one input, and MaterialStream puts a list of inputs into a material. The order of the calls is
 * the file layout, so moving one changes the format under test. Strings are padded by the length
 * of the whole buffer, so a stream has to start in an empty one.
 */
#pragma once
#include "Runtime/Shaders/ProceduralMaterial.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include <string>
#include <vector>

// Asset bytes of the procedural classes written field by field as files lay them out, apart from the
// classes' own transfers.
namespace ProceduralStreams
{
    inline void AppendString(dynamic_array<uint8_t>& buffer, const std::string& text)
    {
        // The length leaves out the padding: "colour" takes 4 + 6 bytes and two zeros, "tint" 4 +
        // 4 and none.
        AppendValue<int32_t>(buffer, int32_t(text.size()));
        AppendBytes(buffer, text.data(), text.size());
        while (buffer.size() % 4)
            buffer.push_back(0);
    }

    // Takes eight bytes; (0, 0) refers to no object.
    inline void AppendReference(dynamic_array<uint8_t>& buffer, int32_t fileID, int32_t pathID)
    {
        AppendValue(buffer, fileID);
        AppendValue(buffer, pathID);
    }

    inline void AppendParameters(dynamic_array<uint8_t>& buffer, const TextureParameters& p)
    {
        for (int32_t value : { p.width, p.height, p.mipLevels, p.textureFormat })
            AppendValue(buffer, value);
    }

    // One input in plain fields. Written by AppendInput, the defaults take 108 bytes.
    struct InputFields
    {
        std::string name = "tint", group = "colour";
        int32_t type = 2;
        float scalars[4] = { 0.25F, 0.5F, 0.75F, 1.0F };
        int32_t texturePathID = 0;
        int32_t internalType = 5;
        uint32_t internalIndex = 6, internalIdentifier = 7;
        float minimum = -1.0F, maximum = 2.0F, step = 0.125F;
        // Holds one bit that a read clears, 0x4, and one that it keeps, 0x1.
        uint32_t flags = 0x4 | 0x1;
        // Has to be ascending and free of duplicates, because the class keeps these in a std::set
        // and writes them in its order.
        std::vector<uint32_t> alteredAscending = { 1, 3, 5 };
        int32_t enumValue = 9;
        std::string enumText = "x";
    };

    inline void AppendInput(dynamic_array<uint8_t>& buffer, const InputFields& f)
    {
        AppendString(buffer, f.name);
        AppendString(buffer, f.group);
        AppendValue(buffer, f.type);
        for (float s : f.scalars)
            AppendValue(buffer, s);
        AppendReference(buffer, 0, f.texturePathID);
        AppendValue(buffer, f.internalType);
        AppendValue(buffer, f.internalIndex);
        AppendValue(buffer, f.internalIdentifier);
        AppendValue(buffer, f.minimum);
        AppendValue(buffer, f.maximum);
        AppendValue(buffer, f.step);
        AppendValue(buffer, f.flags);
        AppendValue<int32_t>(buffer, int32_t(f.alteredAscending.size()));
        for (uint32_t uid : f.alteredAscending)
            AppendValue(buffer, uid);
        // The enum list has one entry here, its number followed by its text.
        AppendValue<int32_t>(buffer, 1);
        AppendValue(buffer, f.enumValue);
        AppendString(buffer, f.enumText);
    }

    // An unnamed material on no shader with no saved properties, then the procedural part: package
    // (0, packagePathID), 64 x 32, the textures (0, pathID) and the inputs.
    inline void MaterialStream(dynamic_array<uint8_t>& buffer, int32_t packagePathID,
                               const std::vector<int32_t>& texturePathIDs, const std::vector<InputFields>& inputs,
                               uint32_t flags)
    {
        buffer.clear();
        AppendString(buffer, "");
        AppendReference(buffer, 0, 0);
        // A zero count for each of the three saved property maps.
        for (int map = 0; map < 3; ++map)
            AppendValue<int32_t>(buffer, 0);
        AppendReference(buffer, 0, packagePathID);
        AppendValue<int32_t>(buffer, 64);
        AppendValue<int32_t>(buffer, 32);
        AppendValue<int32_t>(buffer, int32_t(texturePathIDs.size()));
        for (int32_t id : texturePathIDs)
            AppendReference(buffer, 0, id);
        AppendValue<int32_t>(buffer, int32_t(inputs.size()));
        for (const InputFields& input : inputs)
            AppendInput(buffer, input);
        AppendValue(buffer, flags);
        // Comes back from the material as its animation update rate.
        AppendValue<int32_t>(buffer, 42);
    }
}
