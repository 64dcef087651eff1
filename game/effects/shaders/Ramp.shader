// Recolours each pixel with the ramp texture at its brightness (Rec. 601 weights) plus the ramp
// offset, clamped to the ramp's ends; alpha is kept.
Shader "Effects/Ramp" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_RampTex ("Ramp", 2D) = "grayscaleRamp" {}
		_RampOffset ("Ramp offset", Float) = 0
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
uniform sampler2D _RampTex;
uniform float _RampOffset;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	float at = clamp(dot(c.rgb, vec3(0.299, 0.587, 0.114)) + _RampOffset, 0.0, 1.0);
	gl_FragColor = vec4(texture2D(_RampTex, vec2(at, 0.5)).rgb, c.a);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
