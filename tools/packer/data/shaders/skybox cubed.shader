// A sky from one cube map, sampled along each vertex's direction, tinted, drawn behind everything.
Shader "RenderFX/Skybox Cubed" {
	Properties {
		_Tint ("Tint Color", Color) = (0.5, 0.5, 0.5, 0.5)
		_Tex ("Cubemap", Cube) = "white" {}
	}
	SubShader {
		Tags { "Queue" = "Background" "RenderType" = "Background" }
		Cull Off
		ZWrite Off
		Fog { Mode Off }
		Pass {
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec3 xlv_TEXCOORD0;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_TEXCOORD0 = _glesMultiTexCoord0.xyz;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform samplerCube _Tex;
uniform lowp vec4 _Tint;
varying highp vec3 xlv_TEXCOORD0;
void main() { gl_FragColor = 2.0 * textureCube(_Tex, xlv_TEXCOORD0) * _Tint; }
#endif"
				}
			}
		}
	}
	SubShader {
		Tags { "Queue" = "Background" "RenderType" = "Background" }
		Cull Off
		ZWrite Off
		Fog { Mode Off }
		Color [_Tint]
		Pass { SetTexture [_Tex] { combine texture +- primary, texture * primary } }
	}
	Fallback Off
}
