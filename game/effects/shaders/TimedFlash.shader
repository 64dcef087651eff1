// The timed screen effect: the frame at the base level, and a warm glow of the strength (full at 20)
// around the screen position, falling to nothing a quarter of the screen away.
Shader "Effects/TimedFlash" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_BaseLevel ("Base level", Float) = 1
		_Strength ("Strength", Float) = 0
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
uniform float _BaseLevel;
uniform float _Strength;
uniform highp vec4 _ScreenPosition;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	float near = max(0.0, 1.0 - 4.0 * distance(xlv_TEXCOORD0, _ScreenPosition.xy));
	gl_FragColor = vec4(c.rgb * _BaseLevel + vec3(1.0, 0.5, 0.25) * (_Strength / 20.0) * near, c.a);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
