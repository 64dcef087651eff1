// harbour-reference: draws the demo's harbour as the player shows it on its first frame, with plain
// OpenGL ES 2.0 and shaders of its own written from the lighting formulas (albedo x (ambient / 2 +
// sun x n.l) in the base pass, albedo x lamp x n.l x its falloff added for each object the lamp's
// range reaches (1 / (1 + 25 x) for x = (distance / range)^2, faded out from x = 0.64 to nothing at
// the range), linear, exp or exp2 fog on clip-space depth fading the base to the fog colour and the additions to
// black), and writes the frame as a PNG. With --gles 1 it draws the vertex-lit frame the OpenGL ES
// 1.1 device shows instead, through GL's fixed-function lights and fog (HarbourFixedFunction.h); so
// it draws the fixed-function reference level (Classes/tests/data/fixed-function-level) too. It
// shares no drawing code with the engine: only the packer's mesh and texture generators, so both see
// the same data.
//   harbour-reference [--gles 1] <mainData.json> <out.png> [width height]
#include "Platform/Host/GLSurface.h"
#include "tools/harbour-reference/HarbourFixedFunction.h"
#include "tools/harbour-reference/HarbourScene.h"
#include <GLES2/gl2.h>
#include <cmath>
#include <cstdio>
#include <png.h>
#include <string>

namespace
{
    using namespace harbour;

    // Fog is worked out per vertex from clip-space z before the divide by w, then interpolated;
    // v_fog is the share of the lit colour that remains. With linear fog from 10 to 50, a vertex
    // at z = 20 gets (50 - 20) / (50 - 10) = 0.75. The normal leaves here unnormalized, since
    // interpolation would shorten it anyway; the fragment shader normalizes it.
    const char kVertexShader[] = R"(
attribute vec3 a_position;
attribute vec3 a_normal;
attribute vec2 a_uv;
uniform mat4 u_world;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
uniform vec4 u_textureST;
uniform vec4 u_fog; // mode (0 none, 1 linear, 2 exp, 3 exp2), density, start, end
varying vec3 v_normal;
varying vec3 v_position;
varying vec2 v_uv;
varying float v_fog;
void main() {
    vec4 world = u_world * vec4(a_position, 1.0);
    gl_Position = u_viewProjection * world;
    v_position = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_uv = a_uv * u_textureST.xy + u_textureST.zw;
    float z = gl_Position.z;
    if (u_fog.x == 1.0)
        v_fog = clamp((u_fog.w - z) / (u_fog.w - u_fog.z), 0.0, 1.0);
    else if (u_fog.x == 2.0)
        v_fog = clamp(exp(-u_fog.y * z), 0.0, 1.0);
    else if (u_fog.x == 3.0)
        v_fog = clamp(exp(-(u_fog.y * z) * (u_fog.y * z)), 0.0, 1.0);
    else
        v_fog = 1.0;
}
)";

    // One shader serves both passes; the uniforms decide what it adds. A directional light has
    // u_inverseRangeSq 0, so x is 0 and falloff stays 1. For a positional light, x = 0.64 (0.8 of
    // the range) gives 1 / 17, about 0.059; at x = 0.82 the fade halves 1 / 21.5 to about 0.023,
    // and from x = 1 it is 0.
    const char kFragmentShader[] = R"(
