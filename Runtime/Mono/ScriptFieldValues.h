#pragma once
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "math/Vector2.h"
#include <cstdint>
#include <cstring>

typedef struct _MonoClass MonoClass;

// The engine-side forms of the script value types that the maths library has no compound for.
struct ScriptVector4
{
    float x, y, z, w;
    static const char* GetTypeString() { return "Vector4f"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

// Four bytes r, g, b, a as one unsigned member.
struct ScriptColor32
{
    uint32_t rgba;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(rgba, "rgba");
    }
};

struct ScriptLayerMask
{
    uint32_t m_Bits;
    static const char* GetTypeString() { return "BitField"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Bits, "m_Bits");
    }
};

// Calls use(EngineType()) for a script value type with an engine form and answers whether it did.
// Arrays have no Bounds form.
template<class Use>
bool WithEngineValueType(MonoClass* klass, bool withBounds, Use&& use)
{
    if (klass == GetCommonClass(kCommonVector3))
        use(Vector3f());
    else if (klass == GetCommonClass(kCommonVector2))
        use(Vector2f());
    else if (klass == GetCommonClass(kCommonVector4))
        use(ScriptVector4());
    else if (klass == GetCommonClass(kCommonRect))
        use(Rectf());
    else if (klass == GetCommonClass(kCommonQuaternion))
        use(Quaternionf());
    else if (klass == GetCommonClass(kCommonMatrix4x4))
        use(Matrix4x4f());
    else if (withBounds && klass == GetCommonClass(kCommonBounds))
        use(AABB());
    else if (klass == GetCommonClass(kCommonColor))
        use(ColorRGBAf());
    else if (klass == GetCommonClass(kCommonColor32))
        use(ScriptColor32());
    else if (klass == GetCommonClass(kCommonLayerMask))
        use(ScriptLayerMask());
    else
        return false;
    return true;
}

// A value at address (the field's storage; for type trees any stand-in) moved as the engine type.
template<class Engine, class TransferFunction>
void TransferPlainValue(void* address, const char* name, uint32_t metaFlags, TransferFunction& transfer)
{
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        Engine value {};
        if (address != nullptr)
            std::memcpy(static_cast<void*>(&value), address, sizeof(Engine));
        transfer.Transfer(value, name, metaFlags);
        if constexpr (TransferFunction::IsReading())
            std::memcpy(address, static_cast<const void*>(&value), sizeof(Engine));
    }
}

// One byte padded to 4; a boolean read back is 0 or 1 whatever the stored byte.
template<class TransferFunction>
void TransferByteValue(void* address, const char* name, uint32_t metaFlags, bool isBoolean, TransferFunction& transfer)
{
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        TransferPlainValue<uint8_t>(address, name, metaFlags, transfer);
        transfer.Align();
        if constexpr (TransferFunction::IsReading())
            if (isBoolean)
                *static_cast<uint8_t*>(address) = *static_cast<uint8_t*>(address) != 0;
    }
}
