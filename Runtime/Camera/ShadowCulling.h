#pragma once
#include "math/Matrix4x4.h"
#include "math/Vector3.h"

class Light;

// The five corners of a spot light's cone: the apex (the matrix's translation), then the far end's
// corners (-b, -b, r), (b, -b, r), (b, b, r), (-b, b, r) through lightToWorld, with r the range and
// b = r / the cotangent of half the spot angle. lightToWorld is the light's matrix without scale.
void CalculateSpotLightPoints(const Light& light, const Matrix4x4f& lightToWorld, Vector3f points[5]);
