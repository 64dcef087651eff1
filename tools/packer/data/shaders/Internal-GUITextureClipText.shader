// Immediate-mode GUI text: the text colour, its alpha the font texture's coverage masked by the
// clip texture, which the GUI clip rectangle's matrix maps the GUI position onto. Without programs the
// clip texture takes the eye-space position as its coordinates.
Shader "Hidden/Internal-GUITextureClipText" {
	Properties {
		_MainTex ("Font Texture", 2D) = "white" {}
		_Color ("Text Color", Color) = (1, 1, 1, 1)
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
					Bind "texcoord" TexCoord0
					"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 _GUIClipTextureMatrix;
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
	xlv_TEXCOORD1 = (_GUIClipTextureMatrix * (glstate_matrix_modelview0 * _glesVertex)).xy;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;
uniform lowp vec4 _Color;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
void main() {
	float coverage = texture2D(_MainTex, xlv_TEXCOORD0).a * texture2D(_GUIClipTexture, xlv_TEXCOORD1).a;
	gl_FragColor = vec4(_Color.rgb, _Color.a * coverage);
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
			Bind "TexCoord", texcoord
		}
		Pass {
			SetTexture [_MainTex] { constantColor [_Color] combine constant, constant * texture alpha }
			SetTexture [_GUIClipTexture] { combine previous, previous * texture alpha Matrix [_GUIClipTextureMatrix] }
		}
	}
}
