// The average of the four taps of a multi-tap blit.
Shader "Effects/ConeTap" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					Bind "texcoord1" TexCoord1
					Bind "texcoord2" TexCoord2
					Bind "texcoord3" TexCoord3
					"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
attribute highp vec4 _glesMultiTexCoord2;
attribute highp vec4 _glesMultiTexCoord3;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
varying highp vec2 xlv_TEXCOORD2;
varying highp vec2 xlv_TEXCOORD3;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
	xlv_TEXCOORD1 = _glesMultiTexCoord1.xy;
	xlv_TEXCOORD2 = _glesMultiTexCoord2.xy;
	xlv_TEXCOORD3 = _glesMultiTexCoord3.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _MainTex;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
varying highp vec2 xlv_TEXCOORD2;
varying highp vec2 xlv_TEXCOORD3;
void main() {
	vec4 sum = texture2D(_MainTex, xlv_TEXCOORD0) + texture2D(_MainTex, xlv_TEXCOORD1) +
		texture2D(_MainTex, xlv_TEXCOORD2) + texture2D(_MainTex, xlv_TEXCOORD3);
	gl_FragColor = sum * 0.25;
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
