// The frame scaled so that the adapted average would show at 0.4.
Shader "Effects/AverageComposite" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_HistoryTex ("Adapted average", 2D) = "grey" {}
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
uniform sampler2D _HistoryTex;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	gl_FragColor = vec4(c.rgb * (0.4 / max(texture2D(_HistoryTex, vec2(0.5)).r, 0.01)), c.a);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
