#include "tools/harbour-reference/HarbourFixedFunction.h"
#include <GLES/gl.h>

namespace harbour
{
    namespace
    {
        struct Uploaded
        {
            std::vector<float> vertices; // position, normal, uv
            std::vector<uint16_t> indices;
            GLuint texture = 0;
        };

        GLuint UploadTexture(const Texture& t)
        {
            GLuint name = 0;
            glGenTextures(1, &name);
            glBindTexture(GL_TEXTURE_2D, name);
            glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, t.mipmaps ? GL_TRUE : GL_FALSE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            return name;
        }

        // GL's light i as the vertex-lit path sets it: colour times intensity as diffuse and specular,
        // no ambient of its own; a directional light shines from its position vector.
        void SetLight(GLenum light, const Light& l)
        {
            const GLfloat color[4] = { l.color[0] * l.intensity, l.color[1] * l.intensity, l.color[2] * l.intensity,
                                       l.color[3] * l.intensity };
            const GLfloat none[4] = { 0, 0, 0, 0 };
            const GLfloat directional[4] = { l.toLight[0], l.toLight[1], l.toLight[2], 0 };
            const GLfloat point[4] = { l.position[0], l.position[1], l.position[2], 1 };
            glEnable(light);
            glLightfv(light, GL_POSITION, l.type == 1 ? directional : point);
            glLightfv(light, GL_DIFFUSE, color);
            glLightfv(light, GL_SPECULAR, color);
            glLightfv(light, GL_AMBIENT, none);
            glLightf(light, GL_CONSTANT_ATTENUATION, 1);
            glLightf(light, GL_QUADRATIC_ATTENUATION, l.type == 1 ? 0 : 25 / (l.range * l.range));
            glLightf(light, GL_SPOT_CUTOFF, 180);
        }
    }

    std::vector<uint8_t> DrawVertexLit(const Scene& s, int width, int height)
    {
        std::vector<GLuint> textures;
        for (const Texture& t : s.textures)
            textures.push_back(UploadTexture(t));
        const uint8_t white[4] = { 255, 255, 255, 255 };
        GLuint whiteTexture = 0;
        glGenTextures(1, &whiteTexture);
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

        std::vector<Uploaded> uploaded;
        for (const DrawnObject& object : s.objects)
        {
            Uploaded u;
            const MeshArrays& mesh = object.mesh;
            for (size_t v = 0; v < mesh.positions.size(); ++v)
            {
                const Vector3f& p = mesh.positions[v];
                const Vector3f& n = mesh.normals[v];
                u.vertices.insert(u.vertices.end(),
                                  { p.x, p.y, p.z, n.x, n.y, n.z, mesh.uv[v * 2], mesh.uv[v * 2 + 1] });
            }
            u.indices.assign(mesh.triangles.begin(), mesh.triangles.end());
            u.texture = object.texture >= 0 ? textures[size_t(object.texture)] : whiteTexture;
            uploaded.push_back(std::move(u));
        }

        glViewport(0, 0, width, height);
        glClearColor(s.background[0], s.background[1], s.background[2], s.background[3]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW); // the scene is left-handed: its outside faces wind clockwise in GL's eye space
        glEnable(GL_NORMALIZE);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(Perspective(s.fieldOfView, float(width) / float(height), s.nearClip, s.farClip).data());

        const GLfloat ambient[4] = { s.ambient[0] * 0.5F, s.ambient[1] * 0.5F, s.ambient[2] * 0.5F,
                                     s.ambient[3] * 0.5F };
        glEnable(GL_LIGHTING);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        const bool fog = s.fog && s.fogMode >= 1 && s.fogMode <= 3;
        if (fog)
        {
            const GLfloat modes[4] = { 0, GL_LINEAR, GL_EXP, GL_EXP2 };
            glEnable(GL_FOG);
            glHint(GL_FOG_HINT, GL_NICEST);
            glFogf(GL_FOG_MODE, modes[s.fogMode]);
            glFogf(GL_FOG_START, s.fogStart);
            glFogf(GL_FOG_END, s.fogEnd);
            glFogf(GL_FOG_DENSITY, s.fogDensity);
            glFogfv(GL_FOG_COLOR, s.fogColor.data());
        }

        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        for (size_t i = 0; i < s.objects.size(); ++i)
        {
            const DrawnObject& object = s.objects[i];
            const Uploaded& u = uploaded[i];
            // Lights are placed in world space: their positions go through the view matrix alone.
            glMatrixMode(GL_MODELVIEW);
            glLoadMatrixf(s.view.data());
            int used = 0;
            for (const Light& light : s.lights)
                if (used < 8 && LightReaches(light, object))
                    SetLight(GLenum(GL_LIGHT0 + used++), light);
            for (int unused = used; unused < 8; ++unused)
                glDisable(GLenum(GL_LIGHT0 + unused));
            glLoadMatrixf(Multiply(s.view, object.world).data());

            const GLfloat materialAmbient[4] = { object.tint[0], object.tint[1], object.tint[2], 1 };
            const GLfloat black[4] = { 0, 0, 0, 1 };
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, materialAmbient);
            glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, object.tint.data());
            glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
            glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);

            Matrix st {};
            st[0] = object.textureST[0];
            st[5] = object.textureST[1];
            st[10] = st[15] = 1;
            st[12] = object.textureST[2];
            st[13] = object.textureST[3];
            glMatrixMode(GL_TEXTURE);
            glLoadMatrixf(st.data());
            glMatrixMode(GL_MODELVIEW);

            glBindTexture(GL_TEXTURE_2D, u.texture);
            glVertexPointer(3, GL_FLOAT, 32, u.vertices.data());
            glNormalPointer(GL_FLOAT, 32, u.vertices.data() + 3);
            glTexCoordPointer(2, GL_FLOAT, 32, u.vertices.data() + 6);
            glDrawElements(GL_TRIANGLES, GLsizei(u.indices.size()), GL_UNSIGNED_SHORT, u.indices.data());
        }

        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        if (glGetError() != GL_NO_ERROR)
            pixels.clear();
        return pixels;
    }
}
