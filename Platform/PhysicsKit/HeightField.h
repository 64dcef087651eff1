#pragma once
#include <cstdint>

// Height fields: a grid of 16-bit heights that height-field shapes stand on.
namespace physicskit
{
    // The one sample format: 4 bytes, little-endian. Bits 0-15 the signed height; byte 2 the first
    // triangle's material index (bits 0-6) and the tessellation flag (bit 7); byte 3 the second
    // triangle's material index (bits 0-6). Every cell is split along its diagonal from (row, column)
    // to (row + 1, column + 1), whatever the tessellation flag says.
    enum HeightFieldFormat
    {
        kHeightFieldS16TM = 1,
    };

    struct HeightFieldSample
    {
        int16_t height;
        uint8_t materialIndex0AndTessFlag;
        uint8_t materialIndex1;
    };
    static_assert(sizeof(HeightFieldSample) == 4);

    struct HeightFieldDesc
    {
        uint32_t nbRows = 0;
        uint32_t nbColumns = 0;
        uint32_t format = kHeightFieldS16TM;
        uint32_t sampleStride = sizeof(HeightFieldSample);
        // Row by row: row r holds its nbColumns samples, sampleStride bytes apart. Copied on creation.
        const void* samples = nullptr;
        float verticalExtent = 0.0F;
        float thickness = 0.0F;
        float convexEdgeThreshold = 0.0F;
        uint32_t flags = 0;
        // At least 2 × 2 samples, at most 2^24 of them, of the one format, a stride that holds one.
        bool IsValid() const;
    };

    // Owned by the SDK until releaseHeightField. A shape keeps the samples it was made with: after
    // loadFromDesc shapes made earlier stand on the old grid until they are made again, while
    // modifySamples changes what every shape on the current grid stands on at once.
    class HeightField
    {
    public:
        virtual uint32_t getNbRows() const = 0;
        virtual uint32_t getNbColumns() const = 0;
        // A sample outside the grid reads as a zero sample.
        virtual HeightFieldSample getSample(uint32_t row, uint32_t column) const = 0;
        // False, with the field unchanged, for a description IsValid refuses.
        virtual bool loadFromDesc(const HeightFieldDesc& desc) = 0;
        // Writes rows × columns samples from startRow and startColumn; rowStride bytes between rows of
        // the block. False, with nothing written, when the block leaves the grid.
        virtual bool modifySamples(uint32_t startRow, uint32_t startColumn, uint32_t rows, uint32_t columns,
                                   const void* samples, uint32_t rowStride) = 0;

    protected:
        virtual ~HeightField() {}
    };
} // namespace physicskit
