#pragma once
#include "Runtime/Graphics/ParticleSystem/ParticleArrays.h"
#include "math/Matrix4x4.h"

enum ParticleSortMode
{
    kSortNone = 0,
    kSortByDistance = 1,
    kSortOldestFirst = 2,
    kSortYoungestFirst = 3,
};

// Sorts a storage in place: 1 back to front along the matrix's third row (the view depth without its
// translation), 2 longest remaining lifetime first, 3 shortest first; other modes leave it as it is.
// Keys are 40,000 times the value, truncated and saturated; equal keys keep no particular order.
void SortParticles(const Matrix4x4f& matrix, ParticleArrays& ps, int mode);
