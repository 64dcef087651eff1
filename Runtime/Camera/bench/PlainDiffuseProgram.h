/*
 * Builds a GL program that lights a textured, tinted surface with one directional light and keeps
 * the uniform locations a caller needs for drawing. Link does all the setup and needs a current GL
 * context; until it has returned true the locations are not usable. Compile makes the two shader
 * objects for it and leaves error detection to the link result.
 */
#pragma once
#include <GLES2/gl2.h>

// The plain-GL side of the frame benchmarks: a program of the built-in "Diffuse" shader's lighting
// (texture x tint x (ambient + light x n.l) under one directional light), as a hand-written renderer
// would draw with it. Attributes 0 position, 1 normal, 2 uv.
struct PlainDiffuseProgram
{
    GLuint program = 0;
    // GL silently ignores uniform writes to location -1, so a uniform that was not found causes no
    // error when it is set.
    GLint mvp = -1, world = -1, color = -1, towardsLight = -1, lightColor = -1, ambient = -1;

    // False when the driver does not link it.
    bool Link()
    {
        // The normal is extended with w = 0, so the translation in u_world does not affect it. Its
        // length may change with the object's scale, which is why the fragment shader normalizes
        // it.
        static const char* const vertexText = "uniform highp mat4 u_mvp;\n"
                                              "uniform highp mat4 u_world;\n"
                                              "attribute highp vec4 a_position;\n"
                                              "attribute mediump vec3 a_normal;\n"
                                              "attribute highp vec2 a_uv;\n"
                                              "varying highp vec2 v_uv;\n"
                                              "varying mediump vec3 v_normal;\n"
                                              "void main() { gl_Position = u_mvp * a_position; v_uv = a_uv;\n"
                                              "  v_normal = (u_world * vec4(a_normal, 0.0)).xyz; }\n";
        // The max keeps surfaces facing away from the light at the ambient level instead of
        // darkening them further. With albedo 0.8, ambient 0.3, light 1.0 and a cosine of 0.5, a
        // channel becomes 0.8 * (0.3 + 0.5) = 0.64.
        static const char* const fragmentText =
            "precision mediump float;\n"
            "uniform sampler2D u_texture;\n"
            "uniform lowp vec4 u_color;\n"
            "uniform highp vec4 u_towardsLight;\n"
            "uniform lowp vec4 u_lightColor;\n"
            "uniform lowp vec4 u_ambient;\n"
            "varying highp vec2 v_uv;\n"
            "varying mediump vec3 v_normal;\n"
            "void main() { lowp vec4 albedo = texture2D(u_texture, v_uv) * u_color;\n"
            "  mediump float lambert = max(0.0, dot(normalize(v_normal), normalize(u_towardsLight.xyz)));\n"
            "  gl_FragColor = vec4(albedo.rgb * (u_ambient.rgb + u_lightColor.rgb * lambert), albedo.a); }\n";
        program = glCreateProgram();
        glAttachShader(program, Compile(GL_VERTEX_SHADER, vertexText));
        glAttachShader(program, Compile(GL_FRAGMENT_SHADER, fragmentText));
        // Attribute bindings take effect at the next link, so these three calls must come before
        // glLinkProgram.
        glBindAttribLocation(program, 0, "a_position");
        glBindAttribLocation(program, 1, "a_normal");
        glBindAttribLocation(program, 2, "a_uv");
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        // There is no lookup for u_texture: a sampler uniform starts at 0 after linking, so the
        // program reads texture unit 0.
        mvp = glGetUniformLocation(program, "u_mvp");
        world = glGetUniformLocation(program, "u_world");
        color = glGetUniformLocation(program, "u_color");
        towardsLight = glGetUniformLocation(program, "u_towardsLight");
        lightColor = glGetUniformLocation(program, "u_lightColor");
        ambient = glGetUniformLocation(program, "u_ambient");
        return linked != 0;
    }

private:
    // Does not query the compile status. A shader that failed to compile makes the link fail, and
    // Link reports that.
    static GLuint Compile(GLenum type, const char* text)
    {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        return shader;
    }
};