precision highp float;
uniform sampler2D u_texture;
uniform vec4 u_tint;
uniform vec3 u_ambient;
uniform vec3 u_lightColor;
uniform vec4 u_light; // direction towards the light (w 0) or its position (w 1)
uniform float u_inverseRangeSq; // 0 for a directional light
uniform vec3 u_fogColor;
varying vec3 v_normal;
varying vec3 v_position;
varying vec2 v_uv;
varying float v_fog;
void main() {
    vec4 albedo = texture2D(u_texture, v_uv) * u_tint;
    vec3 toLight = u_light.w == 0.0 ? u_light.xyz : u_light.xyz - v_position;
    float lambert = max(0.0, dot(normalize(v_normal), normalize(toLight)));
    float x = dot(toLight, toLight) * u_inverseRangeSq;
    float falloff = 1.0 / (1.0 + 25.0 * x);
    if (x > 0.64)
        falloff *= max(0.0, 1.0 - (x - 0.64) / 0.36);
    vec3 lit = albedo.rgb * (u_ambient + u_lightColor * lambert * falloff);
    gl_FragColor = vec4(mix(u_fogColor, lit, v_fog), albedo.a);
}
)";

    // Needs a current GL context. A compile error goes to stderr, cut to what fits in the
    // 1024-byte log.
    GLuint Compile(GLenum kind, const char* source)
    {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok)
        {
            char log[1024];
            glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
            std::fprintf(stderr, "harbour-reference: shader: %s\n", log);
        }
        return shader;
    }

    // The inverse transpose of the world matrix's upper 3 x 3, column-major.
    std::array<float, 9> NormalMatrix(const Matrix& m)
    {
        // The matrix is stored by columns, so a, b, c is its first row and the translation in
        // m[12] to m[14] is left out. A scale of 2 along x alone gives det 2 and a first element
        // of 1 / 2: normals shrink along the stretched axis, which keeps them perpendicular to the
        // surface. The determinant must not be zero.
        const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
        const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
        // Rows of the inverse are the cofactor columns over the determinant; the transpose flips that.
        return { (e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det,
                 (f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det,
                 (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det };
    }

    // Takes width x height RGBA pixels with the bottom row first, as glReadPixels delivers them,
    // and writes an RGB file. Returns false when the file can't be opened, libpng reports an error
    // or closing fails.
    bool WritePNG(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return false;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports errors by jumping back to this point, so a failure in any of the png
        // calls below ends here, where the structures and the file are released.
        if (setjmp(png_jmpbuf(png)))
        {
            png_destroy_write_struct(&png, &info);
            std::fclose(file);
            return false;
        }
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<uint8_t> row(size_t(width) * 3);
        // PNG stores the top row first, so the rows are walked from the last to the first: at
        // height 640 the first row written is y = 639. Alpha is dropped on the way.
        for (int y = height - 1; y >= 0; --y)
        {
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    row[size_t(x) * 3 + c] = rgba[(size_t(y) * width + x) * 4 + c];
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        // Closing flushes what stdio still buffers, so a full disk may show up only here.
        return std::fclose(file) == 0;
    }

    // GL handles for one scene object. The texture may be shared: objects with the same texture
    // index hold the same name.
    struct Uploaded
    {
        GLuint buffers[2] = {};
        GLsizei indexCount = 0;
        GLuint texture = 0;
    };

    // The constructor uploads the whole scene and Draw then renders it, so both need the same ES
    // 2.0 context current. The scene is held by reference and must outlive the renderer, with its
    // object list unchanged, because m_Uploaded is matched to it by index.
    class Renderer
    {
    public:
        explicit Renderer(const Scene& scene) : m_Scene(scene)
        {
            m_Program = glCreateProgram();
            glAttachShader(m_Program, Compile(GL_VERTEX_SHADER, kVertexShader));
            glAttachShader(m_Program, Compile(GL_FRAGMENT_SHADER, kFragmentShader));
            // Attribute locations take effect at link time, so they are bound before
            // glLinkProgram. DrawObject relies on the numbers 0, 1 and 2.
            glBindAttribLocation(m_Program, 0, "a_position");
            glBindAttribLocation(m_Program, 1, "a_normal");
            glBindAttribLocation(m_Program, 2, "a_uv");
            glLinkProgram(m_Program);
            glUseProgram(m_Program);
            // glUniform calls act on the program in use, hence glUseProgram first. The sampler
            // reads unit 0, the default active unit, which is where DrawObject's glBindTexture
            // lands.
            glUniform1i(glGetUniformLocation(m_Program, "u_texture"), 0);

            std::vector<GLuint> textures(scene.textures.size());
            glGenTextures(GLsizei(textures.size()), textures.data());
            for (size_t i = 0; i < textures.size(); ++i)
            {
                const Texture& t = scene.textures[i];
                glBindTexture(GL_TEXTURE_2D, textures[i]);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
                if (t.mipmaps)
                    glGenerateMipmap(GL_TEXTURE_2D);
                // GL's default minifying filter expects mipmaps, and a larger texture without them
                // would be incomplete and sample as black. GL_LINEAR stops that; with mipmaps, the
                // nearest level is picked and filtered bilinearly.
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            }
            // Stands in for objects without a texture: sampling gives 1 in each channel, so the
            // albedo is the tint alone.
            const uint8_t white[4] = { 255, 255, 255, 255 };
            glGenTextures(1, &m_White);
            glBindTexture(GL_TEXTURE_2D, m_White);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

            for (const DrawnObject& object : scene.objects)
            {
                Uploaded u;
                const MeshArrays& mesh = object.mesh;
                std::vector<float> vertices;
                for (size_t v = 0; v < mesh.positions.size(); ++v)
                {
                    // Interleaves position, normal and uv as 8 floats, 32 bytes a vertex, the
                    // layout DrawObject's pointers describe. Each position needs a normal and two
                    // uv values at the same index.
                    const Vector3f& p = mesh.positions[v];
                    const Vector3f& n = mesh.normals[v];
                    vertices.insert(vertices.end(),
                                    { p.x, p.y, p.z, n.x, n.y, n.z, mesh.uv[v * 2], mesh.uv[v * 2 + 1] });
                }
                // Indices are narrowed to 16 bits to match GL_UNSIGNED_SHORT in DrawObject, so
                // they must not exceed 65535.
                std::vector<uint16_t> indices(mesh.triangles.begin(), mesh.triangles.end());
                glGenBuffers(2, u.buffers);
                glBindBuffer(GL_ARRAY_BUFFER, u.buffers[0]);
                glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * 4), vertices.data(), GL_STATIC_DRAW);
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, u.buffers[1]);
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
                u.indexCount = GLsizei(indices.size());
                // A negative texture index means the object has none.
                u.texture = object.texture >= 0 ? textures[size_t(object.texture)] : m_White;
                m_Uploaded.push_back(u);
            }
        }

        // Draws a base pass with fog, ambient and the sun, which also fills the depth buffer, then
        // one additive pass per remaining light. The result stays in the framebuffer for the
        // caller to read.
        void Draw(int width, int height)
        {
            const Scene& s = m_Scene;
            glViewport(0, 0, width, height);
            glClearColor(s.background[0], s.background[1], s.background[2], s.background[3]);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glEnable(GL_DEPTH_TEST);
            // The additive passes draw the same triangles at the same depth as the base pass.
            // GL_LESS would reject them all; GL_LEQUAL lets the visible surface through.
            glDepthFunc(GL_LEQUAL);
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(GL_CW); // the scene is left-handed: its outside faces wind clockwise in GL's eye space
            glUseProgram(m_Program);
            const Matrix viewProjection =
                Multiply(Perspective(s.fieldOfView, float(width) / float(height), s.nearClip, s.farClip), s.view);
            glUniformMatrix4fv(Location("u_viewProjection"), 1, GL_FALSE, viewProjection.data());
            // With fog off, or a mode outside 1 to 3, the shader gets 0 and takes its last branch,
            // where v_fog is 1. Small whole numbers are exact as floats, so the shader can compare
            // with ==.
            const float fogMode = s.fog && s.fogMode >= 1 && s.fogMode <= 3 ? float(s.fogMode) : 0.0F;
            glUniform4f(Location("u_fog"), fogMode, s.fogDensity, s.fogStart, s.fogEnd);

            // The sun is the most intense directional light, the first one on a tie: intensities
            // 0.5, 1 and 1 pick the second. It stays null without a directional light, and the
            // base pass then shows ambient only.
            const Light* sun = nullptr;
            for (const Light& light : s.lights)
                if (light.type == 1 && (sun == nullptr || light.intensity > sun->intensity))
                    sun = &light;

            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            glUniform3f(Location("u_ambient"), s.ambient[0] * 0.5F, s.ambient[1] * 0.5F, s.ambient[2] * 0.5F);
            glUniform3f(Location("u_fogColor"), s.fogColor[0], s.fogColor[1], s.fogColor[2]);
            SetLight(sun);
            for (size_t i = 0; i < s.objects.size(); ++i)
                DrawObject(i);

            // Every other light adds its own pass to the objects it reaches.
            glEnable(GL_BLEND);
            // Adds the shader's output to what is there, clamped at 1. Depth writes go off because
            // the base pass has already settled which surface is in front.
            glBlendFunc(GL_ONE, GL_ONE);
            glDepthMask(GL_FALSE);
            // Ambient and fog colour are already in the base pass and would otherwise be added
            // again for each light. With a black fog colour the mix becomes lit x v_fog, so at
            // v_fog = 0.25 a quarter of the lamp's light remains.
            glUniform3f(Location("u_ambient"), 0, 0, 0);
            glUniform3f(Location("u_fogColor"), 0, 0, 0);
            for (const Light& light : s.lights)
            {
                // Compares addresses, not values, so a second directional light equal to the sun
                // still gets its own pass. Both loops therefore have to take the lights by
                // reference.
                if (&light == sun)
                    continue;
                SetLight(&light);
                for (size_t i = 0; i < s.objects.size(); ++i)
                    if (LightReaches(light, s.objects[i]))
                        DrawObject(i);
            }
            // glClear respects the depth mask, so leaving it off would keep a later Draw from
            // clearing the depth buffer.
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }

    private:
        // Returns -1 for a name the linked program doesn't use; glUniform calls silently ignore
        // that location.
        GLint Location(const char* name) const { return glGetUniformLocation(m_Program, name); }

        // Sets the three light uniforms for the objects drawn next. Null means no light: the
        // colour is black, and the direction is still non-zero so that the shader's normalize
        // stays defined.
        void SetLight(const Light* light)
        {
            if (light == nullptr)
            {
                glUniform3f(Location("u_lightColor"), 0, 0, 0);
                glUniform4f(Location("u_light"), 0, 1, 0, 0);
                glUniform1f(Location("u_inverseRangeSq"), 0);
                return;
            }
            glUniform3f(Location("u_lightColor"), light->color[0] * light->intensity,
                        light->color[1] * light->intensity, light->color[2] * light->intensity);
            // Any type other than 1 is sent as a position and shines in all directions, without a
            // cone.
            const bool directional = light->type == 1;
            if (directional)
                glUniform4f(Location("u_light"), light->toLight[0], light->toLight[1], light->toLight[2], 0);
            else
                glUniform4f(Location("u_light"), light->position[0], light->position[1], light->position[2], 1);
            // For a range of 10 this is 0.01, so a point 8 away gets x = 64 x 0.01 = 0.64, where
            // the shader's fade starts.
            glUniform1f(Location("u_inverseRangeSq"), directional ? 0 : 1 / (light->range * light->range));
        }

        // Sets only what differs per object; program, camera, fog, light and blending must already
        // be in place from Draw and SetLight.
        void DrawObject(size_t i)
        {
            const DrawnObject& object = m_Scene.objects[i];
            const Uploaded& u = m_Uploaded[i];
            // ES 2.0 accepts only GL_FALSE for the transpose flag, so matrices have to arrive
            // column-major.
            glUniformMatrix4fv(Location("u_world"), 1, GL_FALSE, object.world.data());
            glUniformMatrix3fv(Location("u_normalMatrix"), 1, GL_FALSE, NormalMatrix(object.world).data());
            glUniform4fv(Location("u_textureST"), 1, object.textureST.data());
            glUniform4fv(Location("u_tint"), 1, object.tint.data());
            glBindTexture(GL_TEXTURE_2D, u.texture);
            glBindBuffer(GL_ARRAY_BUFFER, u.buffers[0]);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, u.buffers[1]);
            for (GLuint a = 0; a < 3; ++a)
                glEnableVertexAttribArray(a);
            // Each pointer call records the array buffer bound at that moment, so the binding
            // above must come first. Normals start after 3 floats (byte 12), uvs after 6 (byte
            // 24).
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(12));
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(24));
            glDrawElements(GL_TRIANGLES, u.indexCount, GL_UNSIGNED_SHORT, nullptr);
        }

        const Scene& m_Scene;
        GLuint m_Program = 0;
        GLuint m_White = 0;
        std::vector<Uploaded> m_Uploaded;
    };
}

