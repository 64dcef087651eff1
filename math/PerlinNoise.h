#pragma once

// Two-dimensional improved gradient noise over the absolute coordinates, repeating every 256 units.
class PerlinNoise
{
public:
    // About -0.69 to 0.79; 0 at every integer lattice point.
    static float Noise(float x, float y);
    // Noise mapped to about 0 to 1.
    static float NoiseNormalized(float x, float y) { return (Noise(x, y) + 0.69F) / 1.483F; }
};
