#pragma once

// The GL values the shell passes to the driver's entry points itself, as it links neither GL library:
// the context may be of either version.
namespace host
{
    inline constexpr unsigned kGLVersion = 0x1F02, kGLExtensions = 0x1F03, kGLFramebuffer = 0x8D40,
                              kGLReadFramebuffer = 0x8CA8, kGLDrawFramebuffer = 0x8CA9, kGLRenderbuffer = 0x8D41,
                              kGLColourAttachment = 0x8CE0, kGLDepthAttachment = 0x8D00, kGLStencilAttachment = 0x8D20,
                              kGLFramebufferComplete = 0x8CD5, kGLRGBA8 = 0x8058, kGLRGB8 = 0x8051, kGLRGB565 = 0x8D62,
                              kGLDepth16 = 0x81A5, kGLMaxSamples = 0x8D57, kGLSamples = 0x80A9, kGLAlphaBits = 0x0D55,
                              kGLColourBit = 0x4000, kGLNearest = 0x2600, kGLDepthExt = 0x1801, kGLStencilExt = 0x1802;
}
