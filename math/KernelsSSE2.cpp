/*
 * Builds the "sse2" kernel set from SSELanes on first call.
 */
#include "math/KernelBodies.h"
#include "math/KernelsX86.h"
#include "math/LanesSSE.h"

const MathKernelSet& GetSSE2Kernels()
{
    static const MathKernelSet set = kernel_bodies::MakeKernelSet<SSELanes>("sse2");
    return set;
}
