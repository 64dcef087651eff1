// Lens flare elements: the flare texture times the element colour, added over the image.
// The fixed-function subshader names texture unit 0's coordinates: its texture is a global property,
// which the shader cannot see when it works out the channels its stages take.
Shader "Hidden/Internal-Flare" {
	SubShader {
		Tags { "RenderType" = "Overlay" }
		ZWrite Off
		ZTest Always
		Fog { Mode Off }
		Cull Off
		Blend One One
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
uniform sampler2D _FlareTexture;
varying lowp vec4 xlv_COLOR;
varying highp vec2 xlv_TEXCOORD0;
void main() { gl_FragColor = texture2D(_FlareTexture, xlv_TEXCOORD0) * xlv_COLOR; }
#endif"
				}
			}
		}
	}
	SubShader {
		Tags { "RenderType" = "Overlay" }
		ZWrite Off
		ZTest Always
		Fog { Mode Off }
		Cull Off
		Blend One One
		ColorMask RGB
		BindChannels {
			Bind "vertex", vertex
			Bind "color", color
			Bind "texcoord", texcoord0
		}
		Pass {
			SetTexture [_FlareTexture] { combine texture * primary, texture }
		}
	}
}
