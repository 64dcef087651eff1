// Geometry given vertex by vertex, drawn from client memory.
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/VBOGLES20.h"
#include "Runtime/Utilities/LogAssert.h"
#include <GLES2/gl2.h>
#include <algorithm>
#include <cstddef>
#include <vector>

namespace
{
    // A draw holds at most this many vertices: the quad index buffer covers 1,024 quads.
    const size_t kImmediateFlushVertices = 2044;
    // Six indices per quad, four vertices each: 1,024 quads end at vertex 4,095, which still fits
    // a 16-bit index.
    const int kQuadIndexCount = 1024 * 6;

    // Clamping comes first so that a colour outside 0 to 1 cannot wrap in the byte. The fraction
    // is then cut off, not rounded: 0.5 gives 127.
    uint8_t ColorByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f); }

    GLuint MakeQuadIndexBuffer()
    {
        std::vector<uint16_t> indices(kQuadIndexCount);
        for (int quad = 0; quad < kQuadIndexCount / 6; ++quad)
        {
            // Both triangles keep the winding of the quad. Quad 1 starts at vertex 4 and yields 5,
            // 6, 4 and 6, 7, 4.
            const uint16_t v = static_cast<uint16_t>(quad * 4);
            const uint16_t triangles[6] = { static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2), v,
                                            static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 3), v };
            std::copy_n(triangles, 6, &indices[quad * 6]);
        }
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                     indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        return buffer;
    }

    // Number of texture coordinate sets sent with a vertex, capped by the texture units, by eight,
    // and by the attribute locations left from 3 upwards. With 8 locations, 3 to 7 remain, so five
    // sets go out.
    int TexCoordAttributes()
    {
        int count = 0;
        while (count < gGraphicsCaps.maxTexUnits && count < 8 &&
               kGLESAttribTexCoord0 + count < gGraphicsCaps.gles20MaxVertexAttribs)
            ++count;
        return count;
    }
}

void GfxDeviceGLES20::ImmediateVertex(float x, float y, float z)
{
    const size_t count = m_State.immediateVertices.size();
    const size_t group = m_State.immediateMode == kPrimitiveTriangles ? 3 : 4;
    // Tested before the new vertex is added and only between whole primitives, so a cut splits
    // none: triangles reach it at 2,046 vertices, quads at 2,044. The group of four also keeps
    // line pairs together.
    if (count >= kImmediateFlushVertices && count % group == 0)
        CutImmediateBatch();
    // Only the position changes here; the rest of the record is copied as last set, so a colour or
    // texture coordinate holds for later vertices until it is set again.
    ImmediateVertexGLES20& current = m_State.immediateCurrent;
    current.vertex[0] = x;
    current.vertex[1] = y;
    current.vertex[2] = z;
    m_State.immediateVertices.push_back(current);
}

void GfxDeviceGLES20::ImmediateColor(float r, float g, float b, float a)
{
    // Red goes into the lowest byte, so a little-endian CPU stores r, g, b, a in the order the
    // colour attribute reads them. (1, 0.5, 0, 1) becomes 0xFF007FFF.
    m_State.immediateCurrent.color = static_cast<uint32_t>(ColorByte(r)) | static_cast<uint32_t>(ColorByte(g)) << 8 |
                                     static_cast<uint32_t>(ColorByte(b)) << 16 |
                                     static_cast<uint32_t>(ColorByte(a)) << 24;
}

void GfxDeviceGLES20::ImmediateTexCoordAll(float x, float y, float z)
{
    // Units past the cap keep their earlier coordinates.
    for (int unit = 0; unit < std::min(gGraphicsCaps.maxTexCoords, 8); ++unit)
    {
        float* uv = m_State.immediateCurrent.texCoords[unit];
        uv[0] = x;
        uv[1] = y;
        uv[2] = z;
    }
}

void GfxDeviceGLES20::ImmediateTexCoord(int32_t unit, float x, float y, float z)
{
    if (unit < 0 || unit >= 8)
    {
        ErrorStringAt("Invalid unit for texcoord", __FILE__, __LINE__);
        return;
    }
    float* uv = m_State.immediateCurrent.texCoords[unit];
    uv[0] = x;
    uv[1] = y;
    uv[2] = z;
}

void GfxDeviceGLES20::ImmediateEnd()
{
    std::vector<ImmediateVertexGLES20>& vertices = m_State.immediateVertices;
    if (vertices.empty())
        return;
    const bool quads = m_State.immediateMode == kPrimitiveQuads;
    if (quads && m_State.quadIndexBuffer == 0)
        m_State.quadIndexBuffer = MakeQuadIndexBuffer();
    // The vertex buffers' draws keep which arrays are on (and a bound vertex array object): start
    // from none, and leave none, so their record stays true.
    UnbindAllArrays();
    // With no array buffer bound, GL takes the pointers below as client memory addresses;
    // otherwise they would be offsets into the buffer. The vertex vector must therefore not grow
    // or be cleared before the draw is issued.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quads ? m_State.quadIndexBuffer : 0);

    const GLsizei stride = sizeof(ImmediateVertexGLES20);
    const ImmediateVertexGLES20* base = vertices.data();
    const int texCoords = TexCoordAttributes();
    glVertexAttribPointer(kGLESAttribVertex, 3, GL_FLOAT, GL_FALSE, stride, base->vertex);
    glVertexAttribPointer(kGLESAttribNormal, 3, GL_FLOAT, GL_FALSE, stride, base->normal);
    // GL_TRUE scales the bytes back to 0 to 1 for the shader.
    glVertexAttribPointer(kGLESAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, &base->color);
    for (int n = 0; n < texCoords; ++n)
        glVertexAttribPointer(kGLESAttribTexCoord0 + n, 3, GL_FLOAT, GL_FALSE, stride, base->texCoords[n]);
    for (int location = 0; location < kGLESAttribTexCoord0 + texCoords; ++location)
        glEnableVertexAttribArray(location);

    const bool vertexColorPresent = m_State.vertexColorPresent;
    // These vertices carry a colour of their own, so the flag is raised just for the draw setup
    // and then put back for other geometry.
    m_State.vertexColorPresent = true;
    BeforeDrawCall(true);
    m_State.vertexColorPresent = vertexColorPresent;

    const GLsizei count = static_cast<GLsizei>(vertices.size());
    GfxDeviceStats::Counters& stats = m_Stats.counters;
    int32_t primitives = 0;
    switch (m_State.immediateMode)
    {
    case kPrimitiveTriangles:
        glDrawArrays(GL_TRIANGLES, 0, count);
        primitives = count / 3;
        break;
    case kPrimitiveTriangleStripDeprecated:
        glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
        primitives = std::max(count - 2, 0);
        break;
    case kPrimitiveQuads:
        // Whole quads only: the vertices of an unfinished one start no triangle.
        glDrawElements(GL_TRIANGLES, count / 4 * 6, GL_UNSIGNED_SHORT, nullptr);
        // Dividing before multiplying drops a partial quad: 10 vertices give 2 quads, 12 indices
        // and 4 triangles.
        primitives = count / 4 * 2;
        break;
    // Modes without a case of their own are drawn as separate lines, two vertices each.
    default:
        glDrawArrays(GL_LINES, 0, count);
        primitives = count / 2;
        break;
    }
    stats.drawCalls += 1;
    stats.primitives += primitives;
    stats.vertices += count;

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    for (int location = 0; location < kGLESAttribTexCoord0 + texCoords; ++location)
        glDisableVertexAttribArray(location);
    UnbindAllArrays();
    // Clearing keeps the vector's capacity, so the next batch can fill it without allocating
    // again.
    vertices.clear();
}
