using System;

namespace VarurIzorov
{
    // One colour or depth surface: the render texture that owns it (null for the screen) and the
    // device's handle of it. Only the engine reads and writes the fields, by name.
    public struct RenderBuffer
    {
#pragma warning disable 169
        RenderTexture m_RenderTexture;
        IntPtr m_BufferPtr;
#pragma warning restore 169
    }
}
