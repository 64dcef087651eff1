/*
 * Sets the shared device fixture up with the OpenGL ES 1 device.
 */
#pragma once
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/TestSupport/GLES20Device/GLDeviceFixture.h"

typedef GLDeviceFixture<GfxDeviceGLES, 1, &CreateGfxDeviceGLES> GLES11DeviceFixture;
