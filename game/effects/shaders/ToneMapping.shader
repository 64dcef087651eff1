// Tone mapping of a high-range frame, by luminance l = (0.2125, 0.7154, 0.0721) . rgb where an operator
// maps luminance (the colour scaled to the new one). Pass 5: e / (1 + e) per channel of e = rgb x
// exposure; 6: 1 - exp(-rgb x exposure); 7: the filmic curve of x = max(0, rgb x exposure - 0.004),
// x (6.2 x + 0.5) / (x (6.2 x + 1.7) + 0.06); 8: l x exposure mapped by e / (1 + e); 4: l mapped by the
// baked curve at l x the range scale. Pass 1: the luminance of four taps at half-texel diagonals;
// pass 9: their plain average; pass 2: the kept luminance blended toward the new one by
// 1 - exp(-speed x frame time); pass 3 a copy. Passes 0 and 10 adapt: s = middle grey / (0.001 + the
// kept luminance) x l, mapped by s (1 + s / white^2) / (1 + s) and by 1 - exp(-s).
Shader "Effects/ToneMapping" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_Curve ("Curve", 2D) = "white" {}
		_SmallTex ("Adapted luminance", 2D) = "white" {}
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
uniform sampler2D _Curve;
uniform sampler2D _SmallTex;
uniform highp float _ExposureAdjustment;
uniform highp float _RangeScale;
uniform highp float _AdaptionSpeed;
uniform highp float _FrameTime;
uniform highp vec4 _HdrParams;
varying highp vec2 xlv_TEXCOORD0;
const highp vec3 kLuminance = vec3(0.2125, 0.7154, 0.0721);
highp float Luminance(highp vec3 c) {
	return dot(c, kLuminance);
}
// The colour scaled to the new luminance, black where it had none.
highp vec3 ToLuminance(highp vec3 c, highp float from, highp float to) {
	return from > 1e-4 ? c * (to / from) : vec3(0.0);
}
void main() {
	highp vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	highp float l = Luminance(c.rgb);
	highp float scaled = _HdrParams.x / (0.001 + texture2D(_SmallTex, vec2(0.5)).r) * l;
	highp float mapped = scaled * (1.0 + scaled / _HdrParams.w) / (1.0 + scaled);
	gl_FragColor = vec4(ToLuminance(c.rgb, l, mapped), c.a);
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
uniform sampler2D _Curve;
uniform sampler2D _SmallTex;
uniform highp float _ExposureAdjustment;
uniform highp float _RangeScale;
uniform highp float _AdaptionSpeed;
uniform highp float _FrameTime;
uniform highp vec4 _HdrParams;
varying highp vec2 xlv_TEXCOORD0;
const highp vec3 kLuminance = vec3(0.2125, 0.7154, 0.0721);
highp float Luminance(highp vec3 c) {
	return dot(c, kLuminance);
}
// The colour scaled to the new luminance, black where it had none.
highp vec3 ToLuminance(highp vec3 c, highp float from, highp float to) {
	return from > 1e-4 ? c * (to / from) : vec3(0.0);
}
void main() {
	highp vec2 o = 0.5 * _MainTex_TexelSize.xy;
	highp vec4 s = (texture2D(_MainTex, xlv_TEXCOORD0 + o) + texture2D(_MainTex, xlv_TEXCOORD0 - o) +
		texture2D(_MainTex, xlv_TEXCOORD0 + vec2(o.x, -o.y)) + texture2D(_MainTex, xlv_TEXCOORD0 - vec2(o.x, -o.y))) * 0.25;
	gl_FragColor = vec4(vec3(Luminance(s.rgb)), 1.0);
}
#endif"
				}
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Blend SrcAlpha OneMinusSrcAlpha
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
uniform sampler2D _Curve;
uniform sampler2D _SmallTex;
uniform highp float _ExposureAdjustment;
uniform highp float _RangeScale;
uniform highp float _AdaptionSpeed;
uniform highp float _FrameTime;
uniform highp vec4 _HdrParams;
varying highp vec2 xlv_TEXCOORD0;
const highp vec3 kLuminance = vec3(0.2125, 0.7154, 0.0721);
highp float Luminance(highp vec3 c) {
	return dot(c, kLuminance);
}
// The colour scaled to the new luminance, black where it had none.
highp vec3 ToLuminance(highp vec3 c, highp float from, highp float to) {
	return from > 1e-4 ? c * (to / from) : vec3(0.0);
}
void main() {
	gl_FragColor = vec4(texture2D(_MainTex, xlv_TEXCOORD0).rgb, clamp(1.0 - exp(-_AdaptionSpeed * _FrameTime), 0.0, 1.0));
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
uniform sampler2D _Curve;
uniform sampler2D _SmallTex;
uniform highp float _ExposureAdjustment;
uniform highp float _RangeScale;
uniform highp float _AdaptionSpeed;
uniform highp float _FrameTime;
uniform highp vec4 _HdrParams;
varying highp vec2 xlv_TEXCOORD0;
const highp vec3 kLuminance = vec3(0.2125, 0.7154, 0.0721);
highp float Luminance(highp vec3 c) {
	return dot(c, kLuminance);
}
// The colour scaled to the new luminance, black where it had none.
highp vec3 ToLuminance(highp vec3 c, highp float from, highp float to) {
	return from > 1e-4 ? c * (to / from) : vec3(0.0);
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
uniform sampler2D _Curve;
uniform sampler2D _SmallTex;
uniform highp float _ExposureAdjustment;
uniform highp float _RangeScale;
uniform highp float _AdaptionSpeed;
uniform highp float _FrameTime;
uniform highp vec4 _HdrParams;
varying highp vec2 xlv_TEXCOORD0;
const highp vec3 kLuminance = vec3(0.2125, 0.7154, 0.0721);
highp float Luminance(highp vec3 c) {
	return dot(c, kLuminance);
}
// The colour scaled to the new luminance, black where it had none.
highp vec3 ToLuminance(highp vec3 c, highp float from, highp float to) {
	return from > 1e-4 ? c * (to / from) : vec3(0.0);
}
void main() {
	highp vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	highp float l = Luminance(c.rgb);
	gl_FragColor = vec4(ToLuminance(c.rgb, l, texture2D(_Curve, vec2(l * _RangeScale, 0.5)).r), c.a);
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
uniform sampler2D _Curve;
uniform sampler2D _SmallTex;
uniform highp float _ExposureAdjustment;
uniform highp float _RangeScale;
uniform highp float _AdaptionSpeed;
uniform highp float _FrameTime;
uniform highp vec4 _HdrParams;
varying highp vec2 xlv_TEXCOORD0;
const highp vec3 kLuminance = vec3(0.2125, 0.7154, 0.0721);
highp float Luminance(highp vec3 c) {
	return dot(c, kLuminance);
}
// The colour scaled to the new luminance, black where it had none.
highp vec3 ToLuminance(highp vec3 c, highp float from, highp float to) {
	return from > 1e-4 ? c * (to / from) : vec3(0.0);
}
void main() {
	highp vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	highp vec3 e = c.rgb * _ExposureAdjustment;
	gl_FragColor = vec4(e / (1.0 + e), c.a);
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
uniform sampler2D _Curve;
uniform sampler2D _SmallTex;
uniform highp float _ExposureAdjustment;
uniform highp float _RangeScale;
uniform highp float _AdaptionSpeed;
uniform highp float _FrameTime;
uniform highp vec4 _HdrParams;
varying highp vec2 xlv_TEXCOORD0;
const highp vec3 kLuminance = vec3(0.2125, 0.7154, 0.0721);
highp float Luminance(highp vec3 c) {
	return dot(c, kLuminance);
}
// The colour scaled to the new luminance, black where it had none.
highp vec3 ToLuminance(highp vec3 c, highp float from, highp float to) {
	return from > 1e-4 ? c * (to / from) : vec3(0.0);
}
void main() {
	highp vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	gl_FragColor = vec4(1.0 - exp(-c.rgb * _ExposureAdjustment), c.a);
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
uniform sampler2D _Curve;
uniform sampler2D _SmallTex;
uniform highp float _ExposureAdjustment;
uniform highp float _RangeScale;
uniform highp float _AdaptionSpeed;
uniform highp float _FrameTime;
uniform highp vec4 _HdrParams;
varying highp vec2 xlv_TEXCOORD0;
const highp vec3 kLuminance = vec3(0.2125, 0.7154, 0.0721);
highp float Luminance(highp vec3 c) {
	return dot(c, kLuminance);
}
// The colour scaled to the new luminance, black where it had none.
highp vec3 ToLuminance(highp vec3 c, highp float from, highp float to) {
	return from > 1e-4 ? c * (to / from) : vec3(0.0);
}
void main() {
	highp vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	highp vec3 x = max(vec3(0.0), c.rgb * _ExposureAdjustment - 0.004);
	gl_FragColor = vec4((x * (6.2 * x + 0.5)) / (x * (6.2 * x + 1.7) + 0.06), c.a);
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
uniform sampler2D _Curve;
uniform sampler2D _SmallTex;
uniform highp float _ExposureAdjustment;
uniform highp float _RangeScale;
uniform highp float _AdaptionSpeed;
uniform highp float _FrameTime;
uniform highp vec4 _HdrParams;
varying highp vec2 xlv_TEXCOORD0;
const highp vec3 kLuminance = vec3(0.2125, 0.7154, 0.0721);
highp float Luminance(highp vec3 c) {
	return dot(c, kLuminance);
}
// The colour scaled to the new luminance, black where it had none.
highp vec3 ToLuminance(highp vec3 c, highp float from, highp float to) {
	return from > 1e-4 ? c * (to / from) : vec3(0.0);
}
void main() {
	highp vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	highp float l = Luminance(c.rgb);
	highp float e = l * _ExposureAdjustment;
	gl_FragColor = vec4(ToLuminance(c.rgb, l, e / (1.0 + e)), c.a);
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
uniform sampler2D _Curve;
uniform sampler2D _SmallTex;
uniform highp float _ExposureAdjustment;
uniform highp float _RangeScale;
uniform highp float _AdaptionSpeed;
uniform highp float _FrameTime;
uniform highp vec4 _HdrParams;
varying highp vec2 xlv_TEXCOORD0;
const highp vec3 kLuminance = vec3(0.2125, 0.7154, 0.0721);
highp float Luminance(highp vec3 c) {
	return dot(c, kLuminance);
}
// The colour scaled to the new luminance, black where it had none.
highp vec3 ToLuminance(highp vec3 c, highp float from, highp float to) {
	return from > 1e-4 ? c * (to / from) : vec3(0.0);
}
void main() {
	highp vec2 o = 0.5 * _MainTex_TexelSize.xy;
	highp vec4 s = (texture2D(_MainTex, xlv_TEXCOORD0 + o) + texture2D(_MainTex, xlv_TEXCOORD0 - o) +
		texture2D(_MainTex, xlv_TEXCOORD0 + vec2(o.x, -o.y)) + texture2D(_MainTex, xlv_TEXCOORD0 - vec2(o.x, -o.y))) * 0.25;
	gl_FragColor = vec4(s.rgb, 1.0);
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
uniform sampler2D _Curve;
uniform sampler2D _SmallTex;
uniform highp float _ExposureAdjustment;
uniform highp float _RangeScale;
uniform highp float _AdaptionSpeed;
uniform highp float _FrameTime;
uniform highp vec4 _HdrParams;
varying highp vec2 xlv_TEXCOORD0;
const highp vec3 kLuminance = vec3(0.2125, 0.7154, 0.0721);
highp float Luminance(highp vec3 c) {
	return dot(c, kLuminance);
}
// The colour scaled to the new luminance, black where it had none.
highp vec3 ToLuminance(highp vec3 c, highp float from, highp float to) {
	return from > 1e-4 ? c * (to / from) : vec3(0.0);
}
void main() {
	highp vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	highp float l = Luminance(c.rgb);
	highp float scaled = _HdrParams.x / (0.001 + texture2D(_SmallTex, vec2(0.5)).r) * l;
	gl_FragColor = vec4(ToLuminance(c.rgb, l, 1.0 - exp(-scaled)), c.a);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
