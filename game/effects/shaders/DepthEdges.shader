// Edges where the depth jumps, black over the frame mixed toward the background colour by the
// edges-only amount. Pass 0: thin, the pixel before a jump to its right or above it (the two diagonals
// of its 2 x 2 block). Pass 1: thick, every pixel beside a jump among its eight neighbours.
Shader "Effects/DepthEdges" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_BgColor ("Background", Color) = (1, 1, 1, 1)
		_EdgesOnly ("Edges only", Float) = 0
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
uniform highp vec4 _MainTex_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _Sensitivity;
uniform float _EdgesOnly;
uniform lowp vec4 _BgColor;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth(highp vec2 texels) {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0 + texels * _MainTex_TexelSize.xy).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// Two depths are one surface while they differ, times the sensitivity, by less than a tenth of the
// nearer.
bool Same(highp float a, highp float b) {
	return abs(a - b) * _Sensitivity.x < 0.1 * min(a, b);
}
void Outline(bool edge) {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	gl_FragColor = (edge ? 0.0 : 1.0) * mix(c, _BgColor, _EdgesOnly);
}
void main() {
	bool same = Same(Depth(vec2(0.0, 0.0)), Depth(vec2(1.0, 1.0))) && Same(Depth(vec2(1.0, 0.0)), Depth(vec2(0.0, 1.0)));
	Outline(!same);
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
uniform highp vec4 _MainTex_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _Sensitivity;
uniform float _EdgesOnly;
uniform lowp vec4 _BgColor;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth(highp vec2 texels) {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0 + texels * _MainTex_TexelSize.xy).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// Two depths are one surface while they differ, times the sensitivity, by less than a tenth of the
// nearer.
bool Same(highp float a, highp float b) {
	return abs(a - b) * _Sensitivity.x < 0.1 * min(a, b);
}
void Outline(bool edge) {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	gl_FragColor = (edge ? 0.0 : 1.0) * mix(c, _BgColor, _EdgesOnly);
}
void main() {
	highp float centre = Depth(vec2(0.0, 0.0));
	bool same = true;
	for (int i = -1; i <= 1; ++i)
		for (int j = -1; j <= 1; ++j)
			same = same && Same(centre, Depth(vec2(float(i), float(j))));
	Outline(!same);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
