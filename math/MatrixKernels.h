#pragma once

class Matrix4x4f;

// Leaf kernels for 4x4 matrix work: they allocate nothing, report nothing and cannot fail.
// Matrices need only 4-byte alignment. Every input is read before the first output is written,
// so out may be the same matrix as any input (base excepted for the composed array).

// dst = src.
void CopyMatrix4x4(const Matrix4x4f* src, Matrix4x4f* dst);
// dst[c * 4 + r] = src[r * 4 + c]; may work in place.
void CopyMatrix4x4Transposed(const Matrix4x4f* src, Matrix4x4f* dst);
// out = lhs * rhs (general 4x4).
void MulMatrix4x4(const Matrix4x4f* lhs, const Matrix4x4f* rhs, Matrix4x4f* out);
// out[i] = a[i] * b[i]; out may be a or b.
void MulMatrix4x4Array(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, int count);
// out[i] = base * (a[i] * b[i]); out may be a or b, base must not lie inside out.
void ComposeMatrix4x4Array(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                           int count);
