/*
 * Fills the process-wide capability record by questioning the current GL context. Either version's
 * probe first runs InitGLStrings, because the extension list it reloads and the renderer name it
 * stores decide later fields. A field then comes from an extension name, an integer limit with a
 * fallback, a fixed value for that GL version, or a trial on the driver. Render-texture trials go
 * through Begin, Check and End in that order and share one RenderTextureFormatProbe. The
 * vertex-array and compressed-texture trials drain pending GL errors first, so that the error they
 * read is their own.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Platform/Host/DeviceInfo.h"
#include "Platform/Host/GLSurface.h"
#include "Runtime/Utilities/Console.h"
#include "Runtime/Utilities/GLExtensions.h"
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <algorithm>
#include <cctype>
#include <cstring>

// Constructed during static initialisation, before a GL context need exist; this works because the
// constructor writes constants and calls no GL.
GraphicsCaps gGraphicsCaps;

namespace
{
    // The colour targets both versions take: 32-bit always, the 16-bit ones as the driver says.
    void ProbeColorRenderTextures(RenderTextureFormatProbe& probe, bool (&supported)[kRenderTextureFormatCount])
    {
        // Must run between Begin and End, since each check attaches its texture to the framebuffer
        // Begin left bound. The internal format repeats the format because OpenGL ES 2.0 requires
        // the two to match in glTexImage2D.
        supported[kRTFormatARGB32] = true;
        supported[kRTFormatRGB565] = CheckRenderTextureFormat(probe, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
        supported[kRTFormatARGB4444] = CheckRenderTextureFormat(probe, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
        supported[kRTFormatARGB1555] = CheckRenderTextureFormat(probe, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1);
    }

    // Texture-format codes the probes decide.
    enum
    {
        // These values index supportsTextureFormat, so they must stay below kTextureFormatCount
        // (41). Those up to 12 start out true in the constructor, so a probe has to write them
        // even when the answer is no.
        kTexFormatAlphaLum16 = 5,
        kTexFormatDXT1 = 10,
        kTexFormatDXT3 = 11,
        kTexFormatDXT5 = 12,
        // The PVRTC codes run from 30 to 33 without a gap; both probes loop over that range, so
        // the two codes between the named ends are set as well.
        kTexFormatPVRTC_RGB2 = 30,
        kTexFormatPVRTC_RGBA4 = 33,
        kTexFormatETC_RGB4 = 34,
        kTexFormatATC_RGB4 = 35,
        kTexFormatATC_RGBA8 = 36,
        kTexFormatBGRA32 = 37,
    };
    // Upper bound for the unit counts of both probes, whatever larger number the driver reports.
    const int kMaxTextureUnits = 8;
    // Fixed-function units of OpenGL ES 1.1, which the 2.0 headers lack.
    const GLenum kGLMaxTextureUnits = 0x84E2;

    std::string GLString(GLenum name)
    {
        // glGetString gives null on an error or without a context, and building a std::string from
        // null is undefined, hence the substitute text.
        const GLubyte* text = glGetString(name);
        return text != nullptr ? reinterpret_cast<const char*>(text) : "<unknown>";
    }

    bool IsSoftwareRasterizer(const std::string& renderer)
    {
        // A case-sensitive search anywhere in the name, so a renderer reported as "llvmpipe
        // (details)" still matches.
        for (const char* name : { "llvmpipe", "softpipe", "SwiftShader" })
            if (renderer.find(name) != std::string::npos)
                return true;
        return false;
    }

    bool FragmentHighFloatSupported()
    {
        // Starting from zero makes a failed query read as unsupported. A fragment stage without
        // high floats reports precision 0, while a 32-bit IEEE float reports 23.
        GLint range[2] = { 0, 0 };
        GLint precision = 0;
        glGetShaderPrecisionFormat(GL_FRAGMENT_SHADER, GL_HIGH_FLOAT, range, &precision);
        return precision > 0;
    }

    GLint GLInteger(GLenum name, GLint preset)
    {
        // When GL rejects the name it records an error and leaves value untouched, so the preset
        // is returned. That error stays pending until something reads it.
        GLint value = preset;
        glGetIntegerv(name, &value);
        return value;
    }

    // Past the word that starts text and the space after it; null when there is no space.
    const char* AfterWord(const char* text)
    {
        // Skips exactly one space: "ES 2.0 x" gives "2.0 x", and a text ending in a space gives an
        // empty string rather than null.
        const char* space = strchr(text, ' ');
        return space != nullptr ? space + 1 : nullptr;
    }
}

GraphicsCaps::GraphicsCaps()
{
    // The two arrays have no initialisers in the struct, so without these loops their entries
    // would be indeterminate. Texture codes 0 to 12 start as supported and 13 to 40 as
    // unsupported.
    for (int code = 0; code < kTextureFormatCount; ++code)
        supportsTextureFormat[code] = code <= 12;
    for (int code = 0; code < kRenderTextureFormatCount; ++code)
        supportsRenderTextureFormat[code] = code == 7 || code == 9;
}

std::string DriverVersionFromGLVersion(const char* version)
{
    // Peels the text word by word: "OpenGL ES 2.0 build 7" becomes "ES 2.0 build 7", then "2.0
    // build 7", then "build 7". Only the first six characters are compared here, and two for "ES",
    // so "OpenGL ES-CM 1.1 build 7" also gives "build 7".
    if (version == nullptr || strncmp(version, "OpenGL", 6) != 0)
        return "n/a";
    const char* es = AfterWord(version);
    if (es == nullptr || strncmp(es, "ES", 2) != 0)
        return "n/a";
    const char* number = AfterWord(es);
    // The cast matters because isdigit is undefined for negative char values. At the end of the
    // text the terminating zero is no digit, so that case gives "n/a" too.
    if (number == nullptr || !isdigit(static_cast<unsigned char>(*number)))
        return "n/a";
    const char* driver = AfterWord(number);
    return driver != nullptr ? driver : "n/a";
}

int32_t EstimateVideoMemoryMB(int32_t systemMemoryMB)
{
    // Finds the smallest power of two not below the system memory. The 1 << 30 bound stops the
    // shift before it overflows a signed 32-bit integer.
    int32_t power = 1;
    while (power < systemMemoryMB && power < (1 << 30))
        power <<= 1;
    // Takes the gap up to that power, at most a quarter of it and at least a sixteenth of system
    // memory. For 3000 the power is 4096, the gap 1096 and the quarter 1024, giving 1024. For 4096
    // the gap is 0, so the sixteenth, 256, wins.
    return std::max(systemMemoryMB / 16, std::min(power / 4, power - systemMemoryMB));
}

void GraphicsCaps::InitGLStrings()
{
    vendorID = 0;
    rendererID = 0;
    // Comes before the rest so that the QueryGLExtension calls of the probes see the list of the
    // current context.
    ReloadGLExtensions();
    rendererString = GLString(GL_RENDERER);
    vendorString = GLString(GL_VENDOR);
    versionString = GLString(GL_VERSION);
    driverVersionString = DriverVersionFromGLVersion(versionString.c_str());
    fixedVersionString = versionString;
    PrintConsole("Renderer: %s\n", rendererString.c_str());
    PrintConsole("Vendor:   %s\n", vendorString.c_str());
    PrintConsole("Version:  %s\n", versionString.c_str());
    // A null list is reported whether or not the console is verbose; the list itself is long and
    // is printed only when it is.
    const GLubyte* extensions = glGetString(GL_EXTENSIONS);
    if (extensions != nullptr && IsVerboseConsole())
        PrintConsole("%s\n", reinterpret_cast<const char*>(extensions));
    else if (extensions == nullptr)
        PrintConsole("glGetString(GL_EXTENSIONS) - failure\n");
    videoMemoryMB = static_cast<float>(EstimateVideoMemoryMB(host::GetSystemMemoryMB()));
}

void GraphicsCaps::InitGLES20()
{
    InitGLStrings();
    shaderCaps = 30;
    maxLights = 4;
    hasForwardRendering = true;
    gles20HasGLSL = true;
    gles20DynamicInClientMemory = true;

    hasAnisoFilter = QueryGLExtension("GL_EXT_texture_filter_anisotropic");
    // The enum belongs to the extension, so it is queried only when that is listed; otherwise
    // level 1, meaning no anisotropy, stands.
    maxAnisoLevel = hasAnisoFilter ? GLInteger(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 1) : 1;

    // The three unit counts share one value between 1 and 8: a driver reporting 32 gives 8, and a
    // failed query gives the preset 8.
    const int units =
        std::clamp<GLint>(GLInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, kMaxTextureUnits), 1, kMaxTextureUnits);
    maxTexImageUnits = maxTexCoords = maxTexUnits = units;
    // Passing the field itself as the preset keeps its earlier value, 256 in a fresh record, when
    // the query fails. The next two limits work the same way.
    maxTextureSize = GLInteger(GL_MAX_TEXTURE_SIZE, maxTextureSize);
    maxCubeMapSize = GLInteger(GL_MAX_CUBE_MAP_TEXTURE_SIZE, maxCubeMapSize);
    maxRenderTextureSize = GLInteger(GL_MAX_RENDERBUFFER_SIZE, maxRenderTextureSize);

    hasMipLevelBias = QueryGLExtension("GL_EXT_texture_lod_bias");
    hasMipMaxLevel = QueryGLExtension("GL_APPLE_texture_max_level");
    hasMultiSample = QueryGLExtension("GL_APPLE_framebuffer_multisample");
    hasBlendMinMax = QueryGLExtension("GL_EXT_blend_minmax");

    hasVertexPrograms = hasFragmentPrograms = hasBlendSquare = hasSeparateAlphaBlend = true;
    hasRenderTextureMipMaps = false;
    hasCubeMaps = true;
    has3DTextures = false;

    // The conditional binds more loosely than ||, so either extension gives 2. Otherwise the level
    // is 1, not 0, because OpenGL ES 2.0 itself allows such textures with clamping and no mip
    // maps.
    npotRT = QueryGLExtension("GL_OES_texture_npot") || QueryGLExtension("GL_ARB_texture_non_power_of_two") ? 2 : 1;
    hasRenderToTexture = hasRenderToCubemap = true;
    hasPackedDepthStencil = hasTwoSidedStencil = QueryGLExtension("GL_OES_packed_depth_stencil");

    // The S3TC extension covers all three DXT formats; without it, each can still be switched on
    // by a narrower extension of its own.
    const bool s3tc = QueryGLExtension("GL_EXT_texture_compression_s3tc");
    const bool atc =
        QueryGLExtension("GL_AMD_compressed_ATC_texture") || QueryGLExtension("GL_ATI_texture_compression_atitc");
    const bool pvrtc = QueryGLExtension("GL_IMG_texture_compression_pvrtc");
    // Clears codes the constructor set to true. The int cast gives the braced list a single
    // element type, which the loop needs to deduce it.
    for (int code : { int(kTexFormatAlphaLum16), 8, 9 })
        supportsTextureFormat[code] = false;
    // Apple's extension on the device, the EXT one (BGRA internal format too) on other drivers: GL
    // takes BGRA through either, and without one each upload is swizzled on the CPU.
    supportsTextureFormat[kTexFormatBGRA32] =
        QueryGLExtension("GL_APPLE_texture_format_BGRA8888") || QueryGLExtension("GL_EXT_texture_format_BGRA8888");
    supportsTextureFormat[kTexFormatDXT1] = s3tc || QueryGLExtension("GL_EXT_texture_compression_dxt1");
    supportsTextureFormat[kTexFormatDXT3] = s3tc || QueryGLExtension("GL_CHROMIUM_texture_compression_dxt3");
    supportsTextureFormat[kTexFormatDXT5] = s3tc || QueryGLExtension("GL_CHROMIUM_texture_compression_dxt5");
    for (int code = kTexFormatPVRTC_RGB2; code <= kTexFormatPVRTC_RGBA4; ++code)
        supportsTextureFormat[code] = pvrtc;
    supportsTextureFormat[kTexFormatETC_RGB4] = QueryGLExtension("GL_OES_compressed_ETC1_RGB8_texture");
    supportsTextureFormat[kTexFormatATC_RGB4] = supportsTextureFormat[kTexFormatATC_RGBA8] = atc;

    const bool depthTextures = QueryGLExtension("GL_OES_depth_texture") || QueryGLExtension("GL_GOOGLE_depth_texture");
    RenderTextureFormatProbe probe;
    // Everything up to the matching End call runs with the probe's framebuffer bound, so no other
    // framebuffer work belongs between them.
    BeginRenderTextureFormatProbes(probe);
    ProbeColorRenderTextures(probe, supportsRenderTextureFormat);
    // Half floats where the driver both stores and renders them (the high-range effects' targets).
    supportsRenderTextureFormat[kRTFormatARGBHalf] =
        QueryGLExtension("GL_OES_texture_half_float") &&
        CheckRenderTextureFormat(probe, GL_RGBA, GL_RGBA, GL_HALF_FLOAT_OES);
    EndRenderTextureFormatProbes(probe);
    supportsRenderTextureFormat[kRTFormatDepth] = depthTextures;
    // These two are not tried on the driver; they are written explicitly so the result does not
    // depend on what the record held before.
    for (int code : { int(kRTFormatARGBFloat), int(kRTFormatRGHalf) })
        supportsRenderTextureFormat[code] = false;
    hasNativeDepthTexture = depthTextures;
    // Needs both answers, so it must come after hasPackedDepthStencil has been set.
    hasDepthBufferTexture = depthTextures && hasPackedDepthStencil;

    gles20HasDepth24 = QueryGLExtension("GL_OES_depth24");
    gles20HasVertexArrayObject = QueryGLExtension("GL_OES_vertex_array_object");
    gles20HasMapBuffer = QueryGLExtension("GL_OES_mapbuffer");
    // iPad 2 on systems 4.3 to 5.0: no Linux machine is one.
    gles20ColorMaskWorkaround = host::DeviceGenerationFromModel(host::GetMachineModel()) == 10 &&
                                host::IsVersionInRange(host::GetSystemVersion(), "4.3", "5.0");
    gles20AlphaTestWorkaround =
        rendererString.find("PowerVR") != std::string::npos || rendererString.find("Adreno") != std::string::npos;
    gles20IsTegra = rendererString.find("Tegra") != std::string::npos;
    // Both conditions count: raising qualifiers to highp needs a fragment stage that has it. The
    // precision query runs only for a software renderer.
    gles20FullPrecision = IsSoftwareRasterizer(rendererString) && FragmentHighFloatSupported();
    gles20MaxVertexAttribs = GLInteger(GL_MAX_VERTEX_ATTRIBS, 16);
}

namespace
{
    // Mesa lists the extension on 1.1 contexts but answers its calls as unsupported: one object is
    // made and bound to see whether the driver really keeps them.
    bool VertexArrayObjectsWork()
    {
        typedef void(GL_APIENTRYP Generate)(GLsizei, GLuint*);
        typedef void(GL_APIENTRYP Bind)(GLuint);
        // Entry points are looked up at run time, and one missing is enough to give up before any
        // is called. The delete function takes a count and a pointer to names like the generate
        // function, so it shares that pointer type.
        const auto generate = reinterpret_cast<Generate>(host::GetGLProcAddress("glGenVertexArraysOES"));
        const auto bind = reinterpret_cast<Bind>(host::GetGLProcAddress("glBindVertexArrayOES"));
        const auto remove = reinterpret_cast<Generate>(host::GetGLProcAddress("glDeleteVertexArraysOES"));
        if (generate == nullptr || bind == nullptr || remove == nullptr)
            return false;
        // GL keeps errors until they are read, and earlier limit queries may have left some; they
        // would otherwise be blamed on this trial.
        while (glGetError() != GL_NO_ERROR)
        {
        }
        // Zero is never a generated name, so a call that does nothing leaves it and counts as a
        // failure even if no error is raised.
        GLuint name = 0;
        generate(1, &name);
        bind(name);
        // Returns to the default vertex array, so that later vertex state is not recorded into the
        // trial object.
        bind(0);
        const bool failed = glGetError() != GL_NO_ERROR;
        const bool works = name != 0 && !failed;
        if (name != 0)
            remove(1, &name);
        return works;
    }
}

namespace
{
    // Mesa's 1.1 contexts list the DXT1 extension yet refuse its formats, and the texture would
    // sample white: one block is uploaded to a scratch texture to see whether the driver takes it.
    bool CompressedFormatWorks(GLenum internalFormat, GLsizei blockBytes)
    {
        while (glGetError() != GL_NO_ERROR)
        {
        }
        // The scratch texture takes over the 2D binding of the active unit, so the previous name
        // is kept to be put back.
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        // Sixteen zero bytes hold one 4 x 4 block of either size used here, 8 for DXT1 or 16 for
        // DXT5. blockBytes must not exceed 16 and must match the format, or GL rejects the upload
        // for its size.
        const uint8_t block[16] = {};
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, internalFormat, 4, 4, 0, blockBytes, block);
        // Read before the clean-up calls so that the result speaks for the upload alone.
        const bool works = glGetError() == GL_NO_ERROR;
        glBindTexture(GL_TEXTURE_2D, GLuint(bound));
        glDeleteTextures(1, &name);
        return works;
    }
}

int32_t NpotLevelFromExtensions(const char* extensions)
{
    // Full support is tested first, so a driver that lists both a full and a limited extension
    // gets 2.
    if (HasWordInList(extensions, "GL_OES_texture_npot") ||
        HasWordInList(extensions, "GL_ARB_texture_non_power_of_two"))
        return 2;
    if (HasWordInList(extensions, "GL_APPLE_texture_2D_limited_npot") ||
        HasWordInList(extensions, "GL_IMG_texture_npot"))
        return 1;
    return 0;
}

// A report of 0 becomes 1 and one of 12 becomes 8, so callers can count on at least one unit.
int32_t FixedFunctionTexUnits(int32_t reported) { return std::clamp(reported, 1, kMaxTextureUnits); }

void GraphicsCaps::InitGLES11()
{
    InitGLStrings();
    shaderCaps = 6;
    maxLights = 8;
    hasAnisoFilter = QueryGLExtension("GL_EXT_texture_filter_anisotropic");
    maxAnisoLevel = hasAnisoFilter ? GLInteger(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 1) : 1;
    maxTexCoords = 2;
    maxTexImageUnits = 0;
    // The preset 2 is the minimum OpenGL ES 1.1 guarantees. The limits below likewise use literal
    // presets instead of the record's earlier values.
    maxTexUnits = FixedFunctionTexUnits(GLInteger(kGLMaxTextureUnits, 2));
    maxTextureSize = GLInteger(GL_MAX_TEXTURE_SIZE, 1024);
    maxCubeMapSize = 0;
    maxRenderTextureSize = GLInteger(GL_MAX_RENDERBUFFER_SIZE, 1024);
    hasMipLevelBias = QueryGLExtension("GL_EXT_texture_lod_bias");
    hasMipMaxLevel = QueryGLExtension("GL_APPLE_texture_max_level");

    hasMultiSample = hasSeparateAlphaBlend = hasBlendMinMax = false;
    hasBlendSquare = true;
    hasForwardRendering = false;
    hasRenderTextureMipMaps = hasVertexPrograms = hasFragmentPrograms = false;
    hasCubeMaps = has3DTextures = false;

    const GLubyte* extensions = glGetString(GL_EXTENSIONS);
    npotRT = NpotLevelFromExtensions(reinterpret_cast<const char*>(extensions));
    hasRenderToTexture = true;
    // renderLoopFlag starts out true in the record, so this assignment really changes it.
    hasRenderToCubemap = hasPackedDepthStencil = hasTwoSidedStencil = renderLoopFlag = false;
    hasNativeDepthTexture = hasDepthBufferTexture = hasNativeShadowMap = false;

    const bool s3tc = QueryGLExtension("GL_EXT_texture_compression_s3tc");
    const bool atc =
        QueryGLExtension("GL_AMD_compressed_ATC_texture") || QueryGLExtension("GL_ATI_texture_compression_atitc");
    const bool pvrtc = QueryGLExtension("GL_IMG_texture_compression_pvrtc");
    for (int code : { int(kTexFormatAlphaLum16), 8, 9 })
        supportsTextureFormat[code] = false;
    // The extension test stands first, so nothing is uploaded in a format the driver does not even
    // list.
    supportsTextureFormat[kTexFormatDXT1] = (s3tc || QueryGLExtension("GL_EXT_texture_compression_dxt1")) &&
                                            CompressedFormatWorks(GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 8);
    // One DXT5 upload answers for DXT3 as well; both use 16-byte blocks and come from the same
    // extension.
    supportsTextureFormat[kTexFormatDXT3] = supportsTextureFormat[kTexFormatDXT5] =
        s3tc && CompressedFormatWorks(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 16);
    for (int code = kTexFormatPVRTC_RGB2; code <= kTexFormatPVRTC_RGBA4; ++code)
        supportsTextureFormat[code] = pvrtc;
    supportsTextureFormat[kTexFormatETC_RGB4] = QueryGLExtension("GL_OES_compressed_ETC1_RGB8_texture");
    supportsTextureFormat[kTexFormatATC_RGB4] = supportsTextureFormat[kTexFormatATC_RGBA8] = atc;
    // GL takes BGRA only through one of the two extensions (which differ in the internal format).
    supportsTextureFormat[kTexFormatBGRA32] =
        QueryGLExtension("GL_EXT_texture_format_BGRA8888") || QueryGLExtension("GL_APPLE_texture_format_BGRA8888");

    RenderTextureFormatProbe probe;
    BeginRenderTextureFormatProbes(probe);
    ProbeColorRenderTextures(probe, supportsRenderTextureFormat);
    EndRenderTextureFormatProbes(probe);
    // None of these five is tried on the driver; they are set to false whatever the record held.
    for (int code : { int(kRTFormatDepth), int(kRTFormatARGBHalf), 3, int(kRTFormatARGBFloat), int(kRTFormatRGHalf) })
        supportsRenderTextureFormat[code] = false;
    skinningFlag = false;
    // Resets the fields of the 2.0 probe, so a record that went through that probe earlier keeps
    // none of its answers.
    gles20HasGLSL = gles20HasDepth24 = gles20HasVertexArrayObject = gles20HasMapBuffer = false;
    gles20AlphaTestWorkaround = gles20ColorMaskWorkaround = gles20DynamicInClientMemory = gles20IsTegra = false;
    gles20FullPrecision = false;
    gles20MaxVertexAttribs = 0;
    noDepthBufferFromTexture = disableBatchingOfFlaggedPasses = false;

    glesHasVertexArrayObject = QueryGLExtension("GL_OES_vertex_array_object") && VertexArrayObjectsWork();
    glesHasDepth24 = QueryGLExtension("GL_OES_depth24");
    glesIsMali = rendererString.find("Mali") != std::string::npos;
    glesIsPowerVR = rendererString.find("PowerVR") != std::string::npos;
}

void BeginRenderTextureFormatProbes(RenderTextureFormatProbe& probe)
{
    // Saves both bindings before replacing them; End needs them to restore the caller's state.
    // Later checks rely on the new framebuffer staying bound.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &probe.previousFramebuffer);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &probe.previousRenderbuffer);
    glGenFramebuffers(1, &probe.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, probe.framebuffer);
    glGenRenderbuffers(1, &probe.depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, probe.depthBuffer);
    // The size must equal that of the colour texture in CheckRenderTextureFormat, because OpenGL
    // ES 2.0 calls a framebuffer with attachments of different sizes incomplete.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 8, 8);
    glGenTextures(1, &probe.texture);
}

bool CheckRenderTextureFormat(RenderTextureFormatProbe& probe, uint32_t internalFormat, uint32_t format, uint32_t type)
{
    glBindTexture(GL_TEXTURE_2D, probe.texture);
    // The default minification filter expects mip levels, and this texture gets level 0 only.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Null data reserves storage without uploading pixels. One texture serves every probe,
    // respecified here with the format under test.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), 8, 8, 0, format, type, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, probe.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, probe.depthBuffer);
    // The answer covers the colour format together with the 16-bit depth buffer, not the colour
    // format alone.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindTexture(GL_TEXTURE_2D, 0);
    return complete;
}

void EndRenderTextureFormatProbes(RenderTextureFormatProbe& probe)
{
    // Detaching has to happen while the probe's framebuffer is still bound; after the restore
    // below, these calls would strip the caller's framebuffer instead.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(probe.previousFramebuffer));
    // Deleted after the previous one is bound again, since deleting a bound framebuffer resets the
    // binding to 0.
    glDeleteFramebuffers(1, &probe.framebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(probe.previousRenderbuffer));
    glDeleteRenderbuffers(1, &probe.depthBuffer);
    glDeleteTextures(1, &probe.texture);
    // Zeroes the names so the deleted objects cannot be used through this probe again.
    probe = RenderTextureFormatProbe();
}
