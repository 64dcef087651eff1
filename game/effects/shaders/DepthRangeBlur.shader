// The blurs of the layered depth of field. Passes 0 and 4 (background, low and medium size): five taps
// weighted by their circle of confusion (alpha), the centre's alpha kept. Passes 1 and 2 (foreground):
// the same, the alpha the weighted sum of the taps' but at least the source's, so the foreground
// spreads over what lies behind it. Pass 3: the medium copy mixed toward the low one by its alpha.
Shader "Effects/DepthRangeBlur" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_Source ("Source", 2D) = "black" {}
		_TapLow ("Low", 2D) = "black" {}
		_TapMedium ("Medium", 2D) = "black" {}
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
uniform sampler2D _Source;
uniform sampler2D _TapLow;
uniform sampler2D _TapMedium;
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
// Five taps along the offsets, 0.1, 0.2, 0.4, 0.2, 0.1, each also weighted by its coc so that what
// is sharp does not bleed into what is blurred; the coc's sum beside.
highp vec4 Tap(highp vec2 uv, highp float weight) {
	vec4 c = texture2D(_MainTex, uv);
	highp float w = weight * c.a;
	return vec4(c.rgb * w, w);
}
vec4 Weighted() {
	highp vec2 o = _Offsets.xy;
	highp vec4 s = Tap(xlv_TEXCOORD0 - 2.0 * o, 0.1) + Tap(xlv_TEXCOORD0 - o, 0.2) + Tap(xlv_TEXCOORD0, 0.4) +
		Tap(xlv_TEXCOORD0 + o, 0.2) + Tap(xlv_TEXCOORD0 + 2.0 * o, 0.1);
	return s.a > 1e-4 ? vec4(s.rgb / s.a, s.a) : vec4(texture2D(_MainTex, xlv_TEXCOORD0).rgb, 0.0);
}
void main() {
	gl_FragColor = vec4(Weighted().rgb, texture2D(_MainTex, xlv_TEXCOORD0).a);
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
uniform sampler2D _Source;
uniform sampler2D _TapLow;
uniform sampler2D _TapMedium;
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
// Five taps along the offsets, 0.1, 0.2, 0.4, 0.2, 0.1, each also weighted by its coc so that what
// is sharp does not bleed into what is blurred; the coc's sum beside.
highp vec4 Tap(highp vec2 uv, highp float weight) {
	vec4 c = texture2D(_MainTex, uv);
	highp float w = weight * c.a;
	return vec4(c.rgb * w, w);
}
vec4 Weighted() {
	highp vec2 o = _Offsets.xy;
	highp vec4 s = Tap(xlv_TEXCOORD0 - 2.0 * o, 0.1) + Tap(xlv_TEXCOORD0 - o, 0.2) + Tap(xlv_TEXCOORD0, 0.4) +
		Tap(xlv_TEXCOORD0 + o, 0.2) + Tap(xlv_TEXCOORD0 + 2.0 * o, 0.1);
	return s.a > 1e-4 ? vec4(s.rgb / s.a, s.a) : vec4(texture2D(_MainTex, xlv_TEXCOORD0).rgb, 0.0);
}
void main() {
	vec4 b = Weighted();
	gl_FragColor = vec4(b.rgb, max(b.a, texture2D(_Source, xlv_TEXCOORD0).a));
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
uniform sampler2D _Source;
uniform sampler2D _TapLow;
uniform sampler2D _TapMedium;
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
// Five taps along the offsets, 0.1, 0.2, 0.4, 0.2, 0.1, each also weighted by its coc so that what
// is sharp does not bleed into what is blurred; the coc's sum beside.
highp vec4 Tap(highp vec2 uv, highp float weight) {
	vec4 c = texture2D(_MainTex, uv);
	highp float w = weight * c.a;
	return vec4(c.rgb * w, w);
}
vec4 Weighted() {
	highp vec2 o = _Offsets.xy;
	highp vec4 s = Tap(xlv_TEXCOORD0 - 2.0 * o, 0.1) + Tap(xlv_TEXCOORD0 - o, 0.2) + Tap(xlv_TEXCOORD0, 0.4) +
		Tap(xlv_TEXCOORD0 + o, 0.2) + Tap(xlv_TEXCOORD0 + 2.0 * o, 0.1);
	return s.a > 1e-4 ? vec4(s.rgb / s.a, s.a) : vec4(texture2D(_MainTex, xlv_TEXCOORD0).rgb, 0.0);
}
void main() {
	vec4 b = Weighted();
	gl_FragColor = vec4(b.rgb, max(b.a, texture2D(_Source, xlv_TEXCOORD0).a));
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
uniform sampler2D _Source;
uniform sampler2D _TapLow;
uniform sampler2D _TapMedium;
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
// Five taps along the offsets, 0.1, 0.2, 0.4, 0.2, 0.1, each also weighted by its coc so that what
// is sharp does not bleed into what is blurred; the coc's sum beside.
highp vec4 Tap(highp vec2 uv, highp float weight) {
	vec4 c = texture2D(_MainTex, uv);
	highp float w = weight * c.a;
	return vec4(c.rgb * w, w);
}
vec4 Weighted() {
	highp vec2 o = _Offsets.xy;
	highp vec4 s = Tap(xlv_TEXCOORD0 - 2.0 * o, 0.1) + Tap(xlv_TEXCOORD0 - o, 0.2) + Tap(xlv_TEXCOORD0, 0.4) +
		Tap(xlv_TEXCOORD0 + o, 0.2) + Tap(xlv_TEXCOORD0 + 2.0 * o, 0.1);
	return s.a > 1e-4 ? vec4(s.rgb / s.a, s.a) : vec4(texture2D(_MainTex, xlv_TEXCOORD0).rgb, 0.0);
}
void main() {
	vec4 m = texture2D(_TapMedium, xlv_TEXCOORD0);
	gl_FragColor = vec4(mix(m.rgb, texture2D(_TapLow, xlv_TEXCOORD0).rgb, m.a), m.a);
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
uniform sampler2D _Source;
uniform sampler2D _TapLow;
uniform sampler2D _TapMedium;
uniform highp vec4 _Offsets;
varying highp vec2 xlv_TEXCOORD0;
// Five taps along the offsets, 0.1, 0.2, 0.4, 0.2, 0.1, each also weighted by its coc so that what
// is sharp does not bleed into what is blurred; the coc's sum beside.
highp vec4 Tap(highp vec2 uv, highp float weight) {
	vec4 c = texture2D(_MainTex, uv);
	highp float w = weight * c.a;
	return vec4(c.rgb * w, w);
}
vec4 Weighted() {
	highp vec2 o = _Offsets.xy;
	highp vec4 s = Tap(xlv_TEXCOORD0 - 2.0 * o, 0.1) + Tap(xlv_TEXCOORD0 - o, 0.2) + Tap(xlv_TEXCOORD0, 0.4) +
		Tap(xlv_TEXCOORD0 + o, 0.2) + Tap(xlv_TEXCOORD0 + 2.0 * o, 0.1);
	return s.a > 1e-4 ? vec4(s.rgb / s.a, s.a) : vec4(texture2D(_MainTex, xlv_TEXCOORD0).rgb, 0.0);
}
void main() {
	gl_FragColor = vec4(Weighted().rgb, texture2D(_MainTex, xlv_TEXCOORD0).a);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
