#pragma once
#include "Runtime/GfxDevice/GfxDevice.h"
#include <GLES2/gl2.h>

// While it lives, the bound framebuffer reads and copies as the frame drawn so far: a multisampled
// screen, whose samples cannot be read, is resolved for it and bound again afterwards. Only a
// multisampling shell sets a default framebuffer other than 0, so contexts without framebuffer
// objects are never asked for one.
class ScreenReadbackGLES20
{
public:
    ScreenReadbackGLES20()
    {
        if (GetDefaultFramebuffer() == 0)
            return;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_Bound);
        m_Resolved = ResolveScreenForReading(GLuint(m_Bound));
    }
    ~ScreenReadbackGLES20()
    {
        if (m_Resolved)
            glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_Bound));
    }
    ScreenReadbackGLES20(const ScreenReadbackGLES20&) = delete;
    ScreenReadbackGLES20& operator=(const ScreenReadbackGLES20&) = delete;

private:
    GLint m_Bound = 0;
    bool m_Resolved = false;
};
