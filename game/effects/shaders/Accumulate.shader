// The trails: the accumulation moved toward the new frame by the blend factor.
Shader "Effects/Accumulate" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_AccumTex ("Accumulation", 2D) = "black" {}
		_BlendFactor ("Blend factor", Float) = 0.2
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
uniform sampler2D _AccumTex;
uniform float _BlendFactor;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	gl_FragColor = mix(texture2D(_AccumTex, xlv_TEXCOORD0), c, _BlendFactor);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
