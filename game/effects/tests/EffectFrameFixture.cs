using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Morvask.Effects.Tests
{
    // A camera for the effect, the pattern frame of the fixture's size with a target beside it, and the
    // frame read back, made before each test (before the fixture's own set-up) and destroyed after it.
    public abstract class EffectFrameFixture
    {
        readonly string m_CameraName;
        readonly int m_Width, m_Height;
        protected GameObject m_Camera;
        protected RenderTexture m_Source, m_Destination;
        protected Image m_Frame;

        protected EffectFrameFixture(string cameraName, int width, int height)
        {
            m_CameraName = cameraName;
            m_Width = width;
            m_Height = height;
        }

        [SetUp]
        public void MakeACameraAndAFrame()
        {
            m_Camera = new GameObject(m_CameraName, typeof(Camera));
            m_Source = EffectScene.PatternFrame(m_Width, m_Height);
            m_Destination = EffectScene.Target(m_Width, m_Height);
            m_Frame = EffectScene.Read(m_Source);
        }

        [TearDown]
        public void DestroyThem()
        {
            Object.DestroyImmediate(m_Camera);
            Object.DestroyImmediate(m_Source);
            Object.DestroyImmediate(m_Destination);
        }
    }
}
