// The game's glow in three passes. 0: the glow texture added over the frame. 1: the average of
// four taps at the offsets, less the threshold (parameters z) and scaled by the normalised gain
// (parameters w), into a smaller target. 2: a step of the separable blur, the pixel's own tap at two
// eighths and the taps at offsets A's two points at three eighths each. Parameters x and y are the
// configuration's, unused here.
Shader "Effects/Glow" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_GlowTex ("Glow", 2D) = "black" {}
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
uniform sampler2D _GlowTex;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	gl_FragColor = vec4(c.rgb + texture2D(_GlowTex, xlv_TEXCOORD0).rgb, c.a);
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
uniform highp vec4 _OffsetsA;
uniform highp vec4 _OffsetsB;
uniform highp vec4 _Parameters;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec2 uv = xlv_TEXCOORD0;
	vec4 sum = texture2D(_MainTex, uv + _OffsetsA.xy) + texture2D(_MainTex, uv + _OffsetsA.zw) +
		texture2D(_MainTex, uv + _OffsetsB.xy) + texture2D(_MainTex, uv + _OffsetsB.zw);
	gl_FragColor = vec4(max(sum.rgb * 0.25 - _Parameters.z, 0.0) * _Parameters.w, 1.0);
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
uniform highp vec4 _OffsetsA;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec2 uv = xlv_TEXCOORD0;
	vec4 sides = texture2D(_MainTex, uv + _OffsetsA.xy) + texture2D(_MainTex, uv + _OffsetsA.zw);
	gl_FragColor = sides * 0.375 + texture2D(_MainTex, uv) * 0.25;
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
