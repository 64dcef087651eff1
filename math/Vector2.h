#pragma once

// A point in the plane, laid out as two floats like the script API's two-component vector.
struct Vector2f
{
    float x, y;

    constexpr Vector2f() : x(0.0F), y(0.0F) {}
    constexpr Vector2f(float inX, float inY) : x(inX), y(inY) {}
};
