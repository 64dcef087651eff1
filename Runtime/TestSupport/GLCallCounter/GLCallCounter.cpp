/*
 * Puts a wrapper in front of each listed GL function: the program's call lands in the wrapper,
 * which adds one to a counter and passes the same arguments to the next definition of that name.
 * The table of names and the array of counters run in parallel, so one index serves both, and the
 * wrappers and the query by name get it from the same search. The counters are shared by the whole
 * program and run on until reset, so a measurement is a reset, the GL work, then a query.
 */
#include "Runtime/TestSupport/GLCallCounter/GLCallCounter.h"
#include <GLES2/gl2.h>
#include <cstring>
#include <dlfcn.h>

namespace
{
    // A name's position is its slot in s_Counts: glEnable has 0, glDisable 1, glDepthFunc 5. The
    // order is free, because slots are found by text at run time, but every function wrapped below
    // must be named here: its wrapper indexes the counters with the slot and does not test for -1.
    const char* const kCounted[] = {
        "glEnable",
        "glDisable",
        "glBlendFuncSeparate",
        "glBlendEquationSeparate",
        "glColorMask",
        "glDepthFunc",
        "glDepthMask",
        "glStencilFuncSeparate",
        "glStencilOpSeparate",
        "glStencilFunc",
        "glStencilOp",
        "glStencilMask",
        "glCullFace",
        "glFrontFace",
        "glPolygonOffset",
        "glActiveTexture",
        "glBindTexture",
        "glUseProgram",
        "glScissor",
        "glViewport",
        "glUniform1fv",
        "glUniform2fv",
        "glUniform3fv",
        "glUniform4fv",
        "glUniformMatrix3fv",
        "glUniformMatrix4fv",
        "glVertexAttribPointer",
        "glEnableVertexAttribArray",
        "glDisableVertexAttribArray",
        "glBindBuffer",
        "glDrawArrays",
        "glDrawElements",
        "glGenBuffers",
        // OpenGL ES 1.1's fixed-function calls; the program links GLESv1_CM to count them.
        "glBlendFunc",
        "glAlphaFunc",
        "glFogf",
        "glFogfv",
        "glLightf",
        "glLightfv",
        "glLightModelfv",
        "glMaterialf",
        "glMaterialfv",
        "glTexEnvi",
        "glTexEnvf",
        "glTexEnvfv",
        "glMatrixMode",
        "glLoadMatrixf",
        "glLoadIdentity",
        "glEnableClientState",
        "glDisableClientState",
        "glClientActiveTexture",
        "glVertexPointer",
        "glColor4f",
    };
    // Taken from the table, so a name added there gets its counter without another edit.
    const int kCountedNumber = sizeof(kCounted) / sizeof(kCounted[0]);
    int s_Counts[kCountedNumber];

    // Compares the text exactly, from the front of the table. A wrapper pays for this search once
    // and keeps the result; a query by name pays each time.
    int Slot(const char* name)
    {
        for (int i = 0; i < kCountedNumber; ++i)
            if (std::strcmp(kCounted[i], name) == 0)
                return i;
        return -1;
    }

    // RTLD_NEXT starts the search after the object holding this code. A search from the start
    // could find the wrapper under the same name, which would then call itself without end. The
    // cast is unchecked, so Function has to match the real signature.
    template<typename Function>
    Function Next(const char* name)
    {
        return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    }
}

int GLCallCount(const char* name)
{
    const int slot = Slot(name);
    // A name that is not in the table reads as 0, just like a counted function that was not
    // called.
    return slot < 0 ? 0 : s_Counts[slot];
}

// After a reset, three calls of glEnable and one of glDrawArrays make this 4, while GLCallCount
// gives 3 for glEnable.
int GLCallTotal()
{
    int total = 0;
    for (int count : s_Counts)
        total += count;
    return total;
}

// Zeroes the numbers only; the pointers and slots that the wrappers keep in their statics stay
// valid.
void ResetGLCallCounts() { std::memset(s_Counts, 0, sizeof(s_Counts)); }

