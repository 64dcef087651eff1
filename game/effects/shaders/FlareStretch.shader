// Stretched flares. Pass 0: a copy. Pass 1: seven equal taps across the stretch width times the
// offset, sideways. Pass 2: the bright parts, (colour - threshold x) x threshold y, tinted. Pass 3: a copy.
Shader "Effects/FlareStretch" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_StretchWidth ("Stretch", Float) = 3.5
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
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	gl_FragColor = c;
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
uniform highp vec4 _Offsets;
uniform float _StretchWidth;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	vec2 o = vec2(_Offsets.x * _StretchWidth / 3.0, 0.0);
	vec4 sum = c;
	for (int k = 1; k <= 3; ++k)
		sum += texture2D(_MainTex, xlv_TEXCOORD0 + float(k) * o) + texture2D(_MainTex, xlv_TEXCOORD0 - float(k) * o);
	gl_FragColor = sum / 7.0;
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
uniform highp vec4 _Threshold;
uniform highp vec4 _Tint;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	gl_FragColor = vec4(max(c.rgb - _Threshold.x, 0.0) * _Threshold.y * _Tint.rgb, 1.0);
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
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	gl_FragColor = c;
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
