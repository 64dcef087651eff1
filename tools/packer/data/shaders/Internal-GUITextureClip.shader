// Immediate-mode GUI textures: the texture times the vertex colour, its alpha masked by the clip
// texture, which the GUI clip rectangle's matrix maps the GUI position onto (0 outside the rectangle).
// Without programs the clip texture takes the eye-space position as its coordinates.
Shader "Hidden/Internal-GUITextureClip" {
	Properties {
		_MainTex ("Texture", 2D) = "white" {}
		_GUIClipTexture ("Clip Texture", 2D) = "_GUIClipTexture" { TexGen EyeLinear }
	}
	SubShader {
		Tags { "ForceSupported" = "True" }
		Lighting Off
		Blend SrcAlpha OneMinusSrcAlpha
		Cull Off
		ZWrite Off
		Fog { Mode Off }
		ZTest Always
		Pass {
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "color" Color
					Bind "texcoord" TexCoord0
					"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 _GUIClipTextureMatrix;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
varying lowp vec4 xlv_COLOR;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_COLOR = _glesColor;
	xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
	xlv_TEXCOORD1 = (_GUIClipTextureMatrix * (glstate_matrix_modelview0 * _glesVertex)).xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;
varying lowp vec4 xlv_COLOR;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
	gl_FragColor = vec4(c.rgb, c.a * texture2D(_GUIClipTexture, xlv_TEXCOORD1).a);
}
#endif"
				}
			}
		}
	}
	SubShader {
		Lighting Off
		Blend SrcAlpha OneMinusSrcAlpha
		Cull Off
		ZWrite Off
		Fog { Mode Off }
		ZTest Always
		BindChannels {
			Bind "vertex", vertex
			Bind "color", color
			Bind "TexCoord", texcoord
		}
		Pass {
			SetTexture [_MainTex] { combine texture * primary }
			SetTexture [_GUIClipTexture] { combine previous, previous * texture alpha Matrix [_GUIClipTextureMatrix] }
		}
	}
}
