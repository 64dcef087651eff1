/*
 * Names the shared GL device fixture for the 1.1 device.
 */
#pragma once
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/tests/GLDeviceFixture.h"

typedef GLDeviceFixture<GfxDeviceGLES, 1, &CreateGfxDeviceGLES> GLES11DeviceFixture;
