using System;
using System.Runtime.InteropServices;

namespace VarurIzorov
{
    // Property values for one draw on top of its material. The object owns its engine block: made by
    // the constructor, dropped by the finaliser.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class MaterialPropertyBlock
    {
#pragma warning disable 649 // written by the engine
        IntPtr m_Ptr;
#pragma warning restore 649

        public MaterialPropertyBlock() { InitBlock(); }

        ~MaterialPropertyBlock() { DestroyBlock(); }

        public void AddFloat(string name, float value) { AddFloat(Shader.PropertyToID(name), value); }

        public void AddVector(string name, Vector4 value) { AddVector(Shader.PropertyToID(name), value); }

        public void AddColor(string name, Color value) { AddColor(Shader.PropertyToID(name), value); }

        public void AddMatrix(string name, Matrix4x4 value) { AddMatrix(Shader.PropertyToID(name), value); }
    }
}
