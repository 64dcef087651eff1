using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Cameras
{
    // Meshes queued with Graphics.DrawMesh draw with the cameras and are gone after them; property
    // blocks put their values over a material's for one renderer or one queued draw.
    [TestFixture]
    public class QueuedDrawTests : SceneFixture
    {
        // The material's _Color, unlit.
        const string kFlatShader = @"Shader ""Tests/Flat"" {
	Properties { _Color (""Colour"", Color) = (1, 1, 1, 1) }
	SubShader {
		Pass {
			Program ""vp"" {
				SubProgram ""gles "" {
					Bind ""vertex"" Vertex
					""!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
precision mediump float;
uniform lowp vec4 _Color;
void main() { gl_FragColor = _Color; }
#endif""
				}
			}
		}
	}
}";
        // The camera at (0, 0, -5) sees x = -1 and x = 1 at these columns of the 64-pixel screen.
        const int kLeft = 21, kCentre = 32, kRight = 43;

        Material m_Red;
        Mesh m_Cube;

        [SetUp]
        public void MakeTheMaterialAndMesh()
        {
            m_Red = new Material(kFlatShader);
            m_Red.color = Color.red;
            GameObject cube = Keep(GameObject.CreatePrimitive(PrimitiveType.Cube), new Vector3(0, 100, 0));
            m_Cube = ((MeshFilter)cube.GetComponent("MeshFilter")).sharedMesh;
        }

        [TearDown]
        public void DropTheMaterial() { Object.DestroyImmediate(m_Red); }

        static Color At(int x) { return CameraPlayer.ReadScreen()[32 * 64 + x]; }

        static MaterialPropertyBlock Green()
        {
            var block = new MaterialPropertyBlock();
            block.AddColor("_Color", Color.green);
            return block;
        }

        // The frame's cameras draw what the scene holds, a renderer made since the last frame too.
        [Test]
        public void TheFramesCamerasDrawTheScenesRenderers()
        {
            MakeCamera("Camera", new Vector3(0, 0, -5));
            GameObject cube = Keep(GameObject.CreatePrimitive(PrimitiveType.Cube), Vector3.zero);
            cube.renderer.sharedMaterial = m_Red;
            PlayerProbe.RenderCameras();
            Assert.AreEqual(Color.red, At(kCentre), "the cube");
            Assert.AreEqual(Color.black, At(kLeft - 4), "the background beside it");
        }

        [Test]
        public void AQueuedDrawShowsInItsCamerasNextRenderOnly()
        {
            Camera camera = MakeCamera("Camera", new Vector3(0, 0, -5));
            Graphics.DrawMesh(m_Cube, Vector3.zero, Quaternion.identity, m_Red, 0, camera);
            camera.Render();
            Assert.AreEqual(Color.red, At(kCentre), "drawn in the camera's render");
            camera.Render();
            Assert.AreEqual(Color.black, At(kCentre), "gone after it");
        }

        [Test]
        public void ADrawForEveryCameraLastsUntilTheFramesCamerasHaveRendered()
        {
            Camera camera = MakeCamera("Camera", new Vector3(0, 0, -5));
            Graphics.DrawMesh(m_Cube, Matrix4x4.TRS(new Vector3(1, 0, 0), Quaternion.identity, Vector3.one), m_Red, 0);
            camera.Render();
            Assert.AreEqual(Color.red, At(kRight));
            camera.Render();
            Assert.AreEqual(Color.red, At(kRight), "a script's render leaves it queued");
            PlayerProbe.RenderCameras();
            camera.Render();
            Assert.AreEqual(Color.black, At(kRight), "the frame's cameras dropped it");
        }

        [Test]
        public void AQueuedDrawKeepsItsOwnCopyOfTheBlock()
        {
            Camera camera = MakeCamera("Camera", new Vector3(0, 0, -5));
            MaterialPropertyBlock block = Green();
            Graphics.DrawMesh(m_Cube, new Vector3(-1, 0, 0), Quaternion.identity, m_Red, 0, camera, 0, block);
            block.Clear();
            block.AddColor("_Color", Color.blue);
            Graphics.DrawMesh(m_Cube, new Vector3(1, 0, 0), Quaternion.identity, m_Red, 0, camera);
            camera.Render();
            Assert.AreEqual(Color.green, At(kLeft), "the block as it was when queued");
            Assert.AreEqual(Color.red, At(kRight), "the next draw has the material's own values");
            Assert.AreEqual(Color.red, m_Red.color);
        }

        [Test]
        public void AVectorInABlockSetsTheFourComponentsOfItsProperty()
        {
            Camera camera = MakeCamera("Camera", new Vector3(0, 0, -5));
            var block = new MaterialPropertyBlock();
            block.AddVector("_Color", new Vector4(0, 0, 1, 1));
            Graphics.DrawMesh(m_Cube, Vector3.zero, Quaternion.identity, m_Red, 0, camera, 0, block);
            camera.Render();
            Assert.AreEqual(Color.blue, At(kCentre));
        }

        // A material takes its shader's queue until a script sets its own.
        [Test]
        public void AShadersQueueIsWhatItsMaterialsTake()
        {
            Assert.AreEqual(2000, m_Red.shader.renderQueue, "a shader without a Queue tag draws with the geometry");
            Assert.AreEqual(m_Red.shader.renderQueue, m_Red.renderQueue);
            var transparent =
                new Material(kFlatShader.Replace("SubShader {", "SubShader { Tags { \"Queue\" = \"Transparent\" }"));
            Assert.AreEqual(3000, transparent.shader.renderQueue);
            Assert.AreEqual(3000, transparent.renderQueue);
            transparent.renderQueue = 2500;
            Assert.AreEqual(3000, transparent.shader.renderQueue, "the material's own queue leaves the shader's");
            Object.DestroyImmediate(transparent);
        }

        [Test]
        public void ADrawOnALayerTheCameraCullsIsNotDrawn()
        {
            Camera camera = MakeCamera("Camera", new Vector3(0, 0, -5));
            camera.cullingMask = ~(1 << 8);
            Graphics.DrawMesh(m_Cube, Vector3.zero, Quaternion.identity, m_Red, 8, camera);
            Graphics.DrawMesh(m_Cube, new Vector3(1, 0, 0), Quaternion.identity, m_Red, 40, camera);
            camera.Render();
            Assert.AreEqual(Color.black, At(kCentre), "layer 8 is culled");
            Assert.AreEqual(Color.red, At(kRight), "a layer past 31 draws on layer 0");
        }

        [Test]
        public void ARenderersBlockOverridesItsMaterialUntilRemoved()
        {
            Camera camera = MakeCamera("Camera", new Vector3(0, 0, -5));
            GameObject cube = Keep(GameObject.CreatePrimitive(PrimitiveType.Cube), Vector3.zero);
            cube.renderer.sharedMaterial = m_Red;
            MaterialPropertyBlock block = Green();
            cube.renderer.SetPropertyBlock(block);
            block.AddColor("_Color", Color.blue);
            camera.Render();
            Assert.AreEqual(Color.green, At(kCentre), "the renderer took a copy");
            cube.renderer.SetPropertyBlock(null);
            camera.Render();
            Assert.AreEqual(Color.red, At(kCentre), "null removes it");
        }
    }
}