int main(int argc, char** argv)
{
    // The option counts only as the first two arguments. Dropping them by shifting argv puts the
    // scene path at argv[1] and the output at argv[2] in both modes.
    const bool vertexLit = argc > 2 && std::string(argv[1]) == "--gles" && std::string(argv[2]) == "1";
    if (vertexLit)
    {
        argc -= 2;
        argv += 2;
    }
    if (argc != 3 && argc != 5)
    {
        std::fprintf(stderr, "usage: harbour-reference [--gles 1] <mainData.json> <out.png> [width height]\n");
        return 2;
    }
    // atoi gives 0 for text that isn't a number, which the range check below turns away. Bad usage
    // exits with 2, later failures with 1.
    const int width = argc == 5 ? std::atoi(argv[3]) : 960, height = argc == 5 ? std::atoi(argv[4]) : 640;
    if (width < 1 || height < 1 || width > 4096 || height > 4096)
    {
        std::fprintf(stderr, "harbour-reference: the size must be 1 to 4096 pixels each way\n");
        return 2;
    }
    Scene scene;
    std::string error;
    if (!ReadScene(argv[1], scene, error))
    {
        std::fprintf(stderr, "harbour-reference: %s\n", error.c_str());
        return 1;
    }
    host::SurfaceRequest request;
    request.width = width;
    request.height = height;
    // The context version has to match the drawing path: fixed-function calls need ES 1.x, the
    // shaders need ES 2.0.
    request.apis = { vertexLit ? 1 : 2 };
    std::unique_ptr<host::GLSurface> surface = host::CreateGLSurface(request, error);
    if (surface == nullptr)
    {
        std::fprintf(stderr, "harbour-reference: %s\n", error.c_str());
        return 1;
    }
    std::vector<uint8_t> pixels;
    if (vertexLit)
        pixels = DrawVertexLit(scene, width, height);
    else
    {
        // Built after the surface, since the constructor already makes GL calls.
        Renderer renderer(scene);
        renderer.Draw(width, height);
        pixels.resize(size_t(width) * height * 4);
        // RGBA pixels take 4 bytes, so rows meet GL's default 4-byte pack alignment without
        // padding and fill the buffer exactly.
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL keeps an error flag until it is read, so this one check also covers the uploads and
        // the drawing. Emptying the pixels signals failure the same way DrawVertexLit does.
        if (glGetError() != GL_NO_ERROR)
            pixels.clear();
    }
    // Empty pixels skip WritePNG, so a GL error leaves no output file created or overwritten.
    if (pixels.empty() || !WritePNG(argv[2], width, height, pixels))
    {
        std::fprintf(stderr, "harbour-reference: could not write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
