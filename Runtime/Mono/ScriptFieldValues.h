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

// The script value types with an engine form; a field's is found once, when its class is first walked.
enum ScriptEngineValueType
{
    kNoEngineValue,
    kEngineVector3,
    kEngineVector2,
    kEngineVector4,
    kEngineRect,
    kEngineQuaternion,
    kEngineMatrix4x4,
    kEngineBounds,
    kEngineColor,
    kEngineColor32,
    kEngineLayerMask
};

// Arrays have no Bounds form.
inline ScriptEngineValueType FindEngineValueType(MonoClass* klass, bool withBounds)
{
    const struct
    {
        int commonClass;
        ScriptEngineValueType type;
    } kForms[] = { { kCommonVector3, kEngineVector3 },       { kCommonVector2, kEngineVector2 },
                   { kCommonVector4, kEngineVector4 },       { kCommonRect, kEngineRect },
                   { kCommonQuaternion, kEngineQuaternion }, { kCommonMatrix4x4, kEngineMatrix4x4 },
                   { kCommonBounds, kEngineBounds },         { kCommonColor, kEngineColor },
                   { kCommonColor32, kEngineColor32 },       { kCommonLayerMask, kEngineLayerMask } };
    for (const auto& form : kForms)
        if (klass == GetCommonClass(form.commonClass) && (withBounds || form.type != kEngineBounds))
            return form.type;
    return kNoEngineValue;
}

// Calls use(EngineType()) for a type with an engine form and answers whether it did.
template<class Use>
bool WithEngineValueType(ScriptEngineValueType type, Use&& use)
{
    switch (type)
    {
    case kEngineVector3: use(Vector3f()); return true;
    case kEngineVector2: use(Vector2f()); return true;
    case kEngineVector4: use(ScriptVector4()); return true;
    case kEngineRect: use(Rectf()); return true;
    case kEngineQuaternion: use(Quaternionf()); return true;
    case kEngineMatrix4x4: use(Matrix4x4f()); return true;
    case kEngineBounds: use(AABB()); return true;
    case kEngineColor: use(ColorRGBAf()); return true;
    case kEngineColor32: use(ScriptColor32()); return true;
    case kEngineLayerMask: use(ScriptLayerMask()); return true;
    case kNoEngineValue: break;
    }
    return false;
}

// A value at address (the field's storage; for type trees any stand-in) moved as the engine type.
template<class Engine, class TransferFunction>
void TransferPlainValue(void* address, const char* name, uint32_t metaFlags, TransferFunction& transfer)
{
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        Engine value {};
        // A read fills the whole value, or zeros it where the bytes end.
        if (address != nullptr && !TransferFunction::IsReading())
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
