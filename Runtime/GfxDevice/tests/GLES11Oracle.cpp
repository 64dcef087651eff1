/*
 * Draws a scene with direct GLES 1.1 fixed-function calls on a surface of its own and returns the
 * pixels as RGBA bytes, bottom row first. The result is empty if the surface can't be made. The
 * surface is released on return.
 */
#include "Runtime/GfxDevice/tests/GLES11Oracle.h"
#include "Platform/Host/GLSurface.h"
#include "Runtime/TestSupport/GLES20Device/GLDriverLoaded.h"
#include <GLES/gl.h>
#include <memory>

std::vector<uint8_t> DrawWithGLES11(const OracleScene& scene, std::string& error)
{
    host::SurfaceRequest request;
    request.width = scene.width;
    request.height = scene.height;
    request.apis = { 1 };
    std::unique_ptr<host::GLSurface> surface = host::CreateGLSurface(request, error);
    if (!surface)
        return {};
    KeepGLDriverLoaded();

    glViewport(0, 0, scene.width, scene.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(scene.projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const float none[4] = { 0, 0, 0, 1 };
    // GL transforms the position by the modelview matrix current at this call, so the identity has
    // to be loaded before it for the light to stay in eye space.
    glLightfv(GL_LIGHT0, GL_POSITION, scene.light);
    glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, scene.quadraticAttenuation);
    // With the light's own ambient black, ambient light comes from the light model alone.
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, scene.lightColor);
    glLightfv(GL_LIGHT0, GL_SPECULAR, scene.lightColor);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, scene.sceneAmbient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, scene.matAmbient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, scene.matDiffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, scene.matSpecular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, scene.matEmission);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, scene.shininess);

    glEnable(GL_FOG);
    // Indexed by the scene's fog mode, which must be 1 to 3; entry 0 only fills the place and is
    // no GL mode.
    const GLfloat fogModes[4] = { 0, GL_LINEAR, GL_EXP, GL_EXP2 };
    glFogf(GL_FOG_MODE, fogModes[scene.fogMode]);
    glFogf(GL_FOG_START, scene.fogStart);
    glFogf(GL_FOG_END, scene.fogEnd);
    glFogf(GL_FOG_DENSITY, scene.fogDensity);
    glFogfv(GL_FOG_COLOR, scene.fogColor);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, scene.texels);
    // The default minifying filter needs mipmaps; with level 0 alone the texture would be
    // incomplete and the quad drawn untextured.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);

    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // GL reads these arrays from the scene's memory during the draw call; stride 0 means tightly
    // packed.
    glVertexPointer(3, GL_FLOAT, 0, scene.positions);
    glNormalPointer(GL_FLOAT, 0, scene.normals);
    glTexCoordPointer(2, GL_FLOAT, 0, scene.uvs);
    // The same two triangles as the device's quads.
    const GLushort indices[6] = { 1, 2, 0, 2, 3, 0 };
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);

    std::vector<uint8_t> pixels(static_cast<size_t>(scene.width) * scene.height * 4);
    // Rows are written without padding, matching a buffer of exactly width * height * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, scene.width, scene.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glDeleteTextures(1, &texture);
    return pixels;
}
