#pragma once

// Four floats of one meaning (a scale and an offset, a plane); no arithmetic of its own.
struct Vector4f
{
    float x = 0.0F, y = 0.0F, z = 0.0F, w = 0.0F;

    Vector4f() {}
    Vector4f(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }
    bool operator==(const Vector4f& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
};
