/*
 * Draws a whole scene with OpenGL ES 1.1's fixed-function pipeline and returns the pixels it reads
 * back. DrawVertexLit uploads textures and meshes first, then draws the texture cameras, the main
 * view and the overlays, in that order, because each step uses or covers what the earlier ones
 * left. For each object it places the lights, then SetPass chooses the render states and combiners
 * by shader name. GL's state is shared by all of this, so every step sets again what an earlier
 * one may have changed. A GL context must be current.
 */
#include "tools/harbour-reference/HarbourFixedFunction.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "tools/packer/TextureCompression.h"
#include <GLES/gl.h>
#include <GLES/glext.h>

namespace harbour
{
    namespace
    {
        // One object's mesh in the layout GL reads, kept in client memory until its last draw.
        struct Uploaded
        {
            std::vector<float> vertices; // position, normal, uv
            // 16 bits wide, to match the GL_UNSIGNED_SHORT given to glDrawElements.
            std::vector<uint16_t> indices;
            GLuint texture = 0;
        };

        // DXT1 blocks, row by row, into RGBA: two 565 colours, and between them two thirds each way when
        // the first is the greater (else their mean and black).
        void DecodeDXT1(const std::vector<uint8_t>& blocks, int width, int height, std::vector<uint8_t>& rgba)
        {
            // Each 4 by 4 block takes 8 bytes: two colours of two bytes, then four bytes of 2-bit
            // indices. rgba must already hold width * height * 4 bytes, as it is written by
            // position and not grown.
            size_t at = 0;
            for (int by = 0; by < height; by += 4)
                for (int bx = 0; bx < width; bx += 4, at += 8)
                {
                    const uint8_t* b = &blocks[at];
                    const unsigned c0 = unsigned(b[0] | b[1] << 8), c1 = unsigned(b[2] | b[3] << 8);
                    int palette[4][4];
                    for (int e = 0; e < 2; ++e)
                    {
                        const unsigned v = e == 0 ? c0 : c1;
                        const int r = int(v >> 11), g = int(v >> 5 & 63), bl = int(v & 31);
                        // The top bits are repeated at the bottom so that the full range is
                        // reached: 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
                        palette[e][0] = r << 3 | r >> 2;
                        palette[e][1] = g << 2 | g >> 4;
                        palette[e][2] = bl << 3 | bl >> 2;
                        palette[e][3] = 255;
                    }
                    for (int c = 0; c < 3; ++c)
                    {
                        // With red 255 in the first colour and 0 in the second, the two between
                        // are 170 and 85. If the first is not the greater, the third is the mean,
                        // 127.
                        palette[2][c] =
                            c0 > c1 ? (2 * palette[0][c] + palette[1][c]) / 3 : (palette[0][c] + palette[1][c]) / 2;
                        palette[3][c] = c0 > c1 ? (palette[0][c] + 2 * palette[1][c]) / 3 : 0;
                    }
                    palette[2][3] = 255;
                    // The black of the three-colour mode is transparent; the other entries are
                    // opaque.
                    palette[3][3] = c0 > c1 ? 255 : 0;
                    // The last byte is widened before its shift, so that its top bit does not land
                    // in an int's sign.
                    const uint32_t indices = uint32_t(b[4] | b[5] << 8 | b[6] << 16) | uint32_t(b[7]) << 24;
                    // Blocks on the right and bottom edges may reach past the image: at width 6
                    // the second block writes only two of its columns.
                    for (int y = 0; y < 4 && by + y < height; ++y)
                        for (int x = 0; x < 4 && bx + x < width; ++x)
                        {
                            // Two bits for each texel, row by row from the lowest bit: x = 1, y =
                            // 2 lies at bit 18.
                            const int* p = palette[indices >> (2 * (4 * y + x)) & 3];
                            uint8_t* to = &rgba[(size_t(by + y) * size_t(width) + size_t(bx + x)) * 4];
                            for (int c = 0; c < 4; ++c)
                                to[c] = uint8_t(p[c]);
                        }
                }
        }

