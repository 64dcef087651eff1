// Halos: the halo falloff texture's alpha times the halo colour, added over the scene with its depth.
// The fixed-function subshader names texture unit 0's coordinates: its texture is a global property,
// which the shader cannot see when it works out the channels its stages take.
Shader "Hidden/Internal-Halo" {
	SubShader {
		Tags { "RenderType" = "Overlay" }
		ZWrite Off
		Cull Off
		Fog { Color (0, 0, 0, 0) }
		Blend OneMinusDstColor One
		AlphaTest Greater 0
		ColorMask RGB
		Pass {
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "color" Color
					Bind "texcoord" TexCoord0
					"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
varying lowp vec4 xlv_COLOR;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_COLOR = _glesColor;
	xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _HaloFalloff;
varying lowp vec4 xlv_COLOR;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	lowp float falloff = texture2D(_HaloFalloff, xlv_TEXCOORD0).a;
	if (falloff <= 0.0)
		discard;
	gl_FragColor = vec4(xlv_COLOR.rgb * falloff, falloff);
}
#endif"
				}
			}
		}
	}
	SubShader {
		Tags { "RenderType" = "Overlay" }
		ZWrite Off
		Cull Off
		Fog { Color (0, 0, 0, 0) }
		Blend OneMinusDstColor One
		AlphaTest Greater 0
		ColorMask RGB
		BindChannels {
			Bind "vertex", vertex
			Bind "color", color
			Bind "texcoord", texcoord0
		}
		Pass {
			SetTexture [_HaloFalloff] { combine primary * texture alpha, texture }
		}
	}
}
