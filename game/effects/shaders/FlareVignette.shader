// Darkens toward the edges by the vignette amount: the colour times 1 - amount x min(2d, 1)^2.
Shader "Effects/FlareVignette" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_Vignette ("Vignette", Float) = 1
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
uniform float _Vignette;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	float d = min(2.0 * distance(xlv_TEXCOORD0, vec2(0.5)), 1.0);
	gl_FragColor = vec4(c.rgb * (1.0 - _Vignette * d * d), c.a);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
