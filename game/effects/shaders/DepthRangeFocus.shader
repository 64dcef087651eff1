// Depth of field over background and foreground layers. The curve: x and y the start and end curves'
// factors, z half the focal size, w the focal depth, all in normalised depth. Pass 3: the frame, the
// circle of confusion (coc) behind the focus in alpha; pass 5: the coc before it. Pass 0: the frame
// mixed by its coc toward the blurred background; pass 4: the frame under the blurred foreground by
// its alpha times the extrusion. Passes 2 and 1: the background's coc in red and the foreground's in
// blue, over green where sharp. Pass 6: four taps at half-texel diagonals of the target. Pass 11: the
// pixels brighter than the luminance threshold (y) and than their neighbours by the contrast
// threshold (x), their coc kept, others transparent black. Pass 8 adds the frame to the target;
// passes 7, 9 and 10 copy it.
Shader "Effects/DepthRangeFocus" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_TapMedium ("Medium", 2D) = "black" {}
		_TapLowBackground ("Background", 2D) = "black" {}
		_TapLowForeground ("Foreground", 2D) = "black" {}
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
uniform sampler2D _TapMedium;
uniform sampler2D _TapLowBackground;
uniform sampler2D _TapLowForeground;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp vec4 _BokehThreshold;
uniform highp float _ForegroundBlurExtrude;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion beyond half the focal size (z) on either side of the focal depth (w),
// rising by the end curve's factor (y) behind it and the start curve's (x) before it.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	gl_FragColor = vec4(mix(c.rgb, texture2D(_TapLowBackground, xlv_TEXCOORD0).rgb, c.a), 1.0);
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
uniform sampler2D _TapMedium;
uniform sampler2D _TapLowBackground;
uniform sampler2D _TapLowForeground;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp vec4 _BokehThreshold;
uniform highp float _ForegroundBlurExtrude;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion beyond half the focal size (z) on either side of the focal depth (w),
// rising by the end curve's factor (y) behind it and the start curve's (x) before it.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main() {
	highp float coc = texture2D(_TapLowForeground, xlv_TEXCOORD0).a;
	gl_FragColor = vec4(0.0, 1.0 - coc, coc, 1.0);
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
uniform sampler2D _TapMedium;
uniform sampler2D _TapLowBackground;
uniform sampler2D _TapLowForeground;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp vec4 _BokehThreshold;
uniform highp float _ForegroundBlurExtrude;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion beyond half the focal size (z) on either side of the focal depth (w),
// rising by the end curve's factor (y) behind it and the start curve's (x) before it.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main() {
	highp float coc = texture2D(_MainTex, xlv_TEXCOORD0).a;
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
uniform highp vec4 _MainTex_TexelSize;
uniform sampler2D _TapMedium;
uniform sampler2D _TapLowBackground;
uniform sampler2D _TapLowForeground;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp vec4 _BokehThreshold;
uniform highp float _ForegroundBlurExtrude;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion beyond half the focal size (z) on either side of the focal depth (w),
// rising by the end curve's factor (y) behind it and the start curve's (x) before it.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main() {
	gl_FragColor = vec4(texture2D(_MainTex, xlv_TEXCOORD0).rgb, Behind(Depth()));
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
uniform sampler2D _TapMedium;
uniform sampler2D _TapLowBackground;
uniform sampler2D _TapLowForeground;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp vec4 _BokehThreshold;
uniform highp float _ForegroundBlurExtrude;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion beyond half the focal size (z) on either side of the focal depth (w),
// rising by the end curve's factor (y) behind it and the start curve's (x) before it.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	vec4 f = texture2D(_TapLowForeground, xlv_TEXCOORD0);
	gl_FragColor = vec4(mix(c.rgb, f.rgb, clamp(f.a * _ForegroundBlurExtrude, 0.0, 1.0)), 1.0);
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
uniform sampler2D _TapMedium;
uniform sampler2D _TapLowBackground;
uniform sampler2D _TapLowForeground;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp vec4 _BokehThreshold;
uniform highp float _ForegroundBlurExtrude;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion beyond half the focal size (z) on either side of the focal depth (w),
// rising by the end curve's factor (y) behind it and the start curve's (x) before it.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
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
uniform highp vec4 _MainTex_TexelSize;
uniform sampler2D _TapMedium;
uniform sampler2D _TapLowBackground;
uniform sampler2D _TapLowForeground;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp vec4 _BokehThreshold;
uniform highp float _ForegroundBlurExtrude;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion beyond half the focal size (z) on either side of the focal depth (w),
// rising by the end curve's factor (y) behind it and the start curve's (x) before it.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main() {
	highp vec2 o = 0.5 * _InvRenderTargetSize.xy;
	gl_FragColor = (texture2D(_MainTex, xlv_TEXCOORD0 + o) + texture2D(_MainTex, xlv_TEXCOORD0 - o) +
		texture2D(_MainTex, xlv_TEXCOORD0 + vec2(o.x, -o.y)) + texture2D(_MainTex, xlv_TEXCOORD0 - vec2(o.x, -o.y))) * 0.25;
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
uniform sampler2D _TapMedium;
uniform sampler2D _TapLowBackground;
uniform sampler2D _TapLowForeground;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp vec4 _BokehThreshold;
uniform highp float _ForegroundBlurExtrude;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion beyond half the focal size (z) on either side of the focal depth (w),
// rising by the end curve's factor (y) behind it and the start curve's (x) before it.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main() {
	gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0);
}
#endif"
				}
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Blend One One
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
uniform sampler2D _TapMedium;
uniform sampler2D _TapLowBackground;
uniform sampler2D _TapLowForeground;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp vec4 _BokehThreshold;
uniform highp float _ForegroundBlurExtrude;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion beyond half the focal size (z) on either side of the focal depth (w),
// rising by the end curve's factor (y) behind it and the start curve's (x) before it.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main() {
	gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0);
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
uniform sampler2D _TapMedium;
uniform sampler2D _TapLowBackground;
uniform sampler2D _TapLowForeground;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp vec4 _BokehThreshold;
uniform highp float _ForegroundBlurExtrude;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion beyond half the focal size (z) on either side of the focal depth (w),
// rising by the end curve's factor (y) behind it and the start curve's (x) before it.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main() {
	gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0);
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
uniform sampler2D _TapMedium;
uniform sampler2D _TapLowBackground;
uniform sampler2D _TapLowForeground;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp vec4 _BokehThreshold;
uniform highp float _ForegroundBlurExtrude;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion beyond half the focal size (z) on either side of the focal depth (w),
// rising by the end curve's factor (y) behind it and the start curve's (x) before it.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main() {
	gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0);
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
uniform sampler2D _TapMedium;
uniform sampler2D _TapLowBackground;
uniform sampler2D _TapLowForeground;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _InvRenderTargetSize;
uniform highp vec4 _BokehThreshold;
uniform highp float _ForegroundBlurExtrude;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion beyond half the focal size (z) on either side of the focal depth (w),
// rising by the end curve's factor (y) behind it and the start curve's (x) before it.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.z) * _CurveParams.y, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - _CurveParams.z - d) * _CurveParams.x, 0.0, 1.0);
}
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	highp vec2 t = _MainTex_TexelSize.xy;
	vec3 around = (texture2D(_MainTex, xlv_TEXCOORD0 + vec2(t.x, 0.0)).rgb + texture2D(_MainTex, xlv_TEXCOORD0 - vec2(t.x, 0.0)).rgb +
		texture2D(_MainTex, xlv_TEXCOORD0 + vec2(0.0, t.y)).rgb + texture2D(_MainTex, xlv_TEXCOORD0 - vec2(0.0, t.y)).rgb) * 0.25;
	const vec3 weights = vec3(0.3, 0.59, 0.11);
	highp float l = dot(c.rgb, weights);
	highp float bright = step(_BokehThreshold.y, l) * step(_BokehThreshold.x, l - dot(around, weights));
	gl_FragColor = vec4(c.rgb, c.a) * bright;
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