        // The texture in the GL format its own format stands for, the pixels cut to that format's bits.
        GLuint UploadTexture(const Texture& t)
        {
            GLuint name = 0;
            glGenTextures(1, &name);
            glBindTexture(GL_TEXTURE_2D, name);
            // The rows are packed without gaps. A 3-channel row 5 texels wide has 15 bytes, and
            // with GL's default alignment of 4 it would be read as 16, skewing every row after it.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            const size_t count = size_t(t.width) * size_t(t.height);
            // Run at the end for all formats but the render texture. Magnifying never uses
            // mipmaps, so only the minifying filter depends on them.
            const auto filter = [&t] {
                const GLint magnify = t.point ? GL_NEAREST : GL_LINEAR;
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                                t.mipmaps ? (t.point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST) : magnify);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
            };
            // No image is given here: DrawVertexLit's glCopyTexImage2D defines it later. The
            // filter has to be one without mipmaps, as only level 0 will ever exist.
            if (t.format == "RenderTexture")
            {
                // Filled from the back buffer once its camera has drawn.
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                return name;
            }
            // Set before the image is given, since GL builds the smaller levels at the moment
            // level 0 is specified.
            glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, t.mipmaps ? GL_TRUE : GL_FALSE);
            if (t.format == "RGB565" || t.format == "ARGB4444")
            {
                const bool rgb = t.format == "RGB565";
                std::vector<uint16_t> packed(count);
                for (size_t i = 0; i < count; ++i)
                {
                    const uint8_t* p = &t.rgba[i * 4];
                    // Low bits are cut, not rounded: 255, 128, 0 packs to 31, 32, 0, which is
                    // 0xFC00. In the 4444 case red goes on top and alpha at the bottom, the order
                    // GL's type expects, whatever the format's name says.
                    packed[i] = rgb ? uint16_t((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3)
                                    : uint16_t((p[0] >> 4) << 12 | (p[1] >> 4) << 8 | (p[2] >> 4) << 4 | p[3] >> 4);
                }
                // ES 1.1 converts no formats on upload, so the internal format has to equal the
                // given one.
                const GLenum format = rgb ? GL_RGB : GL_RGBA;
                glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), t.width, t.height, 0, format,
                             rgb ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_SHORT_4_4_4_4, packed.data());
            }
            else if (t.format == "Alpha8" || t.format == "RGB24")
            {
                const bool alpha = t.format == "Alpha8";
                const size_t channels = alpha ? 1 : 3;
                std::vector<uint8_t> packed(count * channels);
                // Alpha8 keeps only the fourth byte of each RGBA texel, RGB24 the first three.
                for (size_t i = 0; i < count; ++i)
                    for (size_t c = 0; c < channels; ++c)
                        packed[i * channels + c] = t.rgba[i * 4 + (alpha ? 3 : c)];
                const GLenum format = alpha ? GL_ALPHA : GL_RGB;
                glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), t.width, t.height, 0, format, GL_UNSIGNED_BYTE,
                             packed.data());
            }
            else if (t.format == "ETC_RGB4")
            {
                // Compressed as the packer stores it; GL's own decoder draws it.
                std::vector<uint8_t> blocks;
                CompressTexture(kTexFormatETC_RGB4, t.width, t.height, t.rgba.data(), blocks);
                glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_ETC1_RGB8_OES, t.width, t.height, 0, GLsizei(blocks.size()),
                                       blocks.data());
            }
            else if (t.format == "DXT1")
            {
                // Mesa's 1.1 refuses DXT1, so the packer's blocks are decoded here, as the format defines.
                std::vector<uint8_t> blocks, decoded(count * 4);
                CompressTexture(kTexFormatDXT1, t.width, t.height, t.rgba.data(), blocks);
                DecodeDXT1(blocks, t.width, t.height, decoded);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             decoded.data());
            }
            else
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
            filter();
            return name;
        }

        // GL's light i as the vertex-lit path sets it: colour times intensity as diffuse and specular,
        // no ambient of its own; a directional light shines from its position vector, a spot light's
        // cone is half its angle wide and narrows by 18 - angle / 10.
        void SetLight(GLenum light, const Light& l)
        {
            // The intensity scales the alpha as well as the colour.
            const GLfloat color[4] = { l.color[0] * l.intensity, l.color[1] * l.intensity, l.color[2] * l.intensity,
                                       l.color[3] * l.intensity };
            const GLfloat none[4] = { 0, 0, 0, 0 };
            // A fourth component of 0 makes GL take the position as a direction, 1 as a point.
            const GLfloat directional[4] = { l.toLight[0], l.toLight[1], l.toLight[2], 0 };
            const GLfloat point[4] = { l.position[0], l.position[1], l.position[2], 1 };
            const GLfloat shining[3] = { -l.toLight[0], -l.toLight[1], -l.toLight[2] };
            glEnable(light);
            // GL transforms the position by the modelview matrix current at this call, and the
            // spot direction below likewise, so the caller must have loaded the view alone.
            glLightfv(light, GL_POSITION, l.type == 1 ? directional : point);
            glLightfv(light, GL_DIFFUSE, color);
            glLightfv(light, GL_SPECULAR, color);
            glLightfv(light, GL_AMBIENT, none);
            glLightf(light, GL_CONSTANT_ATTENUATION, 1);
            // Brightness falls as 1 / (1 + 25 d² / range²): to 1 / 7.25 at half the range and 1 /
            // 26 at its end. A directional light does not fade.
            glLightf(light, GL_QUADRATIC_ATTENUATION, l.type == 1 ? 0 : 25 / (l.range * l.range));
            // Type 0 is the spot light. A cutoff of 180 switches the cone off, and GL then ignores
            // any direction or exponent left in this slot by an earlier spot.
            glLightf(light, GL_SPOT_CUTOFF, l.type == 0 ? l.spotAngle / 2 : 180);
            if (l.type == 0)
            {
                glLightfv(light, GL_SPOT_DIRECTION, shining);
                // A 60 degree spot gets a cutoff of 30 and an exponent of 12. Angles must stay
                // within 0 to 180 for GL to accept both values.
                glLightf(light, GL_SPOT_EXPONENT, 18 - l.spotAngle / 10);
            }
        }

        // Works on the active texture unit, as Sources does, so the unit must be selected first.
        void Combine(GLenum rgb, GLenum alpha)
        {
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GLint(rgb));
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GLint(alpha));
        }

        // Sets all three inputs for either the colour or the alpha. Modulate reads the first two
        // and replace the first, so the default third matters only to interpolate.
        void Sources(GLenum which, GLenum s0, GLenum s1, GLenum s2 = GL_CONSTANT)
        {
            const bool rgb = which == GL_RGB;
            glTexEnvi(GL_TEXTURE_ENV, rgb ? GL_SRC0_RGB : GL_SRC0_ALPHA, GLint(s0));
            glTexEnvi(GL_TEXTURE_ENV, rgb ? GL_SRC1_RGB : GL_SRC1_ALPHA, GLint(s1));
            glTexEnvi(GL_TEXTURE_ENV, rgb ? GL_SRC2_RGB : GL_SRC2_ALPHA, GLint(s2));
            glTexEnvi(GL_TEXTURE_ENV, rgb ? GL_OPERAND0_RGB : GL_OPERAND0_ALPHA, rgb ? GL_SRC_COLOR : GL_SRC_ALPHA);
            glTexEnvi(GL_TEXTURE_ENV, rgb ? GL_OPERAND1_RGB : GL_OPERAND1_ALPHA, rgb ? GL_SRC_COLOR : GL_SRC_ALPHA);
            // The third input is read as alpha even for the colour, because interpolate uses it as
            // the weight between the other two.
            glTexEnvi(GL_TEXTURE_ENV, rgb ? GL_OPERAND2_RGB : GL_OPERAND2_ALPHA, GL_SRC_ALPHA);
        }

        // The passes of the reference level's shaders (Classes/tests/data/fixed-function-level/shaders)
        // in plain GL: render states and the texture stages' combiners. Any other shader draws as the
        // built-in vertex-lit one, the texture modulating the lit colour. Returns the stages used.
        int SetPass(const DrawnObject& object, GLuint texture, GLuint detail)
        {
            // Back to the plain opaque state first, since Cutout, Glass and Screen each change
            // some of it and the objects come in any order.
            glDisable(GL_ALPHA_TEST);
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            glEnable(GL_CULL_FACE);
            glEnable(GL_LIGHTING);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            // TwoStage leaves this at 2, which would double the colour of the next object that
            // uses a combiner.
            glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE, 1);
            if (object.shader == "TwoStage")
            {
                Combine(GL_MODULATE, GL_REPLACE);
                Sources(GL_RGB, GL_TEXTURE, GL_PRIMARY_COLOR);
                Sources(GL_ALPHA, GL_TEXTURE, GL_TEXTURE);
                // Twice the texture times the lit colour: 0.5 * 0.6 comes out as 0.6, and results
                // above 1 are clamped.
                glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE, 2);
                glActiveTexture(GL_TEXTURE1);
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, detail);
                // The detail's own alpha is the weight: at 0.25 the result is a quarter detail
                // colour and three quarters of the first stage. The alpha passes through from the
                // first stage.
                Combine(GL_INTERPOLATE, GL_REPLACE);
                Sources(GL_RGB, GL_TEXTURE, GL_PREVIOUS, GL_TEXTURE);
                Sources(GL_ALPHA, GL_PREVIOUS, GL_PREVIOUS);
                // The code after this call, and the next object's texture matrix, count on unit 0
                // being active.
                glActiveTexture(GL_TEXTURE0);
                return 2;
            }
            if (object.shader == "Cutout")
            {
                // Both sides are drawn, so a cut-out sheet is seen from behind too.
                glDisable(GL_CULL_FACE);
                glEnable(GL_ALPHA_TEST);
                // Strictly greater: a texel whose alpha equals the cutoff is dropped.
                glAlphaFunc(GL_GREATER, object.cutoff);
                Combine(GL_MODULATE, GL_REPLACE);
                Sources(GL_RGB, GL_TEXTURE, GL_PRIMARY_COLOR);
                Sources(GL_ALPHA, GL_TEXTURE, GL_TEXTURE);
            }
            else if (object.shader == "Glass")
            {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                // Still tested against the opaque depth, but not written, so that one pane does
                // not hide another drawn later behind it.
                glDepthMask(GL_FALSE);
                // The colour is the lighting alone; the texture gives only its alpha, multiplied
                // by the tint's, which is loaded as the unit's constant below.
                Combine(GL_REPLACE, GL_MODULATE);
                Sources(GL_RGB, GL_PRIMARY_COLOR, GL_PRIMARY_COLOR);
                Sources(GL_ALPHA, GL_TEXTURE, GL_CONSTANT);
                glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, object.tint.data());
            }
            else if (object.shader == "Screen")
            {
                // Shows the texture as it is, with neither light nor tint.
                glDisable(GL_LIGHTING);
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
            }
            return 1;
        }

        // Decides which of drawView's two rounds an object belongs to. A shader that blends in
        // SetPass has to be named here too, or it is drawn among the opaque ones.
        bool Blended(const DrawnObject& object) { return object.shader == "Glass"; }
    }

    std::vector<uint8_t> DrawVertexLit(const Scene& s, int width, int height)
    {
        // In the order of s.textures, so the scene's texture indices work here unchanged.
        std::vector<GLuint> textures;
        for (const Texture& t : s.textures)
            textures.push_back(UploadTexture(t));
        const uint8_t white[4] = { 255, 255, 255, 255 };
        // Stands in wherever an index is negative: modulating by white leaves the lit colour as it
        // is.
        GLuint whiteTexture = 0;
        glGenTextures(1, &whiteTexture);
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

        // In the order of s.objects, as drawObject uses one index for both.
        std::vector<Uploaded> uploaded;
        for (const DrawnObject& object : s.objects)
        {
            Uploaded u;
            const MeshArrays& mesh = object.mesh;
            // Every position needs a normal and two uv floats at the same index. Each vertex
            // becomes 8 floats, the 32-byte stride used when drawing.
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

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW); // the scene is left-handed: its outside faces wind clockwise in GL's eye space
        // An object's scale stretches its normals as well; without this its brightness would
        // change with its size.
        glEnable(GL_NORMALIZE);
        glEnable(GL_TEXTURE_2D);

        // Half the scene's ambient goes into the light model. The lights themselves add none.
        const GLfloat ambient[4] = { s.ambient[0] * 0.5F, s.ambient[1] * 0.5F, s.ambient[2] * 0.5F,
                                     s.ambient[3] * 0.5F };
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        // The range check keeps fogMode a usable index into the table below; any other mode draws
        // without fog.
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
        const auto drawObject = [&](const Matrix& view, size_t i) {
            const DrawnObject& object = s.objects[i];
            const Uploaded& u = uploaded[i];
            // Lights are placed in world space: their positions go through the view matrix alone.
            glMatrixMode(GL_MODELVIEW);
            glLoadMatrixf(view.data());
            int used = 0;
            // Fixed-function GL guarantees eight lights: the first eight in scene order that reach
            // the object are used, and further ones are left out.
            for (const Light& light : s.lights)
                if (used < 8 && LightReaches(light, object))
                    SetLight(GLenum(GL_LIGHT0 + used++), light);
            // Lights stay enabled from one object to the next, so those this object does not use
            // have to be switched off.
            for (int unused = used; unused < 8; ++unused)
                glDisable(GLenum(GL_LIGHT0 + unused));
            // Only now the object's own matrix: loaded earlier, it would have moved the lights
            // along with the object.
            glLoadMatrixf(Multiply(view, object.world).data());

            const GLfloat materialAmbient[4] = { object.tint[0], object.tint[1], object.tint[2], 1 };
            const GLfloat black[4] = { 0, 0, 0, 1 };
            glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, materialAmbient);
            glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, object.tint.data());
            // A black specular material cancels the specular colour that SetLight gives each
            // light.
            glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
            glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);

            // Scale on the diagonal and offset in the last column, column by column as GL reads
            // it: with scale 2 and offset 0.5, u = 0.25 becomes 1.
            Matrix st {};
            st[0] = object.textureST[0];
            st[5] = object.textureST[1];
            st[10] = st[15] = 1;
            st[12] = object.textureST[2];
            st[13] = object.textureST[3];
            // Each texture unit has its own matrix. Unit 0 is active here, so the scale and offset
            // move the main texture and not the detail.
            glMatrixMode(GL_TEXTURE);
            glLoadMatrixf(st.data());
            glMatrixMode(GL_MODELVIEW);

            const GLuint detail = object.detailTexture >= 0 ? textures[size_t(object.detailTexture)] : whiteTexture;
            const int stages = SetPass(object, u.texture, detail);
            // One interleaved array serves all attributes: positions at float 0, normals at 3, uv
            // at 6.
            glVertexPointer(3, GL_FLOAT, 32, u.vertices.data());
            glNormalPointer(GL_FLOAT, 32, u.vertices.data() + 3);
            // Client arrays are chosen per unit by a selector separate from glActiveTexture. Every
            // stage reads the same uv.
            for (int stage = 0; stage < stages; ++stage)
            {
                glClientActiveTexture(GLenum(GL_TEXTURE0 + stage));
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glTexCoordPointer(2, GL_FLOAT, 32, u.vertices.data() + 6);
            }
            glDrawElements(GL_TRIANGLES, GLsizei(u.indices.size()), GL_UNSIGNED_SHORT, u.indices.data());
            // Undoes the second stage and leaves unit 0 selected on both selectors. Left enabled,
            // unit 1 would lay this object's detail over the next one.
            for (int stage = stages - 1; stage > 0; --stage)
            {
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
                glClientActiveTexture(GLenum(GL_TEXTURE0 + stage - 1));
                glActiveTexture(GLenum(GL_TEXTURE0 + stage));
                glDisable(GL_TEXTURE_2D);
                glActiveTexture(GL_TEXTURE0);
            }
        };
        // Opaque objects first, then the blended ones over them.
        const auto drawView = [&](const Matrix& view, const Matrix& projection, const Color& background,
                                  uint32_t cullingMask, int viewWidth, int viewHeight) {
            glViewport(0, 0, viewWidth, viewHeight);
            // glClear obeys the depth mask. If the previous view ended with a Glass object, the
            // mask is off and the old depth would survive the clear.
            glDepthMask(GL_TRUE);
            glClearColor(background[0], background[1], background[2], background[3]);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glMatrixMode(GL_PROJECTION);
            glLoadMatrixf(projection.data());
            // The objects keep their scene order within each round; blended ones are not sorted by
            // distance. An object is drawn only if its layer's bit is set in the mask: layer 3
            // needs the value 8.
            for (bool blended : { false, true })
                for (size_t i = 0; i < s.objects.size(); ++i)
                    if (Blended(s.objects[i]) == blended && (cullingMask >> (s.objects[i].layer & 31) & 1) != 0)
                        drawObject(view, i);
        };
        // A render texture's camera draws in the back buffer's corner, copied into its texture.
        for (const TextureCamera& camera : s.textureCameras)
        {
            // The target has to fit inside the back buffer, as the copy below reads its pixels
            // from there.
            const Texture& target = s.textures[size_t(camera.texture)];
            drawView(camera.view,
                     Perspective(camera.fieldOfView, float(target.width) / float(target.height), camera.nearClip,
                                 camera.farClip),
                     camera.background, camera.cullingMask, target.width, target.height);
            glBindTexture(GL_TEXTURE_2D, textures[size_t(camera.texture)]);
            // Gives the texture its image for the first time, without alpha. A later camera in the
            // list, or the main view, can then show it.
            glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, target.width, target.height, 0);
        }
        // Comes after the texture cameras because its clear wipes the corner they drew in. The
        // full mask shows every layer.
        drawView(s.view, Perspective(s.fieldOfView, float(width) / float(height), s.nearClip, s.farClip), s.background,
                 ~0U, width, height);

        // Overlays as the script's immediate-mode quads draw them: the unit square's orthographic
        // view (depth -1 to 100), no lights, fog or depth test, the texture times the vertex colour
        // blended by its alpha.
        Matrix ortho {};
        // Maps x and y from 0..1 to -1..1, so 0.25 lands at -0.5. For depth, z = 1 goes to -1 and
        // z = -100 to 1, which leaves the quads' 0.1 inside the view.
        ortho[0] = 2;
        ortho[5] = 2;
        ortho[10] = -2.0F / 101.0F;
        ortho[12] = -1;
        ortho[13] = -1;
        ortho[14] = -99.0F / 101.0F;
        ortho[15] = 1;
        const Matrix identity { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
        for (const Overlay& o : s.overlays)
        {
            // Nothing the objects left is relied on: both the matrices and the render states are
            // set for each overlay, and they are not put back afterwards.
            glMatrixMode(GL_PROJECTION);
            glLoadMatrixf(ortho.data());
            glMatrixMode(GL_TEXTURE);
            glLoadMatrixf(identity.data());
            glMatrixMode(GL_MODELVIEW);
            glLoadMatrixf(identity.data());
            glDisable(GL_LIGHTING);
            glDisable(GL_FOG);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
            // Overlays have no depth, so they cover each other in the order of the list.
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, o.texture >= 0 ? textures[size_t(o.texture)] : whiteTexture);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE, 1);
            const float x0 = o.x, x1 = o.x + o.width, y0 = o.y, y1 = o.y + o.height;
            const GLfloat positions[] = { x0, y0, 0.1F, x1, y0, 0.1F, x1, y1, 0.1F, x0, y1, 0.1F };
            const GLfloat uv[] = { 0, 0, 1, 0, 1, 1, 0, 1 };
            GLfloat colors[16];
            // Corners 0 and 1 are the lower edge, 2 and 3 the upper, so the colour runs from
            // bottom to top across the quad.
            for (int v = 0; v < 4; ++v)
                for (int c = 0; c < 4; ++c)
                    colors[v * 4 + c] = (v < 2 ? o.bottom : o.top)[size_t(c)];
            const GLushort quad[] = { 0, 1, 2, 0, 2, 3 };
            // The normal pointer still refers to the last object's mesh, so the array is switched
            // off before these four vertices are drawn.
            glDisableClientState(GL_NORMAL_ARRAY);
            glEnableClientState(GL_COLOR_ARRAY);
            glClientActiveTexture(GL_TEXTURE0);
            glVertexPointer(3, GL_FLOAT, 0, positions);
            glTexCoordPointer(2, GL_FLOAT, 0, uv);
            glColorPointer(4, GL_FLOAT, 0, colors);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, quad);
            glDisableClientState(GL_COLOR_ARRAY);
        }

        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        // GL hands the rows over from the bottom up, so the first row returned is the lowest of
        // the image.
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL keeps an error until it is asked for, so a failure anywhere in the drawing shows up
        // here. The caller then gets an empty vector instead of a doubtful picture.
        if (glGetError() != GL_NO_ERROR)
            pixels.clear();
        return pixels;
    }
}
