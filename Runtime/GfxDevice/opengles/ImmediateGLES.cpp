// Geometry given vertex by vertex, collected in client memory and drawn with vertex arrays.
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/Utilities/LogAssert.h"
#include <GLES/gl.h>
#include <algorithm>
#include <cstddef>

namespace
{
    // More vertices than this are drawn in batches, so that quads always fit the quad indices.
    const size_t kImmediateFlushAfter = 251;

    // Clamps first, then truncates: 0.5 gives 127.5 and is stored as 127, and 2.0 is stored as
    // 255.
    uint8_t ColorByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f); }
}

void GfxDeviceGLES::ImmediateVertex(float x, float y, float z)
{
    std::vector<ImmediateVertexGLES>& vertices = m_State.immediateVertices;
    const size_t count = vertices.size();
    // A cut may fall only between whole primitives. Four also suits lines, being a multiple of
    // their two vertices.
    const size_t group = m_State.immediateMode == kPrimitiveTriangles ? 3 : 4;
    // The check runs before the new vertex is added. With 252 vertices waiting, which is 84
    // triangles or 63 quads, the next vertex triggers the cut; at 253 it would have to wait for
    // the next multiple of the group.
    if (count > kImmediateFlushAfter && count % group == 0)
        CutImmediateBatch();
    // Colour, normal and texture coordinates persist in this template between calls, so a vertex
    // takes whatever was set last before it.
    ImmediateVertexGLES& current = m_State.immediateCurrent;
    current.vertex[0] = x;
    current.vertex[1] = y;
    current.vertex[2] = z;
    vertices.push_back(current);
}

void GfxDeviceGLES::ImmediateColor(float r, float g, float b, float a)
{
    uint8_t* color = m_State.immediateCurrent.color;
    color[0] = ColorByte(r);
    color[1] = ColorByte(g);
    color[2] = ColorByte(b);
    color[3] = ColorByte(a);
}

// The third coordinate is dropped, because ImmediateEnd gives GL two components per unit.
void GfxDeviceGLES::ImmediateTexCoordAll(float x, float y, float)
{
    for (float* uv : m_State.immediateCurrent.texCoords)
    {
        uv[0] = x;
        uv[1] = y;
    }
}

void GfxDeviceGLES::ImmediateTexCoord(int32_t unit, float x, float y, float)
{
    // Scripts pass the unit of GL.MultiTexCoord as it comes.
    if (unit < 0 || unit >= kGLESMaxTexUnits)
    {
        ErrorStringAt("Invalid unit for texcoord", "Runtime/GfxDevice/opengles/ImmediateGLES.cpp", __LINE__);
        return;
    }
    m_State.immediateCurrent.texCoords[unit][0] = x;
    m_State.immediateCurrent.texCoords[unit][1] = y;
}

void GfxDeviceGLES::ImmediateEnd()
{
    std::vector<ImmediateVertexGLES>& vertices = m_State.immediateVertices;
    if (vertices.empty())
        return;
    const uint64_t start = GetStatsTicks();
    const GLsizei stride = sizeof(ImmediateVertexGLES);
    const ImmediateVertexGLES* first = vertices.data();
    // With a buffer bound, GL would read the pointers below as offsets into it instead of client
    // memory.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    // The arrays are interleaved in the vector's own storage, which GL reads at the draw call, so
    // nothing may be added to or cleared from the vector before then.
    glVertexPointer(3, GL_FLOAT, stride, first->vertex);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, stride, first->normal);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, first->color);
    const int units = std::min<int>(gGraphicsCaps.maxTexUnits, kGLESMaxTexUnits);
    for (int unit = 0; unit < units; ++unit)
    {
        glClientActiveTexture(GL_TEXTURE0 + GLenum(unit));
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, first->texCoords[unit]);
    }
    BeforeDrawCall(true);

    const GLsizei count = GLsizei(vertices.size());
    // Stays at -1 for a mode the switch does not know: nothing is drawn or counted, but the
    // vertices are still discarded.
    int32_t triangles = -1;
    switch (m_State.immediateMode)
    {
    case kPrimitiveTriangles:
        glDrawArrays(GL_TRIANGLES, 0, count);
        triangles = count / 3;
        break;
    case kPrimitiveTriangleStripDeprecated:
        glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
        // A strip of one vertex would otherwise give -1 and be taken for an unknown mode.
        triangles = std::max(count - 2, 0);
        break;
    case kPrimitiveQuads:
        // Whole quads only: the vertices of an unfinished one start no triangle.
        glDrawElements(GL_TRIANGLES, count / 4 * 6, GL_UNSIGNED_SHORT, m_QuadIndices.data());
        // Ten vertices make two whole quads: 12 indices and 4 triangles, with the last two
        // vertices left undrawn.
        triangles = count / 4 * 2;
        break;
    case kPrimitiveLines:
        glDrawArrays(GL_LINES, 0, count);
        triangles = count / 2;
        break;
    default: break;
    }
    if (triangles >= 0)
        m_Stats.AddDrawCall(triangles, count, GetStatsTicks() - start);
    // The client arrays still point into the vector, so they are switched off before it is
    // emptied.
    UnbindAllArraysGLES();
    // Clearing keeps the capacity, so later batches of similar size need no new allocation.
    vertices.clear();
}
