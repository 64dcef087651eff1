// Darkens toward the corners: the colour times max(floor, 1 - strength * max(0, d - start)^2), d the
// distance from the frame's centre in texture units.
Shader "Effects/Vignette" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_VignetteFloor ("Floor", Float) = 0.05
		_VignetteStart ("Start", Float) = 0.2
		_VignetteStrength ("Strength", Float) = 4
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
uniform float _VignetteFloor;
uniform float _VignetteStart;
uniform float _VignetteStrength;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	float d = max(0.0, distance(xlv_TEXCOORD0, vec2(0.5)) - _VignetteStart);
	gl_FragColor = vec4(c.rgb * max(_VignetteFloor, 1.0 - _VignetteStrength * d * d), c.a);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
