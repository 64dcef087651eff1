// The overlay texture (stretched over the frame) blended in at the intensity: pass 0 multiplies,
// 1 adds, 2 screens, 3 overlays (multiply below half brightness, screen above); each result is
// mixed with the frame by the intensity, alpha kept.
Shader "Effects/OverlayBlend" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_Overlay ("Overlay", 2D) = "grey" {}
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
uniform sampler2D _Overlay;
uniform float _Intensity;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	vec4 o = texture2D(_Overlay, xlv_TEXCOORD0);
	gl_FragColor = vec4(mix(c.rgb, c.rgb * o.rgb, _Intensity), c.a);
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
uniform sampler2D _Overlay;
uniform float _Intensity;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	vec4 o = texture2D(_Overlay, xlv_TEXCOORD0);
	gl_FragColor = vec4(mix(c.rgb, c.rgb + o.rgb, _Intensity), c.a);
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
uniform sampler2D _Overlay;
uniform float _Intensity;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	vec4 o = texture2D(_Overlay, xlv_TEXCOORD0);
	gl_FragColor = vec4(mix(c.rgb, 1.0 - (1.0 - c.rgb) * (1.0 - o.rgb), _Intensity), c.a);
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
uniform sampler2D _Overlay;
uniform float _Intensity;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	vec4 o = texture2D(_Overlay, xlv_TEXCOORD0);
	gl_FragColor = vec4(mix(c.rgb, mix(2.0 * c.rgb * o.rgb, 1.0 - 2.0 * (1.0 - c.rgb) * (1.0 - o.rgb), step(0.5, c.rgb)), _Intensity), c.a);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