// Defines one wrapper with C linkage, so that it takes the plain GL name the program's calls are
// bound to. Both statics are filled on the first call, so a function that is never called is never
// looked up. `params` is the typed list in parentheses and `args` the bare names in the same
// order, which makes `next args` a complete call. The wrapper returns nothing, so the macro suits
// only GL functions that return void.
#define ZIRUZ_COUNTED_GL(name, params, args)                \
    extern "C" void GL_APIENTRY name params                 \
    {                                                       \
        typedef void(GL_APIENTRY * Function) params;        \
        static const Function next = Next<Function>(#name); \
        static const int slot = Slot(#name);                \
        ++s_Counts[slot];                                   \
        next args;                                          \
    }

// This line becomes a glEnable(GLenum cap) that raises slot 0 and then calls next(cap). For
// functions that gl2.h also declares, the parameter types must agree with the header, or the two C
// declarations conflict.
ZIRUZ_COUNTED_GL(glEnable, (GLenum cap), (cap))
ZIRUZ_COUNTED_GL(glDisable, (GLenum cap), (cap))
ZIRUZ_COUNTED_GL(glBlendFuncSeparate, (GLenum a, GLenum b, GLenum c, GLenum d), (a, b, c, d))
ZIRUZ_COUNTED_GL(glBlendEquationSeparate, (GLenum a, GLenum b), (a, b))
ZIRUZ_COUNTED_GL(glColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a))
ZIRUZ_COUNTED_GL(glDepthFunc, (GLenum func), (func))
ZIRUZ_COUNTED_GL(glDepthMask, (GLboolean flag), (flag))
ZIRUZ_COUNTED_GL(glStencilFuncSeparate, (GLenum face, GLenum func, GLint ref, GLuint mask), (face, func, ref, mask))
ZIRUZ_COUNTED_GL(glStencilOpSeparate, (GLenum face, GLenum a, GLenum b, GLenum c), (face, a, b, c))
ZIRUZ_COUNTED_GL(glStencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask))
ZIRUZ_COUNTED_GL(glStencilOp, (GLenum a, GLenum b, GLenum c), (a, b, c))
ZIRUZ_COUNTED_GL(glStencilMask, (GLuint mask), (mask))
ZIRUZ_COUNTED_GL(glCullFace, (GLenum mode), (mode))
ZIRUZ_COUNTED_GL(glFrontFace, (GLenum mode), (mode))
ZIRUZ_COUNTED_GL(glPolygonOffset, (GLfloat factor, GLfloat units), (factor, units))
ZIRUZ_COUNTED_GL(glActiveTexture, (GLenum unit), (unit))
ZIRUZ_COUNTED_GL(glBindTexture, (GLenum target, GLuint texture), (target, texture))
ZIRUZ_COUNTED_GL(glUseProgram, (GLuint program), (program))
ZIRUZ_COUNTED_GL(glScissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
ZIRUZ_COUNTED_GL(glViewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))
ZIRUZ_COUNTED_GL(glUniform1fv, (GLint location, GLsizei count, const GLfloat* v), (location, count, v))
ZIRUZ_COUNTED_GL(glUniform2fv, (GLint location, GLsizei count, const GLfloat* v), (location, count, v))
ZIRUZ_COUNTED_GL(glUniform3fv, (GLint location, GLsizei count, const GLfloat* v), (location, count, v))
ZIRUZ_COUNTED_GL(glUniform4fv, (GLint location, GLsizei count, const GLfloat* v), (location, count, v))
ZIRUZ_COUNTED_GL(glUniformMatrix3fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* v),
                 (location, count, transpose, v))
ZIRUZ_COUNTED_GL(glUniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* v),
                 (location, count, transpose, v))
ZIRUZ_COUNTED_GL(glVertexAttribPointer,
                 (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer),
                 (index, size, type, normalized, stride, pointer))
ZIRUZ_COUNTED_GL(glEnableVertexAttribArray, (GLuint index), (index))
ZIRUZ_COUNTED_GL(glDisableVertexAttribArray, (GLuint index), (index))
ZIRUZ_COUNTED_GL(glBindBuffer, (GLenum target, GLuint buffer), (target, buffer))
ZIRUZ_COUNTED_GL(glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
ZIRUZ_COUNTED_GL(glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices),
                 (mode, count, type, indices))
ZIRUZ_COUNTED_GL(glGenBuffers, (GLsizei count, GLuint* buffers), (count, buffers))

ZIRUZ_COUNTED_GL(glBlendFunc, (GLenum source, GLenum destination), (source, destination))
ZIRUZ_COUNTED_GL(glAlphaFunc, (GLenum func, GLfloat ref), (func, ref))
ZIRUZ_COUNTED_GL(glFogf, (GLenum name, GLfloat value), (name, value))
ZIRUZ_COUNTED_GL(glFogfv, (GLenum name, const GLfloat* value), (name, value))
ZIRUZ_COUNTED_GL(glLightf, (GLenum light, GLenum name, GLfloat value), (light, name, value))
ZIRUZ_COUNTED_GL(glLightfv, (GLenum light, GLenum name, const GLfloat* value), (light, name, value))
ZIRUZ_COUNTED_GL(glLightModelfv, (GLenum name, const GLfloat* value), (name, value))
ZIRUZ_COUNTED_GL(glMaterialf, (GLenum face, GLenum name, GLfloat value), (face, name, value))
ZIRUZ_COUNTED_GL(glMaterialfv, (GLenum face, GLenum name, const GLfloat* value), (face, name, value))
ZIRUZ_COUNTED_GL(glTexEnvi, (GLenum target, GLenum name, GLint value), (target, name, value))
ZIRUZ_COUNTED_GL(glTexEnvf, (GLenum target, GLenum name, GLfloat value), (target, name, value))
ZIRUZ_COUNTED_GL(glTexEnvfv, (GLenum target, GLenum name, const GLfloat* value), (target, name, value))
ZIRUZ_COUNTED_GL(glMatrixMode, (GLenum mode), (mode))
ZIRUZ_COUNTED_GL(glLoadMatrixf, (const GLfloat* m), (m))
ZIRUZ_COUNTED_GL(glLoadIdentity, (), ())
ZIRUZ_COUNTED_GL(glEnableClientState, (GLenum array), (array))
ZIRUZ_COUNTED_GL(glDisableClientState, (GLenum array), (array))
ZIRUZ_COUNTED_GL(glClientActiveTexture, (GLenum unit), (unit))
ZIRUZ_COUNTED_GL(glVertexPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer),
                 (size, type, stride, pointer))
ZIRUZ_COUNTED_GL(glColor4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))
