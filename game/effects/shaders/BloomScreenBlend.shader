// The bloom's blends, the bloom in the main texture and the frame in the colour buffer. Pass 0: the
// screen blend 1 - (1 - frame)(1 - bloom x intensity). Pass 1: the frame plus bloom x intensity.
// Pass 2: a plain (downsampling) copy. Pass 3: the texture times the colour buffer (a mask).
Shader "Effects/BloomScreenBlend" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_ColorBuffer ("Frame", 2D) = "black" {}
		_Intensity ("Intensity", Float) = 1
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
uniform sampler2D _ColorBuffer;
uniform float _Intensity;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	vec4 frame = texture2D(_ColorBuffer, xlv_TEXCOORD0);
	gl_FragColor = vec4(1.0 - (1.0 - frame.rgb) * (1.0 - c.rgb * _Intensity), frame.a);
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
uniform sampler2D _ColorBuffer;
uniform float _Intensity;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	vec4 frame = texture2D(_ColorBuffer, xlv_TEXCOORD0);
	gl_FragColor = vec4(frame.rgb + c.rgb * _Intensity, frame.a);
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
uniform sampler2D _ColorBuffer;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	gl_FragColor = c * texture2D(_ColorBuffer, xlv_TEXCOORD0);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
