/*
 * Describes how maths types pass through a transfer function: a type string, and a static Transfer
 * that hands over the named members, or one packed word for ColorRGBA32. The value is taken by
 * non-const reference, so the same code can serve reading and writing, and the order of the calls
 * is the order of the fields. Shared constants come from SerializeTraitsMath; a specialisation
 * replaces one by declaring it again.
 */
#pragma once
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "math/AABB.h"
#include "math/Color.h"
#include "math/Matrix4x4.h"
#include "math/Quaternion.h"
#include "math/Rect.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

// The fixed compounds of the maths library: members in order, no padding.
template<class T>
struct SerializeTraitsMath
{
    // Defaults for the specialisations below: no extra flags, and no PPtr among their members.
    static constexpr int kExtraMetaFlags = 0;
    static constexpr bool kMightContainPPtr = false;
};

template<>
struct SerializeTraits<Vector2f> : SerializeTraitsMath<Vector2f>
{
    static std::string GetTypeString() { return "Vector2f"; }
    template<class TransferFunction>
    static void Transfer(Vector2f& data, TransferFunction& transfer)
    {
        // Names and order both belong to the data's layout: swapping these two calls would
        // exchange x and y in data that is read in sequence.
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
    }
};

template<>
struct SerializeTraits<Vector3f> : SerializeTraitsMath<Vector3f>
{
    // Hides the base's 0, which makes Vector3f the one type here with an extra flag.
    static constexpr int kExtraMetaFlags = kMetaVectorStyle;
    static std::string GetTypeString() { return "Vector3f"; }
    template<class TransferFunction>
    static void Transfer(Vector3f& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
    }
};

template<>
struct SerializeTraits<Vector4f> : SerializeTraitsMath<Vector4f>
{
    static std::string GetTypeString() { return "Vector4f"; }
    template<class TransferFunction>
    static void Transfer(Vector4f& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
        transfer.Transfer(data.w, "w");
    }
};

template<>
struct SerializeTraits<Quaternionf> : SerializeTraitsMath<Quaternionf>
{
    // Members, names and order match Vector4f, so the type string is what tells the two apart.
    static std::string GetTypeString() { return "Quaternionf"; }
    template<class TransferFunction>
    static void Transfer(Quaternionf& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
        transfer.Transfer(data.w, "w");
    }
};

template<>
struct SerializeTraits<ColorRGBAf> : SerializeTraitsMath<ColorRGBAf>
{
    // The same string as ColorRGBA32 returns; the two differ in their fields, four here (r, g, b,
    // a) against the single rgba there.
    static std::string GetTypeString() { return "ColorRGBA"; }
    template<class TransferFunction>
    static void Transfer(ColorRGBAf& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.r, "r");
        transfer.Transfer(data.g, "g");
        transfer.Transfer(data.b, "b");
        transfer.Transfer(data.a, "a");
    }
};

// Four bytes, red first, written as one word of the machine's order.
template<>
struct SerializeTraits<ColorRGBA32> : SerializeTraitsMath<ColorRGBA32>
{
    static std::string GetTypeString() { return "ColorRGBA"; }
    template<class TransferFunction>
    static void Transfer(ColorRGBA32& data, TransferFunction& transfer)
    {
        // Each byte is widened before its shift: a plain uint8_t would be promoted to int, and a
        // value of 128 or more shifted by 24 would reach the sign bit. Bytes r=1, g=2, b=3, a=4
        // give 0x04030201.
        uint32_t rgba = uint32_t(data.r) | uint32_t(data.g) << 8 | uint32_t(data.b) << 16 | uint32_t(data.a) << 24;
        transfer.Transfer(rgba, "rgba");
        // Unpacking runs whichever way the transfer goes: if rgba was replaced, this stores the
        // new colour; if it was left alone, the same four bytes go back.
        data = ColorRGBA32(uint8_t(rgba), uint8_t(rgba >> 8), uint8_t(rgba >> 16), uint8_t(rgba >> 24));
    }
};

template<>
struct SerializeTraits<Rectf> : SerializeTraitsMath<Rectf>
{
    static std::string GetTypeString() { return "Rectf"; }
    template<class TransferFunction>
    static void Transfer(Rectf& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.width, "width");
        transfer.Transfer(data.height, "height");
    }
};

template<>
struct SerializeTraits<AABB> : SerializeTraitsMath<AABB>
{
    static std::string GetTypeString() { return "AABB"; }
    template<class TransferFunction>
    static void Transfer(AABB& data, TransferFunction& transfer)
    {
        // Centre and extent are handed over as two whole values rather than as single numbers.
        transfer.Transfer(data.m_Center, "m_Center");
        transfer.Transfer(data.m_Extent, "m_Extent");
    }
};

// Row by row: "eRC" is row R, column C of the column-major matrix.
template<>
struct SerializeTraits<Matrix4x4f> : SerializeTraitsMath<Matrix4x4f>
{
    static std::string GetTypeString() { return "Matrix4x4f"; }
    template<class TransferFunction>
    static void Transfer(Matrix4x4f& data, TransferFunction& transfer)
    {
        static const char* const kNames[16] = { "e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                                "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33" };
        // The name index follows the same row-first walk: row 1, column 2 gives 1 * 4 + 2 = 6,
        // which is e12. Get(row, column) hides the column-major storage; walking the matrix's
        // memory in order instead would give the transpose.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(data.Get(row, column), kNames[row * 4 + column]);
    }
};
