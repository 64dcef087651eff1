// One direction of the separable blur: five taps at -2, -1, 0, 1 and 2 offsets, weighted 0.1, 0.2,
// 0.4, 0.2 and 0.1.
Shader "Effects/SeparableBlur" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_Offsets ("Offsets", Vector) = (0, 0, 0, 0)
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _MainTex;
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	vec2 o = _Offsets.xy;
	gl_FragColor = c * 0.4 + (texture2D(_MainTex, xlv_TEXCOORD0 + o) + texture2D(_MainTex, xlv_TEXCOORD0 - o)) * 0.2 +
		(texture2D(_MainTex, xlv_TEXCOORD0 + 2.0 * o) + texture2D(_MainTex, xlv_TEXCOORD0 - 2.0 * o)) * 0.1;
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
