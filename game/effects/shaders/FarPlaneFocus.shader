// Depth of field toward the far plane; the circle of confusion (coc) grows behind the focal plane
// (x, y, z, w of the curve: start, focus, end, size) as (d - focus) x size / (end - focus), before it as
// (focus - d) x size / (focus - start), both 0 .. 1. Pass 0: the frame, the coc before the focus in
// alpha. Pass 1: the frame mixed toward the blurred copy by the coc texture's alpha. Pass 2: the coc
// before the focus shown in blue. Passes 3 and 6: five taps along the offsets, 0.1, 0.2, 0.4, 0.2, 0.1.
// Pass 4: the coc texture's alpha shown in red over green where sharp. Pass 5: the frame, the larger of
// the coc behind the focus and the foreground's alpha. Pass 7: the blurred foreground, its alpha
// doubled to cover the edges it spread over.
Shader "Effects/FarPlaneFocus" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_FgTex ("Circle of confusion", 2D) = "black" {}
		_Blurred ("Blurred", 2D) = "black" {}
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
uniform sampler2D _FgTex;
uniform sampler2D _Blurred;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// Blur beyond the focal plane and before it, growing by the size per share of the way to the
// curve's end or start.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.y) * _CurveParams.w / max(_CurveParams.z - _CurveParams.y, 0.0001), 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.y - d) * _CurveParams.w / max(_CurveParams.y - _CurveParams.x, 0.0001), 0.0, 1.0);
}
void main() {
	gl_FragColor = vec4(texture2D(_MainTex, xlv_TEXCOORD0).rgb, Before(Depth()));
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
uniform sampler2D _FgTex;
uniform sampler2D _Blurred;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// Blur beyond the focal plane and before it, growing by the size per share of the way to the
// curve's end or start.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.y) * _CurveParams.w / max(_CurveParams.z - _CurveParams.y, 0.0001), 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.y - d) * _CurveParams.w / max(_CurveParams.y - _CurveParams.x, 0.0001), 0.0, 1.0);
}
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	gl_FragColor = vec4(mix(c.rgb, texture2D(_Blurred, xlv_TEXCOORD0).rgb, texture2D(_FgTex, xlv_TEXCOORD0).a), c.a);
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
uniform sampler2D _FgTex;
uniform sampler2D _Blurred;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// Blur beyond the focal plane and before it, growing by the size per share of the way to the
// curve's end or start.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.y) * _CurveParams.w / max(_CurveParams.z - _CurveParams.y, 0.0001), 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.y - d) * _CurveParams.w / max(_CurveParams.y - _CurveParams.x, 0.0001), 0.0, 1.0);
}
void main() {
	gl_FragColor = vec4(0.0, 0.0, Before(Depth()), 1.0);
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
varying highp vec2 xlv_TEXCOORD0;
void main() {
	highp vec2 o = _Offsets.xy;
	gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0) * 0.4 +
		(texture2D(_MainTex, xlv_TEXCOORD0 + o) + texture2D(_MainTex, xlv_TEXCOORD0 - o)) * 0.2 +
		(texture2D(_MainTex, xlv_TEXCOORD0 + 2.0 * o) + texture2D(_MainTex, xlv_TEXCOORD0 - 2.0 * o)) * 0.1;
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
uniform sampler2D _FgTex;
uniform sampler2D _Blurred;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// Blur beyond the focal plane and before it, growing by the size per share of the way to the
// curve's end or start.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.y) * _CurveParams.w / max(_CurveParams.z - _CurveParams.y, 0.0001), 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.y - d) * _CurveParams.w / max(_CurveParams.y - _CurveParams.x, 0.0001), 0.0, 1.0);
}
void main() {
	highp float coc = texture2D(_FgTex, xlv_TEXCOORD0).a;
	gl_FragColor = vec4(coc, 1.0 - coc, 0.0, 1.0);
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
uniform sampler2D _FgTex;
uniform sampler2D _Blurred;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// Blur beyond the focal plane and before it, growing by the size per share of the way to the
// curve's end or start.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.y) * _CurveParams.w / max(_CurveParams.z - _CurveParams.y, 0.0001), 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.y - d) * _CurveParams.w / max(_CurveParams.y - _CurveParams.x, 0.0001), 0.0, 1.0);
}
void main() {
	gl_FragColor = vec4(texture2D(_MainTex, xlv_TEXCOORD0).rgb, max(Behind(Depth()), texture2D(_FgTex, xlv_TEXCOORD0).a));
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
varying highp vec2 xlv_TEXCOORD0;
void main() {
	highp vec2 o = _Offsets.xy;
	gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0) * 0.4 +
		(texture2D(_MainTex, xlv_TEXCOORD0 + o) + texture2D(_MainTex, xlv_TEXCOORD0 - o)) * 0.2 +
		(texture2D(_MainTex, xlv_TEXCOORD0 + 2.0 * o) + texture2D(_MainTex, xlv_TEXCOORD0 - 2.0 * o)) * 0.1;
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
	gl_FragColor = vec4(c.rgb, clamp(2.0 * c.a, 0.0, 1.0));
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
