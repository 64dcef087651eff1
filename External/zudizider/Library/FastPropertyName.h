#pragma once

namespace ZudiziDer
{
    // A shader property name as one signed 32-bit handle. -1: not initialised. The top two bits give the
    // class: 00 an ordinary name (low 30 bits: its registration number in the process), 01 a built-in vector
    // of the graphics device, 10 a built-in matrix, 11 a built-in texture (low bits: the device's number).
    struct FastPropertyName
    {
        enum
        {
            kBuiltinVectorMark = 0x40000000,
            kBuiltinMatrixMark = static_cast<int>(0x80000000u),
            kBuiltinTextureMark = static_cast<int>(0xC0000000u),
            kClassMask = static_cast<int>(0xC0000000u),
        };

        // The most ordinary names the process registers; shader text cannot grow the registry past it.
        static const int kMaxOrdinaryNames = 1 << 16;

        int index = -1;

        // Sets the handle from a name, registering the name on first sight. A new ordinary name while the
        // registry is full is refused with a logged error and leaves the handle at -1. Main thread only.
        void Init(const char* name);
        // "<noninit>" for -1 and for handles no registered name has.
        const char* GetName() const;

        bool IsBuiltin() const { return index != -1 && (index & kClassMask) != 0; }
        bool IsBuiltinVector() const { return index != -1 && (index & kClassMask) == kBuiltinVectorMark; }
        bool IsBuiltinMatrix() const { return index != -1 && (index & kClassMask) == kBuiltinMatrixMark; }
        bool IsBuiltinTexture() const { return index != -1 && (index & kClassMask) == kBuiltinTextureMark; }
        int BuiltinIndex() const { return index & ~kClassMask; }

        friend bool operator<(FastPropertyName a, FastPropertyName b) { return a.index < b.index; }
        friend bool operator==(FastPropertyName a, FastPropertyName b) { return a.index == b.index; }
    };

    // The handle of a name (FastPropertyName::Init on a fresh handle).
    int GetPropertyNameIndex(const char* name);

    // Frees the registry and the device's built-in name tables; numbering starts again from 0.
    void CleanupFastPropertyNames();
}
