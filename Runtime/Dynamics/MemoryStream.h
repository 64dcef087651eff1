#pragma once
#include "Platform/PhysicsKit/Cooking.h"

// The kit's stream in memory: over a borrowed buffer to read, or over storage of its own that grows
// as it is written. Cooked meshes go through one on their way to the kit.
class MemoryStream final : public physicskit::Stream
{
public:
    // buffer null: owned storage of size bytes; otherwise the buffer is read where it is.
    MemoryStream(const uint8_t* buffer, uint32_t size);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    uint8_t readByte() const override { return Read<uint8_t>(); }
    uint16_t readWord() const override { return Read<uint16_t>(); }
    uint32_t readDword() const override { return Read<uint32_t>(); }
    float readFloat() const override { return Read<float>(); }
    double readDouble() const override { return Read<double>(); }
    bool readBuffer(void* buffer, uint32_t size) const override;
    Stream& storeByte(uint8_t value) override { return storeBuffer(&value, sizeof(value)); }
    Stream& storeWord(uint16_t value) override { return storeBuffer(&value, sizeof(value)); }
    Stream& storeDword(uint32_t value) override { return storeBuffer(&value, sizeof(value)); }
    Stream& storeFloat(float value) override { return storeBuffer(&value, sizeof(value)); }
    Stream& storeDouble(double value) override { return storeBuffer(&value, sizeof(value)); }
    // A borrowed buffer is first copied into storage of the stream's own.
    Stream& storeBuffer(const void* buffer, uint32_t size) override;

    uint32_t GetCapacity() const { return m_Capacity; }
    uint32_t GetSize() const { return m_WritePosition; }
    const uint8_t* GetData() const { return m_Data; }

private:
    // 0 when the value reaches past the end.
    template<class T>
    T Read() const
    {
        T value = 0;
        readBuffer(&value, sizeof(value));
        return value;
    }

    bool m_Owned;
    mutable uint32_t m_ReadPosition;
    uint32_t m_WritePosition;
    uint32_t m_Capacity;
    uint8_t* m_Data;
};
