/*
 * Sets the shared device fixture up with the OpenGL ES 2 device.
 */
#pragma once
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/TestSupport/GLES20Device/GLDeviceFixture.h"
#include <GLES2/gl2.h>

typedef GLDeviceFixture<GfxDeviceGLES20, 2, &CreateGfxDeviceGLES20> GLES20DeviceFixture;
