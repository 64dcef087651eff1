#pragma once

// Blends from towards to with the ease 3t² − 2t³, t clamped to 0..1.
inline float SmoothLerp(float from, float to, float t)
{
    t = t < 0.0F ? 0.0F : (t > 1.0F ? 1.0F : t);
    float s = t * t * (3.0F - 2.0F * t);
    return to * s + from * (1.0F - s);
}
