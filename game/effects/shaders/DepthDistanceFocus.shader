// Depth of field around a focal depth (the curve's w), sharp within its focal size (y), the circle of
// confusion (coc) growing by ten times z per unit of normalised depth beyond. Pass 0: the frame, the
// coc behind the focus in alpha; pass 3: the coc on both sides; pass 4: the coc before the focus alone.
// Pass 1: the coc in red over green where sharp; pass 5: the coc before the focus in blue; pass 9: the
// reduced copy. Pass 2: five taps along the offsets in texels, 0.1, 0.2, 0.4, 0.2, 0.1. Pass 6: a
// copy; pass 7: a copy laid over the target by its alpha (the blurred foreground). Pass 8: four taps
// at half-texel diagonals. Passes 10 to 15: the frame mixed by its coc toward the reduced copy over a
// disc of the coc times the offsets' w in its texels, the centre and 4 (10, 13), 8 (11, 12) or 12
// (14, 15) taps around it, at half the radius for a half-size working copy (12, 13, 15).
Shader "Effects/DepthDistanceFocus" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_LowRez ("Reduced", 2D) = "black" {}
		_FgOverlap ("Foreground", 2D) = "black" {}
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
uniform sampler2D _LowRez;
uniform highp vec4 _LowRez_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion past the focal size on each side, ten times the aperture share a unit.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - d - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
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
uniform sampler2D _LowRez;
uniform highp vec4 _LowRez_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion past the focal size on each side, ten times the aperture share a unit.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - d - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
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
uniform sampler2D _LowRez;
uniform highp vec4 _LowRez_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion past the focal size on each side, ten times the aperture share a unit.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - d - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
void main() {
	highp vec2 o = _Offsets.xy * _MainTex_TexelSize.xy;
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
uniform highp vec4 _MainTex_TexelSize;
uniform sampler2D _LowRez;
uniform highp vec4 _LowRez_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion past the focal size on each side, ten times the aperture share a unit.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - d - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
void main() {
	highp float d = Depth();
	gl_FragColor = vec4(texture2D(_MainTex, xlv_TEXCOORD0).rgb, max(Behind(d), Before(d)));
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
uniform sampler2D _LowRez;
uniform highp vec4 _LowRez_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion past the focal size on each side, ten times the aperture share a unit.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - d - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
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
uniform sampler2D _LowRez;
uniform highp vec4 _LowRez_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion past the focal size on each side, ten times the aperture share a unit.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - d - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
void main() {
	highp float coc = Before(Depth());
	gl_FragColor = vec4(0.0, 0.0, coc, 1.0);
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
uniform sampler2D _LowRez;
uniform highp vec4 _LowRez_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion past the focal size on each side, ten times the aperture share a unit.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - d - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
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
uniform sampler2D _LowRez;
uniform highp vec4 _LowRez_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion past the focal size on each side, ten times the aperture share a unit.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - d - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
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
uniform sampler2D _LowRez;
uniform highp vec4 _LowRez_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion past the focal size on each side, ten times the aperture share a unit.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - d - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
void main() {
	highp vec2 o = 0.5 * _MainTex_TexelSize.xy;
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
uniform sampler2D _LowRez;
uniform highp vec4 _LowRez_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion past the focal size on each side, ten times the aperture share a unit.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - d - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
void main() {
	gl_FragColor = vec4(texture2D(_LowRez, xlv_TEXCOORD0).rgb, 1.0);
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
uniform sampler2D _LowRez;
uniform highp vec4 _LowRez_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion past the focal size on each side, ten times the aperture share a unit.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - d - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	highp vec2 r = c.a * _Offsets.w * 1.0 * _LowRez_TexelSize.xy;
	vec4 sum = texture2D(_LowRez, xlv_TEXCOORD0);
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(1.0000, 0.0000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(0.0000, 1.0000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-1.0000, 0.0000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-0.0000, -1.0000));
	gl_FragColor = vec4(mix(c.rgb, sum.rgb / 5.0, c.a), 1.0);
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
uniform sampler2D _LowRez;
uniform highp vec4 _LowRez_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion past the focal size on each side, ten times the aperture share a unit.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - d - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	highp vec2 r = c.a * _Offsets.w * 1.0 * _LowRez_TexelSize.xy;
	vec4 sum = texture2D(_LowRez, xlv_TEXCOORD0);
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(1.0000, 0.0000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(0.7071, 0.7071));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(0.0000, 1.0000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-0.7071, 0.7071));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-1.0000, 0.0000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-0.7071, -0.7071));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-0.0000, -1.0000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(0.7071, -0.7071));
	gl_FragColor = vec4(mix(c.rgb, sum.rgb / 9.0, c.a), 1.0);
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
uniform sampler2D _LowRez;
uniform highp vec4 _LowRez_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion past the focal size on each side, ten times the aperture share a unit.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - d - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	highp vec2 r = c.a * _Offsets.w * 0.5 * _LowRez_TexelSize.xy;
	vec4 sum = texture2D(_LowRez, xlv_TEXCOORD0);
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(1.0000, 0.0000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(0.7071, 0.7071));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(0.0000, 1.0000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-0.7071, 0.7071));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-1.0000, 0.0000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-0.7071, -0.7071));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-0.0000, -1.0000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(0.7071, -0.7071));
	gl_FragColor = vec4(mix(c.rgb, sum.rgb / 9.0, c.a), 1.0);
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
uniform sampler2D _LowRez;
uniform highp vec4 _LowRez_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion past the focal size on each side, ten times the aperture share a unit.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - d - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	highp vec2 r = c.a * _Offsets.w * 0.5 * _LowRez_TexelSize.xy;
	vec4 sum = texture2D(_LowRez, xlv_TEXCOORD0);
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(1.0000, 0.0000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(0.0000, 1.0000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-1.0000, 0.0000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-0.0000, -1.0000));
	gl_FragColor = vec4(mix(c.rgb, sum.rgb / 5.0, c.a), 1.0);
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
uniform sampler2D _LowRez;
uniform highp vec4 _LowRez_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion past the focal size on each side, ten times the aperture share a unit.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - d - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	highp vec2 r = c.a * _Offsets.w * 1.0 * _LowRez_TexelSize.xy;
	vec4 sum = texture2D(_LowRez, xlv_TEXCOORD0);
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(1.0000, 0.0000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(0.8660, 0.5000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(0.5000, 0.8660));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(0.0000, 1.0000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-0.5000, 0.8660));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-0.8660, 0.5000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-1.0000, 0.0000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-0.8660, -0.5000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-0.5000, -0.8660));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-0.0000, -1.0000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(0.5000, -0.8660));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(0.8660, -0.5000));
	gl_FragColor = vec4(mix(c.rgb, sum.rgb / 13.0, c.a), 1.0);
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
uniform sampler2D _LowRez;
uniform highp vec4 _LowRez_TexelSize;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CurveParams;
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
highp float Depth() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
// The circle of confusion past the focal size on each side, ten times the aperture share a unit.
highp float Behind(highp float d) {
	return clamp((d - _CurveParams.w - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
highp float Before(highp float d) {
	return clamp((_CurveParams.w - d - _CurveParams.y) * _CurveParams.z * 10.0, 0.0, 1.0);
}
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	highp vec2 r = c.a * _Offsets.w * 0.5 * _LowRez_TexelSize.xy;
	vec4 sum = texture2D(_LowRez, xlv_TEXCOORD0);
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(1.0000, 0.0000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(0.8660, 0.5000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(0.5000, 0.8660));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(0.0000, 1.0000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-0.5000, 0.8660));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-0.8660, 0.5000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-1.0000, 0.0000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-0.8660, -0.5000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-0.5000, -0.8660));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(-0.0000, -1.0000));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(0.5000, -0.8660));
	sum += texture2D(_LowRez, xlv_TEXCOORD0 + r * vec2(0.8660, -0.5000));
	gl_FragColor = vec4(mix(c.rgb, sum.rgb / 13.0, c.a), 1.0);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
