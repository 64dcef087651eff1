#pragma once
#include <limits>

// The single-precision constants of the maths library and of the code built on it.
constexpr float kPI = 3.14159265358979323846F;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kTwoPI = 2.0F * kPI;
constexpr float kHalfPI = 0.5F * kPI;
// Factors between degrees and radians, each rounded once to float.
constexpr float kDeg2Rad = kPI / 180.0F;
constexpr float kRad2Deg = 180.0F / kPI;

// The engine's vector epsilon: lengths, squared lengths and scale components at or below it count
// as zero.
constexpr float kEpsilon = 0.00001F;

// The least extent of a collider's shape in any dimension (and the least wheel mass), so that no
// shape or division degenerates.
constexpr float kMinimumColliderDimension = 0.00001F;
