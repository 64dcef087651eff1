/*
 * These are the reader's less common paths: refusing bad counts, strings in place, resource images
 * and raw blocks. They share one cursor and m_End, the window's end that counts are checked
 * against. An active resource image serves one container and is cleared once its two values are
 * consumed.
 */
#include "Runtime/Serialize/BinaryReadTransfer.h"

size_t BinaryReadTransfer::BytesLeft() const
{
    // After a refusal the cursor stands past m_End, where a plain subtraction would wrap to a huge
    // size.
    size_t position = m_Cache.GetPosition();
    return position < m_End ? m_End - position : 0;
}

// With 10 bytes left this skips 11, which puts the cursor outside the window.
void BinaryReadTransfer::RefuseData() { m_Cache.Skip(BytesLeft() + 1); }

void BinaryReadTransfer::ReadRest(std::vector<uint8_t>& bytes)
{
    bytes.resize(BytesLeft());
    if (!bytes.empty())
        m_Cache.Read(bytes.data(), bytes.size());
}

bool BinaryReadTransfer::CheckContainerCount(int32_t& count, size_t elementSize)
{
    // A count below 2^31 times an element's size cannot overflow, and spares a division per container.
    if (count >= 0 && uint64_t(count) * elementSize <= BytesLeft())
        return true;
    // Five elements of 4 bytes need 20, so with 12 left the count becomes 0.
    count = 0;
    RefuseData();
    return false;
}

std::string_view BinaryReadTransfer::ReadStringInPlace(std::string& storage)
{
    if (m_ActiveResourceImage != kNoResourceImage)
    {
        // A string is not a dynamic byte array, so this skips the size and offset, and storage
        // comes back as it was.
        TransferSTLStyleArray<SerializeTraits<std::string>>(storage);
        return storage;
    }
    std::string_view text;
    int32_t count;
    if (ReadContainerCount(count, 1) && count > 0)
    {
        if (const uint8_t* bytes = m_Cache.ReadInPlace(size_t(count)))
            text = std::string_view(reinterpret_cast<const char*>(bytes), size_t(count));
        else
        {
            storage.resize(size_t(count));
            m_Cache.Read(storage.data(), storage.size());
            text = storage;
        }
    }
    Align();
    return text;
}

uint8_t* BinaryReadTransfer::ReadResourceImageRange(size_t& size)
{
    int32_t storedSize, storedOffset;
    m_Cache.Read(storedSize);
    m_Cache.Read(storedOffset);
    // The kind is used as an index here, so it may be reset only afterwards.
    m_Cache.SetActiveResourceImage(m_ResourceImages[m_ActiveResourceImage]);
    m_ActiveResourceImage = kNoResourceImage;
    // A negative size or offset lies outside every image, as SIZE_MAX does.
    size = storedSize < 0 ? SIZE_MAX : size_t(storedSize);
    uint8_t* bytes = m_Cache.ResourceImageOffset(storedOffset < 0 ? SIZE_MAX : size_t(storedOffset), size);
    m_Cache.SetActiveResourceImage(nullptr);
    return bytes;
}

void BinaryReadTransfer::SkipResourceImageRange()
{
    m_Cache.Skip(2 * sizeof(int32_t));
    m_ActiveResourceImage = kNoResourceImage;
}

void BinaryReadTransfer::TransferTypeless(uint32_t* byteSize, const char*, uint32_t)
{
    // No alignment happens here; TransferTypelessData does it after the bytes, so the two calls
    // belong together.
    int32_t count;
    *byteSize = ReadContainerCount(count, 1) ? uint32_t(count) : 0;
}

void BinaryReadTransfer::TransferTypelessData(uint32_t byteSize, void* buffer)
{
    if (buffer != nullptr)
        m_Cache.Read(buffer, byteSize);
    else
        m_Cache.Skip(byteSize);
    Align();
}
