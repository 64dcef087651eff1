/*
 * Stores height samples as a grid in the layout Bullet's terrain shape reads, and builds such
 * shapes from it. Descriptions and edits both pass through WriteBlock, which turns the caller's
 * row-by-row samples into Bullet's order and keeps the materials in a parallel array. The grid is
 * shared with the shapes made from it, so it lives as long as its last user.
 */
#include "Platform/PhysicsKit/BulletKit.h"
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <cstring>
#include <limits>

namespace physicskit
{
    namespace
    {
        // Bounds what a corrupt description can make us allocate.
        const uint64_t kMaxSamples = 1U << 24;

        // Bullet's terrain shape over a grid it keeps alive.
        class HeightFieldGeometry final : public btHeightfieldTerrainShape
        {
        public:
            // Bullet keeps the bare heights pointer, so the shape must hold the grid too. The base
            // is built before m_Grid, which is why grid can still be read there and moved
            // afterwards.
            HeightFieldGeometry(std::shared_ptr<const HeightGrid> grid, float heightScale, float low, float high)
                : btHeightfieldTerrainShape(int(grid->rows), int(grid->columns), grid->heights.data(), heightScale, low,
                                            high, 1, true),
                  m_Grid(std::move(grid))
            {
            }

        private:
            std::shared_ptr<const HeightGrid> m_Grid;
        };

        HeightFieldSample SampleAt(const void* samples, size_t offset)
        {
            HeightFieldSample sample;
            // Copied bytewise because a caller's stride may put a sample at an unaligned address.
            std::memcpy(&sample, static_cast<const char*>(samples) + offset, sizeof(sample));
            return sample;
        }
    }

    bool HeightFieldDesc::IsValid() const
    {
        // The product is taken in 64 bits: 65536 by 65536 would wrap to 0 in 32 and pass the
        // bound.
        return nbRows >= 2 && nbColumns >= 2 && uint64_t(nbRows) * nbColumns <= kMaxSamples &&
               format == kHeightFieldS16TM && sampleStride >= sizeof(HeightFieldSample) && samples != nullptr;
    }

    // The result is dropped, so the description has to be checked beforehand, as createHeightField
    // does.
    BulletHeightField::BulletHeightField(const HeightFieldDesc& desc) { loadFromDesc(desc); }

    bool BulletHeightField::loadFromDesc(const HeightFieldDesc& desc)
    {
        if (!desc.IsValid())
            return false;
        // Shapes made before keep the old grid.
        auto grid = std::make_shared<HeightGrid>();
        grid->rows = desc.nbRows;
        grid->columns = desc.nbColumns;
        grid->heights.resize(size_t(desc.nbRows) * desc.nbColumns);
        // WriteBlock writes through m_Grid, so the new grid has to be in place first.
        m_Grid = std::move(grid);
        m_Materials.resize(m_Grid->heights.size());
        WriteBlock(0, 0, desc.nbRows, desc.nbColumns, desc.samples, desc.sampleStride,
                   desc.nbColumns * desc.sampleStride);
        return true;
    }

    bool BulletHeightField::modifySamples(uint32_t startRow, uint32_t startColumn, uint32_t rows, uint32_t columns,
                                          const void* samples, uint32_t rowStride)
    {
        const HeightGrid& grid = *m_Grid;
        // Each start is tested before it is subtracted, so the differences cannot wrap: with 10
        // rows and a start of 8, a block of 3 fails against 2. An empty block passes and writes
        // nothing.
        if (samples == nullptr || startRow > grid.rows || rows > grid.rows - startRow || startColumn > grid.columns ||
            columns > grid.columns - startColumn || (rows > 1 && rowStride < columns * sizeof(HeightFieldSample)))
            return false;
        // This edits the shared grid in place, so shapes already made from it read the new
        // heights, unlike after loadFromDesc.
        WriteBlock(startRow, startColumn, rows, columns, samples, sizeof(HeightFieldSample), rowStride);
        return true;
    }

    void BulletHeightField::WriteBlock(uint32_t startRow, uint32_t startColumn, uint32_t rows, uint32_t columns,
                                       const void* samples, size_t sampleStride, size_t rowStride)
    {
        HeightGrid& grid = *m_Grid;
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < columns; ++c)
            {
                HeightFieldSample sample = SampleAt(samples, r * rowStride + c * sampleStride);
                // Rows run along Bullet's x, which varies fastest, so a column's samples lie
                // together: with 3 rows, row 1 of column 2 is at 2 * 3 + 1 = 7.
                size_t at = size_t(startColumn + c) * grid.rows + startRow + r;
                grid.heights[at] = sample.height;
                // The first material byte goes low and the second high, so 5 and 2 become 0x0205;
                // getSample splits them the same way.
                m_Materials[at] = uint16_t(sample.materialIndex0AndTessFlag | (sample.materialIndex1 << 8));
            }
    }

    HeightFieldSample BulletHeightField::getSample(uint32_t row, uint32_t column) const
    {
        if (row >= m_Grid->rows || column >= m_Grid->columns)
            return HeightFieldSample {};
        size_t at = size_t(column) * m_Grid->rows + row;
        return HeightFieldSample { m_Grid->heights[at], uint8_t(m_Materials[at] & 0xFF),
                                   uint8_t(m_Materials[at] >> 8) };
    }

    std::unique_ptr<btCollisionShape> BulletHeightField::MakeGeometry(float heightScale, float rowScale,
                                                                      float columnScale, Pose& offset) const
    {
        // The bounds cover the whole 16-bit range rather than the present heights, so later edits
        // stay inside them.
        const float low = float(std::numeric_limits<int16_t>::min()) * heightScale;
        const float high = float(std::numeric_limits<int16_t>::max()) * heightScale;
        // Flipped quads split each cell from (row, column) to (row + 1, column + 1).
        auto field = std::make_unique<HeightFieldGeometry>(m_Grid, heightScale, low, high);
        field->setLocalScaling(btVector3(rowScale, 1.0F, columnScale));
        // Bullet centres its field on the middle of its bounds; the offset puts the shape's origin at
        // sample (0, 0), height 0.
        offset = Pose();
        // With 5 rows at a scale of 2 the field is 8 long, so x is 4. The middle height is not
        // quite 0, as the 16-bit range has one more negative value.
        offset.p = Vector3f(0.5F * float(m_Grid->rows - 1) * rowScale, 0.5F * (low + high),
                            0.5F * float(m_Grid->columns - 1) * columnScale);
        return field;
    }

    HeightField* BulletSDK::createHeightField(const HeightFieldDesc& desc)
    {
        if (!desc.IsValid())
        {
            ReportError(1, "createHeightField: the description is not valid", __FILE__, __LINE__);
            return nullptr;
        }
        m_HeightFields.push_back(std::make_unique<BulletHeightField>(desc));
        return m_HeightFields.back().get();
    }

    void BulletSDK::releaseHeightField(HeightField& heightField)
    {
        // Shapes already made keep their share of the grid and outlive the height field.
        std::erase_if(m_HeightFields,
                      [&](const std::unique_ptr<BulletHeightField>& kept) { return kept.get() == &heightField; });
    }
} // namespace physicskit
