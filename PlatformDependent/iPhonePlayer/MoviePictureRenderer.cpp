/*
 * Draws a movie's current picture as a textured quad, either from one RGBA texture or from three
 * alpha planes that a fragment program turns into RGB. Open chooses between them by whether the
 * program could be made, and the picture's format then steers the upload and the drawing. Draw
 * calls UploadFrame itself; the first frame creates the textures and later ones refill them. Until
 * a frame has been uploaded, Draw leaves the device untouched.
 */
#include "PlatformDependent/iPhonePlayer/MoviePictureRenderer.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/TextureDevice.h"
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
    // The planes to RGB as host::YCbCrToRGB makes it (limited-range BT.601): the luma filtered, the
    // chroma sampled nearest, as the host's conversion pairs each luma sample with one chroma sample.
    const char* const kPlanesProgram = R"(!!GLES
#ifdef VERTEX
uniform mat4 glstate_matrix_mvp;
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
attribute vec4 _glesMultiTexCoord1;
varying highp vec2 lumaCoord;
varying highp vec2 chromaCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    lumaCoord = _glesMultiTexCoord0.xy;
    chromaCoord = _glesMultiTexCoord1.xy;
}
#endif
#ifdef FRAGMENT
#ifdef GL_FRAGMENT_PRECISION_HIGH
varying highp vec2 lumaCoord;
varying highp vec2 chromaCoord;
#else
varying mediump vec2 lumaCoord;
varying mediump vec2 chromaCoord;
#endif
uniform sampler2D _MovieY;
uniform sampler2D _MovieCb;
uniform sampler2D _MovieCr;
void main()
{
    float y = 1.1643829 * (texture2D(_MovieY, lumaCoord).a - 0.0627451);
    float u = texture2D(_MovieCb, chromaCoord).a - 0.5019608;
    float v = texture2D(_MovieCr, chromaCoord).a - 0.5019608;
    vec3 rgb = vec3(y + 1.5960236 * v, y - 0.3917694 * u - 0.8129730 * v, y + 2.0172272 * u);
    gl_FragColor = vec4(clamp(rgb, 0.0, 1.0), 1.0);
}
#endif
)";
    // Indexed like m_Textures, so entry 1 must name the plane that directly follows the luma in
    // the picture's buffer.
    const char* const kPlaneNames[3] = { "_MovieY", "_MovieCb", "_MovieCr" };

    // A borrowed view into the picture's pixels, used only within one upload.
    struct PictureImage
    {
        const uint8_t* data;
        int width, height;
    };
}

MoviePictureRenderer::~MoviePictureRenderer()
{
    // A renderer that never uploaded a frame has nothing to delete and does not ask for the
    // device.
    if (!m_TexturesMade)
        return;
    if (TextureDevice* textures = GetTextureDevice())
        for (TextureID texture : m_Textures)
            if (texture != 0)
                textures->DeleteTexture(texture);
}

bool MoviePictureRenderer::Open(const std::string& path, std::string& error, MovieConversion conversion)
{
    GfxDevice* device = GetGfxDevicePtr();
    if (conversion == MovieConversion::kOnDeviceWherePossible && device != nullptr &&
        device->GetRenderer() == kGfxRendererOpenGLES20)
    {
        ShaderErrors errors;
        m_PlanesProgram.reset(device->CreateGpuProgram(kPlanesProgram, errors));
        // An unsupported program is dropped so that the choice below falls back to RGBA. The
        // picture's format and the program therefore agree, and Draw can pass the program on
        // without checking it.
        if (m_PlanesProgram != nullptr && !m_PlanesProgram->IsSupported())
            m_PlanesProgram.reset();
    }
    return m_Picture.Open(path, error,
                          m_PlanesProgram != nullptr ? host::MovieFrameFormat::kPlanes : host::MovieFrameFormat::kRGBA);
}

