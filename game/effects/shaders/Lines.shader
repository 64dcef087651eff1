// Lines over the frame: the colour times 1 - level * (0.5 + 0.5 sin(2 pi scale t)), t the texture's v in
// pass 0 (scan lines) and its u in pass 1 (columns).
Shader "Effects/Lines" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_LineLevel ("Level", Float) = 0.2
		_LineScale ("Scale", Float) = 18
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
uniform float _LineLevel;
uniform float _LineScale;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	gl_FragColor = vec4(c.rgb * (1.0 - _LineLevel * (0.5 + 0.5 * sin(6.2831853 * _LineScale * xlv_TEXCOORD0.y))), c.a);
}
#endif"
				}
			}
		}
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
uniform float _LineLevel;
uniform float _LineScale;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	gl_FragColor = vec4(c.rgb * (1.0 - _LineLevel * (0.5 + 0.5 * sin(6.2831853 * _LineScale * xlv_TEXCOORD0.x))), c.a);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
