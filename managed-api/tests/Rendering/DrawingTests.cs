using System;
using NUnit.Framework;
using VarurIzorov;
using Object = VarurIzorov.Object;

namespace Ziruz.Testing.Rendering
{
    // A script builds a scene of its own and draws it into a render texture with the immediate
    // draws; the pixels it reads back are checked against the lighting worked out by hand.
    [TestFixture]
    public class DrawingTests
    {
        const int kSize = 32;
        // Per-vertex Lambert lighting by a light the material carries: albedo x (ambient + light x n.l).
        const string kLitShader = @"Shader ""Tests/Lambert"" {
	Properties { _Color (""Albedo"", Color) = (1, 1, 1, 1) }
	SubShader {
		Pass {
			Cull Off
			Program ""vp"" {
				SubProgram ""gles "" {
					Bind ""vertex"" Vertex
					Bind ""normal"" Normal
					""!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform lowp vec4 _Color;
uniform lowp vec4 _Ambient;
uniform lowp vec4 _LightColor;
uniform highp vec4 _TowardsLight;
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
varying lowp vec3 xlv_COLOR;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	mediump vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
	mediump float lambert = max(0.0, dot(normal, normalize(_TowardsLight.xyz)));
	xlv_COLOR = _Color.rgb * (_Ambient.rgb + _LightColor.rgb * lambert);
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec3 xlv_COLOR;
void main() {
	gl_FragColor = vec4(xlv_COLOR, 1.0);
}
#endif""
				}
			}
		}
	}
}";
        // The vertex colour as it comes.
        const string kVertexColorShader = @"Shader ""Tests/VertexColor"" {
	SubShader {
		Pass {
			Cull Off
			ZTest Always
			Program ""vp"" {
				SubProgram ""gles "" {
					Bind ""vertex"" Vertex
					Bind ""color"" Color
					""!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
varying lowp vec4 xlv_COLOR;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
varying lowp vec4 xlv_COLOR;
void main() {
	gl_FragColor = xlv_COLOR;
}
#endif""
				}
			}
		}
	}
}";

        RenderTexture m_Target;

        [SetUp]
        public void DrawIntoATexture()
        {
            m_Target = new RenderTexture(kSize, kSize, 16);
            Assert.IsTrue(m_Target.Create());
            RenderTexture.active = m_Target;
            GL.Viewport(new Rect(0, 0, kSize, kSize));
            GL.Clear(true, true, Color.black);
            GL.PushMatrix();
            GL.LoadOrtho();
        }

        [TearDown]
        public void BackToTheScreen()
        {
            GL.PopMatrix();
            RenderTexture.active = null;
            Object.DestroyImmediate(m_Target);
        }

        static Color32[] ReadBack()
        {
            var read = new Texture2D(kSize, kSize, TextureFormat.ARGB32, false);
            read.ReadPixels(new Rect(0, 0, kSize, kSize), 0, 0, false);
            Color32[] pixels = read.GetPixels32();
            Object.DestroyImmediate(read);
            return pixels;
        }

        static void AssertPixel(Color expected, Color32[] pixels, int x, int y, string what)
        {
            Color32 drawn = pixels[y * kSize + x];
            const int tolerance = 3;
            Assert.AreEqual(Mathf.Clamp01(expected.r) * 255, drawn.r, tolerance, what + " red at " + x + ", " + y);
            Assert.AreEqual(Mathf.Clamp01(expected.g) * 255, drawn.g, tolerance, what + " green at " + x + ", " + y);
            Assert.AreEqual(Mathf.Clamp01(expected.b) * 255, drawn.b, tolerance, what + " blue at " + x + ", " + y);
        }

        // A unit quad around the origin facing +z, as a script builds one.
        static Mesh BuildQuad()
        {
            var mesh = new Mesh();
            mesh.vertices = new[] { new Vector3(-0.5f, -0.5f, 0), new Vector3(0.5f, -0.5f, 0),
                                    new Vector3(0.5f, 0.5f, 0), new Vector3(-0.5f, 0.5f, 0) };
            mesh.uv = new[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(1, 1), new Vector2(0, 1) };
            mesh.triangles = new[] { 0, 1, 2, 0, 2, 3 };
            mesh.RecalculateNormals();
            mesh.RecalculateBounds();
            return mesh;
        }

        [Test]
        public void AScriptBuiltLitQuadMatchesLambert()
        {
            Mesh quad = BuildQuad();
            var material = new Material(kLitShader);
            var albedo = new Color(0.9f, 0.7f, 0.5f, 1);
            var ambient = new Color(0.2f, 0.15f, 0.1f, 1);
            var lightColor = new Color(1.0f, 0.9f, 0.8f, 1);
            Vector3 towardsLight = new Vector3(0.3f, 0.4f, 1.0f).normalized;
            material.color = albedo;
            material.SetColor("_Ambient", ambient);
            material.SetColor("_LightColor", lightColor);
            material.SetVector("_TowardsLight", towardsLight);
            Quaternion[] turns = { Quaternion.identity, Quaternion.Euler(0, 50, 0), Quaternion.Euler(-60, 0, 0) };
            // Three quads side by side, each turned its own way.
            for (int i = 0; i < turns.Length; ++i)
            {
                Assert.IsTrue(material.SetPass(0));
                var matrix =
                    Matrix4x4.TRS(new Vector3((i + 0.5f) / 3, 0.5f, 0), turns[i], new Vector3(0.25f, 0.25f, 0.25f));
                Graphics.DrawMeshNow(quad, matrix);
            }
            Color32[] pixels = ReadBack();
            for (int i = 0; i < turns.Length; ++i)
            {
                Vector3 normal = turns[i] * Vector3.forward;
                float lambert = Mathf.Max(0, Vector3.Dot(normal, towardsLight));
                Color expected = albedo * (ambient + lightColor * lambert);
                int x = (int)((i + 0.5f) / 3 * kSize);
                AssertPixel(expected, pixels, x, kSize / 2, "quad " + i);
            }
            AssertPixel(Color.black, pixels, 1, 1, "the clear colour");
            AssertPixel(Color.black, pixels, kSize / 2, kSize - 2, "the clear colour");
            Object.DestroyImmediate(quad);
            Object.DestroyImmediate(material);
        }

        // Lit by the device's vertex lights alone: white, with no ambient of its own.
        const string kVertexLitShader = @"Shader ""Tests/VertexLit"" {
	SubShader {
		Pass {
			Cull Off
			Material { Diffuse (1, 1, 1, 1) Ambient (0, 0, 0, 1) }
			Lighting On
		}
	}
}";

        // The lights a script hands over light the immediate draws after them; null and dead ones are
        // left out, and no lights leave the quad dark.
        [Test]
        public void ScriptSetVertexLightsLightTheImmediateDraws()
        {
            Mesh quad = BuildQuad();
            var material = new Material(kVertexLitShader);
            var lamp = new GameObject("Lamp", typeof(Light));
            lamp.light.type = LightType.Directional;
            lamp.light.color = new Color(1f, 0.5f, 0.25f, 1f);
            lamp.transform.rotation = Quaternion.Euler(0, 180, 0); // shining along -z onto the quad's face
            var gone = new GameObject("Gone", typeof(Light));
            Light dead = gone.light;
            Object.DestroyImmediate(gone);
            var sets = new[] { new Light[0], new[] { lamp.light }, new[] { null, dead, lamp.light } };
            for (int i = 0; i < sets.Length; ++i)
            {
                Graphics.SetupVertexLights(sets[i]);
                Assert.IsTrue(material.SetPass(0));
                Graphics.DrawMeshNow(quad, Matrix4x4.TRS(new Vector3((i + 0.5f) / 3, 0.5f, 0), Quaternion.identity,
                                                         new Vector3(0.25f, 0.25f, 0.25f)));
            }
            Color32[] pixels = ReadBack();
            Color32 dark = pixels[kSize / 2 * kSize + kSize / 6], lit = pixels[kSize / 2 * kSize + kSize / 2];
            Assert.That(dark.r + dark.g + dark.b, Is.LessThan(12), "no lights: " + dark);
            Assert.That(lit.r, Is.GreaterThan(100), "lit by the lamp: " + lit);
            Assert.That(lit.r, Is.GreaterThan(lit.g + 30), "in the lamp's colour: " + lit);
            Assert.That(lit.g, Is.GreaterThan(lit.b + 15), "in the lamp's colour: " + lit);
            AssertPixel(lit, pixels, 5 * kSize / 6, kSize / 2, "the live lamp alone of the three");
            Object.DestroyImmediate(lamp);
            Object.DestroyImmediate(quad);
            Object.DestroyImmediate(material);
        }

        [Test]
        public void OneSubMeshOrAllAreDrawn()
        {
            Mesh quad = BuildQuad();
            quad.subMeshCount = 2;
            quad.SetTriangles(new[] { 0, 1, 2 }, 0);
            quad.SetTriangles(new[] { 0, 2, 3 }, 1);
            quad.colors = new[] { Color.white, Color.white, Color.white, Color.white };
            var material = new Material(kVertexColorShader);
            Assert.IsTrue(material.SetPass(0));
            Matrix4x4 left =
                Matrix4x4.TRS(new Vector3(0.25f, 0.5f, 0), Quaternion.identity, new Vector3(0.5f, 0.5f, 1));
            Matrix4x4 right =
                Matrix4x4.TRS(new Vector3(0.75f, 0.5f, 0), Quaternion.identity, new Vector3(0.5f, 0.5f, 1));
            Graphics.DrawMeshNow(quad, left, 0);
            Graphics.DrawMeshNow(quad, right);
            Color32[] pixels = ReadBack();
            // Sub-mesh 0 is the lower right half of the quad.
            AssertPixel(Color.white, pixels, 12, 10, "sub-mesh 0");
            AssertPixel(Color.black, pixels, 4, 22, "sub-mesh 1 left out");
            AssertPixel(Color.white, pixels, 28, 10, "every sub-mesh, first");
            AssertPixel(Color.white, pixels, 20, 22, "every sub-mesh, second");
            Object.DestroyImmediate(quad);
            Object.DestroyImmediate(material);
        }

        [Test]
        public void ARendererDrawsAtOnceUnderItsTransform()
        {
            Mesh quad = BuildQuad();
            quad.colors = new[] { Color.green, Color.green, Color.green, Color.green };
            var go = new GameObject("drawn at once");
            ((MeshFilter)go.AddComponent(typeof(MeshFilter))).sharedMesh = quad;
            var renderer = (Renderer)go.AddComponent("MeshRenderer");
            go.transform.position = new Vector3(0.75f, 0.25f, 0);
            go.transform.localScale = new Vector3(0.5f, 0.5f, 1);
            var material = new Material(kVertexColorShader);
            renderer.sharedMaterial = material;
            Assert.IsTrue(material.SetPass(0));
            renderer.Render(0);
            Color32[] pixels = ReadBack();
            AssertPixel(Color.green, pixels, 24, 8, "inside the renderer's quad");
            AssertPixel(Color.black, pixels, 8, 24, "outside it");
            Object.DestroyImmediate(material.shader);
            RenderingPlayer.ForgetLog();
            renderer.Render(0);
            Assert.IsTrue(RenderingPlayer.Logged("Render requires material.SetPass before!"));
            Object.DestroyImmediate(go);
            Object.DestroyImmediate(quad);
        }

        [Test]
        public void ImmediatePrimitivesDrawTheirVertexColours()
        {
            var material = new Material(kVertexColorShader);
            Assert.IsTrue(material.SetPass(0));
            GL.Begin(GL.QUADS);
            GL.Color(Color.red);
            GL.Vertex3(0, 0, 0);
            GL.Vertex3(0.5f, 0, 0);
            GL.Vertex(new Vector3(0.5f, 1, 0));
            GL.Vertex3(0, 1, 0);
            GL.End();
            GL.Begin(GL.TRIANGLES);
            GL.Color(Color.green);
            GL.Vertex3(0.5f, 0, 0);
            GL.Vertex3(1, 0, 0);
            GL.Vertex3(1, 1, 0);
            GL.End();
            Color32[] pixels = ReadBack();
            AssertPixel(Color.red, pixels, 4, 4, "the quad");
            AssertPixel(Color.red, pixels, 12, 28, "the quad's second triangle");
            AssertPixel(Color.green, pixels, 30, 4, "the triangle");
            AssertPixel(Color.black, pixels, 18, 28, "outside the triangle");
            foreach (int mode in new[] { 0, 2, 6 })
                Assert.Throws<ZiruzException>(() => GL.Begin(mode), "mode " + mode);
            Object.DestroyImmediate(material);
        }

        [Test]
        public void DrawingWithoutAPassIsRefusedAndADeadMeshRaises()
        {
            Mesh quad = BuildQuad();
            var material = new Material(kVertexColorShader);
            Assert.IsTrue(material.SetPass(0));
            Object.DestroyImmediate(material.shader);
            RenderingPlayer.ForgetLog();
            Graphics.DrawMeshNow(quad, Vector3.zero, Quaternion.identity);
            Assert.IsTrue(RenderingPlayer.Logged("DrawMesh requires material.SetPass before!"),
                          "the pass's shader went with its material");
            var other = new Material(kVertexColorShader);
            Assert.IsTrue(other.SetPass(0));
            Object.DestroyImmediate(quad);
            Assert.Throws<NullReferenceException>(() => Graphics.DrawMeshNow(quad, Matrix4x4.identity));
            Object.DestroyImmediate(other);
        }

        [Test]
        public void MatricesAreSavedAndRestoredTogether()
        {
            Matrix4x4 turned = Matrix4x4.TRS(new Vector3(1, 2, 3), Quaternion.Euler(10, 20, 30), Vector3.one);
            GL.modelview = turned;
            GL.PushMatrix();
            GL.LoadIdentity();
            Assert.AreEqual(Matrix4x4.identity, GL.modelview);
            GL.MultMatrix(turned);
            Assert.AreEqual(turned, GL.modelview, "MultMatrix replaces the world matrix under an identity view");
            GL.LoadPixelMatrix(0, 640, 0, 480);
            GL.PopMatrix();
            Assert.AreEqual(turned, GL.modelview);
            Matrix4x4 projection = Matrix4x4.Perspective(60, 1.5f, 0.3f, 100);
            Assert.AreEqual(projection, GL.GetGPUProjectionMatrix(projection, true), "GL clip space needs no change");
            GL.PopMatrix();
            RenderingPlayer.ForgetLog();
            GL.PopMatrix();
            Assert.IsTrue(RenderingPlayer.Logged("Matrix stack empty"), "a pop with nothing saved");
            GL.PushMatrix();
        }

        [Test]
        public void RenderTexturesKeepTheirSettings()
        {
            var rt = new RenderTexture(256, 128, 24);
            Assert.AreEqual(256, rt.width);
            Assert.AreEqual(128, rt.height);
            Assert.AreEqual(24, rt.depth);
            Assert.IsFalse(rt.sRGB);
            Assert.IsFalse(new RenderTexture(4, 4, 0, (RenderTextureFormat)7, RenderTextureReadWrite.sRGB).sRGB,
                           "sRGB reads and writes only in linear colour space");
            var depths = new[] { new { set = 8, read = 16 }, new { set = 32, read = 24 }, new { set = -5, read = 0 },
                                 new { set = 16, read = 16 } };
            foreach (var d in depths)
            {
                rt.depth = d.set;
                Assert.AreEqual(d.read, rt.depth, "depth " + d.set);
            }
            Assert.IsTrue(rt.isPowerOfTwo);
            rt.width = 100;
            rt.isPowerOfTwo = true;
            Assert.IsFalse(rt.isPowerOfTwo, "computed from the size, whatever was assigned");
            Assert.IsFalse(rt.IsCreated());
            Assert.IsTrue(rt.Create());
            Assert.IsTrue(rt.IsCreated());
            RenderingPlayer.ForgetLog();
            rt.width = 64;
            Assert.AreEqual(100, rt.width, "a created texture keeps its size");
            rt.Release();
            Assert.IsFalse(rt.IsCreated());
            Assert.AreEqual(Vector2.zero, rt.GetTexelOffset());
            Object.DestroyImmediate(rt);
        }

        [Test]
        public void RenderBuffersNameTheirTexture()
        {
            RenderBuffer screen = new RenderTexture(4, 4, 0).colorBuffer;
            RenderTexture.active = null;
            Assert.AreEqual(default(RenderBuffer), Graphics.activeColorBuffer, "the screen has an empty record");
            var rt = new RenderTexture(8, 8, 16);
            RenderBuffer color = rt.colorBuffer;
            Assert.IsTrue(rt.IsCreated(), "asking for a buffer makes the surfaces");
            Graphics.SetRenderTarget(color, rt.depthBuffer);
            Assert.AreSame(rt, RenderTexture.active);
            Assert.AreEqual(color, Graphics.activeColorBuffer);
            RenderingPlayer.ForgetLog();
            Graphics.SetRenderTarget(color, default(RenderBuffer));
            Assert.IsTrue(RenderingPlayer.Logged("You're trying to set depth buffer from the screen."));
            Graphics.SetRenderTarget(new RenderBuffer[0], rt.depthBuffer);
            Assert.IsTrue(RenderingPlayer.Logged("Invalid color buffer count for SetRenderTarget"));
            Graphics.SetRenderTarget(new[] { color }, rt.depthBuffer);
            Assert.AreSame(rt, RenderTexture.active);
            Graphics.SetRenderTarget((RenderTexture)null);
            Assert.IsNull(RenderTexture.active);
            Object.DestroyImmediate(rt);
            Assert.AreEqual(default(RenderBuffer), rt.colorBuffer, "a dead texture gives the empty record");
            Assert.AreNotEqual(default(RenderBuffer), screen);
            RenderTexture temporary = RenderTexture.GetTemporary(16, 16);
            Assert.AreEqual(16, temporary.width);
            Assert.AreEqual(0, temporary.depth);
            RenderTexture.ReleaseTemporary(temporary);
            RenderTexture.active = m_Target;
        }

        // A flat colour program, for the variant of those keywords.
        static string FlatVariant(string keywords, string colour)
        {
            return @"
				SubProgram ""gles "" {
					Keywords { " +
                   keywords + @" }
					Bind ""vertex"" Vertex
					""!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(" +
                   colour + @"); }
#endif""
				}";
        }

        // Blue without keywords, red under "TESTS_TINT_RED", green under "SPOT" (keyword 0).
        static readonly string kKeyedShader = @"Shader ""Tests/Keyed"" {
	SubShader {
		Pass {
			Cull Off
			Program ""vp"" {" + FlatVariant("", "0.0, 0.0, 1.0, 1.0") +
                                              FlatVariant(@"""TESTS_TINT_RED""", "1.0, 0.0, 0.0, 1.0") +
                                              FlatVariant(@"""SPOT""", "0.0, 1.0, 0.0, 1.0") + @"
			}
		}
	}
}";

        // Draws the quad over the whole target with the material's first pass.
        static Color32[] DrawFilling(Mesh quad, Material material)
        {
            GL.Clear(true, true, Color.black);
            Assert.IsTrue(material.SetPass(0));
            Graphics.DrawMeshNow(quad, Matrix4x4.TRS(new Vector3(0.5f, 0.5f, 0), Quaternion.identity, Vector3.one));
            return ReadBack();
        }

        static void AssertCentre(Color expected, Mesh quad, Material material, string what)
        {
            AssertPixel(expected, DrawFilling(quad, material), kSize / 2, kSize / 2, what);
        }

        [Test]
        public void GlobalKeywordsPickTheProgramVariantAndANameBeyondTheSixtyFourthHasNoBit()
        {
            Mesh quad = BuildQuad();
            var material = new Material(kKeyedShader);
            // The render loops' own keyword keeps its number for the tests after this one.
            Shader.DisableKeyword("ENABLE_LOD_FADE");
            var cases = new[] {
                new { keywords = new string[0], expected = Color.blue, what = "no keyword" },
                new { keywords = new[] { "TESTS_TINT_RED" }, expected = Color.red, what = "its own keyword" },
                new { keywords = new[] { "SPOT" }, expected = Color.green, what = "a built-in keyword" },
                new { keywords = new[] { "SPOT", "TESTS_TINT_RED" }, expected = Color.red,
                      what = "a tie goes to the first" },
                new { keywords = new[] { "TESTS_UNUSED" }, expected = Color.blue, what = "a keyword no variant has" },
            };
            foreach (var c in cases)
            {
                foreach (string keyword in c.keywords)
                    Shader.EnableKeyword(keyword);
                AssertCentre(c.expected, quad, material, c.what);
                foreach (string keyword in c.keywords)
                    Shader.DisableKeyword(keyword);
                AssertCentre(Color.blue, quad, material, c.what + ", then off");
            }
            // Sixty-four new names fill the table whatever it held; the next has no bit, so it cannot
            // switch keyword 0 on through a wrapped shift.
            for (int i = 0; i < 64; ++i)
                Shader.DisableKeyword("TESTS_FILL_" + i);
            Shader.EnableKeyword("TESTS_SIXTY_FIFTH");
            AssertCentre(Color.blue, quad, material, "a name past the table");
            Shader.DisableKeyword("TESTS_SIXTY_FIFTH");
            Shader.EnableKeyword("SPOT");
            AssertCentre(Color.green, quad, material, "numbered keywords still switch");
            Shader.DisableKeyword("SPOT");
            Object.DestroyImmediate(quad);
            Object.DestroyImmediate(material);
        }

        // The global texture's texel a stage samples, left and right on the target.
        const string kGlobalTextureShader = @"Shader ""Tests/GlobalTexture"" {
	SubShader { Pass { Cull Off ZTest Always SetTexture [_TestsGlobalTex] { combine texture } } }
}";

        static Texture2D RedLeftGreenRight()
        {
            var texture = new Texture2D(2, 1, TextureFormat.ARGB32, false);
            texture.SetPixels(new[] { Color.red, Color.green });
            texture.filterMode = FilterMode.Point;
            texture.wrapMode = TextureWrapMode.Clamp;
            texture.Apply();
            return texture;
        }

        static void AssertHalves(Color left, Color right, Color32[] pixels, string what)
        {
            AssertPixel(left, pixels, kSize / 4, kSize / 2, what + ", left");
            AssertPixel(right, pixels, kSize * 3 / 4, kSize / 2, what + ", right");
        }

        [Test]
        public void AGlobalTextureTakesItsMatrixAndCoordinateGenerationByName()
        {
            Mesh quad = BuildQuad();
            Texture2D texture = RedLeftGreenRight();
            // The generation mode of a name with no global texture yet is not kept for it.
            Shader.SetGlobalTexGenMode("_TestsGlobalTex", TexGenMode.EyeLinear);
            Shader.SetGlobalTextureMatrixName("_TestsGlobalTex", "_TestsShift");
            Shader.SetGlobalTexture("_TestsGlobalTex", texture);
            var material = new Material(kGlobalTextureShader);
            AssertHalves(Color.red, Color.green, DrawFilling(quad, material), "the mesh's coordinates");

            // Half a texture to the right: clamped, every fragment samples the right texel.
            Shader.SetGlobalMatrix("_TestsShift",
                                   Matrix4x4.TRS(new Vector3(0.5f, 0, 0), Quaternion.identity, Vector3.one));
            Shader.SetGlobalTextureMatrixName("_TestsGlobalTex", "_TestsShift");
            AssertHalves(Color.green, Color.green, DrawFilling(quad, material), "through the global matrix");
            Shader.SetGlobalMatrix("_TestsShift", Matrix4x4.identity);

            // Coordinates from the eye-space position: a mesh whose coordinates are all 0 shows both texels.
            quad.uv = new[] { Vector2.zero, Vector2.zero, Vector2.zero, Vector2.zero };
            AssertHalves(Color.red, Color.red, DrawFilling(quad, material), "the mesh's coordinates, all 0");
            Shader.SetGlobalTexGenMode("_TestsGlobalTex", TexGenMode.EyeLinear);
            AssertHalves(Color.red, Color.green, DrawFilling(quad, material), "eye-space positions");
            Shader.SetGlobalTexGenMode("_TestsGlobalTex", TexGenMode.None);
            Object.DestroyImmediate(quad);
            Object.DestroyImmediate(material);
            Object.DestroyImmediate(texture);
        }

        [Test]
        public void GizmosAcceptEverythingAndKeepNothing()
        {
            Gizmos.color = Color.red;
            Gizmos.matrix = Matrix4x4.Scale(new Vector3(2, 2, 2));
            Assert.AreEqual(Color.white, Gizmos.color);
            Assert.AreEqual(Matrix4x4.identity, Gizmos.matrix);
            Gizmos.DrawLine(Vector3.zero, Vector3.one);
            Gizmos.DrawRay(new Ray(Vector3.zero, Vector3.up));
            Gizmos.DrawWireCube(Vector3.zero, Vector3.one);
            Gizmos.DrawIcon(Vector3.zero, null);
            Gizmos.DrawGUITexture(new Rect(0, 0, 1, 1), null);
            Color32[] pixels = ReadBack();
            AssertPixel(Color.black, pixels, kSize / 2, kSize / 2, "nothing drawn");
        }
    }
}
