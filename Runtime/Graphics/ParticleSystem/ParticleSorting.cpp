/*
 * Reorders the particle arrays by an integer key taken from view depth or remaining lifetime. The
 * keys are sorted apart from the particles as index and key pairs, the result is inverted into a
 * table of destinations, and the particles then move by swaps within their own storage.
 */
#include "Runtime/Graphics/ParticleSystem/ParticleSorting.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
    struct SortKey
    {
        int32_t index;
        int32_t key;
    };

    int32_t SaturatedKey(float value)
    {
        const double v = double(value) * 40000.0;
        // The negated test also lets NaN in, which gets key 0. Values from about 53,687.1 up share
        // the highest key, because 40,000 times that passes the int32 range.
        if (!(v > double(std::numeric_limits<int32_t>::min())))
            return std::isnan(v) ? 0 : std::numeric_limits<int32_t>::min();
        if (v >= double(std::numeric_limits<int32_t>::max()))
            return std::numeric_limits<int32_t>::max();
        return int32_t(v);
    }
}

void SortParticles(const Matrix4x4f& m, ParticleArrays& ps, int mode)
{
    if (mode < kSortByDistance || mode > kSortYoungestFirst)
        return;
    const size_t n = ps.count();
    std::vector<SortKey> keys(n);
    for (size_t i = 0; i < n; ++i)
    {
        float value;
        if (mode == kSortByDistance)
        {
            const Vector3f& p = ps.position[i];
            value = m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z;
        }
        else
            value = mode == kSortOldestFirst ? -ps.lifetime[i] : ps.lifetime[i];
        keys[i] = SortKey { int32_t(i), SaturatedKey(value) };
    }
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) { return a.key < b.key; });
    // Destination of each particle, then the permutation applied cycle by cycle with swaps.
    std::vector<int32_t> destination(n);
    for (size_t k = 0; k < n; ++k)
        destination[size_t(keys[k].index)] = int32_t(k);
    for (size_t j = 0; j < n; ++j)
        while (size_t(destination[j]) != j)
        {
            // Each swap settles slot d for good: destinations 1, 2, 0 become 2, 1, 0 and then 0,
            // 1, 2.
            const size_t d = size_t(destination[j]);
            std::swap(destination[j], destination[d]);
            ps.element_swap(j, d);
        }
}
