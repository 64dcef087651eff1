/*
 * Assembles an image from public fields that a test sets directly. Build() has Metadata()
 * serialize the tables, then lays out header, data and metadata in the order the version calls
 * for, and Header() fills in the first 20 bytes last, once the sizes are known. Nothing checks
 * that the fields agree with each other, so contradictory values reach the image as given.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Builds small serialized-file images field by field, so a test can shape any header, table or
// object data, valid or not. Object starts are relative to the data region, which follows the
// metadata in version 9 and the header in older versions.
struct SerializedFileImage
{
    struct Object
    {
        int64_t localIdentifier;
        int32_t byteStart;
        int32_t byteSize;
        int16_t classID;
        uint16_t isDestroyed = 0;
    };
    struct External
    {
        std::string pathName;
        int32_t type = 0;
        uint32_t guid[4] = {};
        std::string extraPath = {};
    };

    uint32_t version = 9;
    std::string engineVersion = "3.5.7f6";
    int32_t platform = 9;
    // Only this count is written; no type records follow it.
    int32_t typeCount = 0;
    int32_t wideIdentifiers = 0;
    // Sets the flag byte alone: metadata integers are copied in the host's byte order whatever it
    // says.
    uint8_t endianness = 0;
    std::vector<Object> objects;
    std::vector<External> externals;
    std::vector<uint8_t> data;

    // The metadata block's bytes, for tests that damage them.
    std::vector<uint8_t> Metadata() const
    {
        std::vector<uint8_t> out;
        if (version >= 7)
            String(out, engineVersion);
        if (version >= 8)
            Int(out, platform);
        Int(out, typeCount);
        if (version >= 7)
            Int(out, wideIdentifiers);
        Int(out, int32_t(objects.size()));
        for (const Object& o : objects)
        {
            // The narrow form keeps only the low 32 bits of the identifier.
            if (wideIdentifiers)
                Bytes(out, &o.localIdentifier, 8);
            else
                Int(out, int32_t(o.localIdentifier));
            // Older versions count from the start of the file, so byteStart 0 becomes 20, just
            // past the header.
            Int(out, o.byteStart + (version >= 9 ? 0 : 20));
            Int(out, o.byteSize);
            Int(out, 0);
            Bytes(out, &o.classID, 2);
            Bytes(out, &o.isDestroyed, 2);
        }
        Int(out, int32_t(externals.size()));
        for (const External& e : externals)
        {
            if (version >= 6)
                String(out, e.extraPath);
            if (version >= 5)
            {
                Bytes(out, e.guid, 16);
                Int(out, e.type);
            }
            String(out, e.pathName);
        }
        if (version >= 5)
            String(out, "");
        return out;
    }

    std::vector<uint8_t> Build() const { return Build(Metadata()); }
    // Sizes come from the block passed in, so the header still matches one that a test has
    // shortened or lengthened.
    std::vector<uint8_t> Build(const std::vector<uint8_t>& metadata) const
    {
        std::vector<uint8_t> out(20);
        if (version >= 9)
        {
            out.insert(out.end(), metadata.begin(), metadata.end());
            // Zero-fills to the next multiple of 16: 30 metadata bytes end at 50, so the data
            // starts at 64.
            out.resize((out.size() + 15) / 16 * 16);
            Header(out, uint32_t(metadata.size()), uint32_t(out.size() + data.size()), uint32_t(out.size()));
            out.insert(out.end(), data.begin(), data.end());
        }
        else
        {
            out.insert(out.end(), data.begin(), data.end());
            out.push_back(endianness);
            out.insert(out.end(), metadata.begin(), metadata.end());
            // The extra 1 counts the endianness byte. With 8 data and 30 metadata bytes the file
            // has 59 bytes, and 59 - 31 = 28 is where that byte lies.
            Header(out, uint32_t(metadata.size() + 1), uint32_t(out.size()), 0);
        }
        return out;
    }

private:
    void Header(std::vector<uint8_t>& out, uint32_t metadataSize, uint32_t fileSize, uint32_t dataOffset) const
    {
        const uint32_t words[4] = { metadataSize, fileSize, version, dataOffset };
        // Header words are big-endian on any host: version 9 becomes 0, 0, 0, 9.
        for (int w = 0; w < 4; ++w)
            for (int b = 0; b < 4; ++b)
                out[w * 4 + b] = uint8_t(words[w] >> (24 - 8 * b));
        out[16] = endianness;
    }
    static void Bytes(std::vector<uint8_t>& out, const void* p, size_t n)
    {
        out.insert(out.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    }
    static void Int(std::vector<uint8_t>& out, int32_t value) { Bytes(out, &value, 4); }
    static void String(std::vector<uint8_t>& out, const std::string& text)
    {
        // The extra byte copies the terminating zero.
        Bytes(out, text.c_str(), text.size() + 1);
    }
};