void MoviePictureRenderer::UploadFrame()
{
    TextureDevice* textures = GetTextureDevice();
    if (textures == nullptr || m_Picture.GetPixels().empty() || m_UploadedFrame == m_Picture.GetFrameIndex())
        return;
    m_UploadedFrame = m_Picture.GetFrameIndex();
    const uint8_t* bytes = m_Picture.GetPixels().data();
    const int width = m_Picture.GetWidth(), height = m_Picture.GetHeight();
    PictureImage images[3] = { { bytes, width, height } };
    int count = 1, format = kTexFormatRGBA32;
    if (ConvertsOnDevice())
    {
        const host::MoviePlanes& planes = m_Picture.GetPlanes();
        // The planes lie one after another without gaps. With 640x480 luma and 320x240 chroma, the
        // first chroma plane starts at byte 307200 and the second at 384000.
        const uint8_t* chroma = bytes + size_t(width) * height;
        const size_t chromaBytes = size_t(planes.chromaWidth) * planes.chromaHeight;
        images[1] = { chroma, planes.chromaWidth, planes.chromaHeight };
        images[2] = { chroma + chromaBytes, planes.chromaWidth, planes.chromaHeight };
        count = 3;
        format = kTexFormatAlpha8;
    }
    for (int i = 0; i < count; ++i)
    {
        const PictureImage& image = images[i];
        if (m_TexturesMade)
        {
            // Refills the storage made for the first frame from its corner, which relies on the
            // picture keeping its size and format for the renderer's whole life.
            textures->UploadTextureSubImage2D(m_Textures[i], image.data, 0, 0, image.width, image.height, format);
            continue;
        }
        m_Textures[i] = CreateTextureID();
        textures->UploadTexture2D(m_Textures[i], kTexDim2D, image.data,
                                  int(CalculateImageSize(image.width, image.height, format)), image.width, image.height,
                                  format, 1, true, 0, 0, 0);
        // Done once per texture: later frames change the contents but not the identifiers, so the
        // sheet stays valid.
        if (count == 3)
        {
            ZudiziDer::TexEnvTexture texture;
            texture.textureID = m_Textures[i];
            ZudiziDer::FastPropertyName name;
            name.Init(kPlaneNames[i]);
            m_PlanesSheet.SetTexture(name, &texture);
        }
    }
    // Set only after the loop, so that all planes of the first frame take the creating branch.
    m_TexturesMade = true;
}

void MoviePictureRenderer::Draw(GfxDevice& device, const MovieRect& rect)
{
    UploadFrame();
    if (!m_TexturesMade)
        return;
    const bool planes = ConvertsOnDevice();
    device.SetTextureParams(m_Textures[0], kTexDim2D, kTexFilterBilinear, kTexWrapClamp, 1, false);
    TextureCombinersHandle combiners = nullptr;
    if (planes)
    {
        for (int i = 1; i < 3; ++i)
            device.SetTextureParams(m_Textures[i], kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false);
        device.SetShaders(m_PlanesProgram.get(), nullptr, &m_PlanesSheet);
    }
    else
    {
        // Both combiners replace the incoming colour and alpha with the texture's own, so the
        // current vertex colour does not tint the picture.
        GfxTextureStage stage;
        stage.texture = m_Textures[0];
        stage.combinerColor =
            PackCombiner(kCombReplace, kCombSrcTexture, kCombOperandColor, kCombSrcTexture, kCombOperandColor, 1);
        stage.combinerAlpha =
            PackCombiner(kCombReplace, kCombSrcTexture, kCombOperandAlpha, kCombSrcTexture, kCombOperandAlpha, 1);
        combiners = device.CreateTextureCombiners(1, &stage, nullptr);
        device.SetTextureCombiners(combiners, nullptr);
    }
    // The chroma's coordinates over the picture: its first sample begins lead luma samples before
    // the picture's first, and each covers 1 << shift of them.
    const host::MoviePlanes& layout = m_Picture.GetPlanes();
    const float width = float(m_Picture.GetWidth()), height = float(m_Picture.GetHeight());
    // The width in luma samples that the whole chroma texture covers, which can exceed the
    // picture's. For a 638-wide picture with 320 chroma samples, a shift of 1 and a lead of 1, it
    // is 640, and the coordinate runs from 1/640 to 639/640 instead of 0 to 1.
    const float chromaWidth = float(layout.chromaWidth << layout.shiftX);
    const float chromaHeight = float(layout.chromaHeight << layout.shiftY);
    static const float kCorners[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    device.ImmediateBegin(kPrimitiveQuads);
    for (const auto& corner : kCorners)
    {
        // Coordinates come before the vertex, as in OpenGL's immediate mode, where a vertex takes
        // those current at that moment. The picture's first row lands at rect.y.
        device.ImmediateTexCoord(0, corner[0], corner[1], 0);
        if (planes)
            device.ImmediateTexCoord(1, (float(layout.leadX) + corner[0] * width) / chromaWidth,
                                     (float(layout.leadY) + corner[1] * height) / chromaHeight, 0);
        device.ImmediateVertex(rect.x + corner[0] * rect.width, rect.y + corner[1] * rect.height, 0);
    }
    device.ImmediateEnd();
    // Each branch undoes its own setup; the combiners were made for this one quad and would
    // otherwise pile up with each draw.
    if (planes)
        device.SetShaders(nullptr, nullptr, nullptr);
    else
        device.DeleteTextureCombiners(combiners);
}
