#pragma once
struct MathKernelSet;

// The x86 paths, built only for x86 processors.
const MathKernelSet& GetSSE2Kernels();
// Compiled for AVX2; call it only when the processor has AVX2.
const MathKernelSet& GetAVX2Kernels();
