#pragma once

// Two-dimensional improved gradient noise over the absolute coordinates, repeating every 256 units.
// About -0.69 to 0.79; 0 at every integer lattice point; NaN for a coordinate that is not finite.
float PerlinNoise(float x, float y);

// The noise mapped to about 0 to 1.
inline float PerlinNoiseNormalized(float x, float y) { return (PerlinNoise(x, y) + 0.69F) / 1.483F; }
