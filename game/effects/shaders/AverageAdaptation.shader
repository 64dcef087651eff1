// The history moved toward the current average by the rate (adaptation x), held between the
// lowest and highest averages (y and z).
Shader "Effects/AverageAdaptation" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_CurrentTex ("Current average", 2D) = "grey" {}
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
uniform sampler2D _CurrentTex;
uniform highp vec4 _Adaptation;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	float current = texture2D(_CurrentTex, vec2(0.5)).r;
	gl_FragColor = vec4(vec3(clamp(mix(c.r, current, _Adaptation.x), _Adaptation.y, _Adaptation.z)), 1.0);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
