// An actor fading out (a death, a blink): its texture in the material's colour, as much less seen
// as the fade (_Fade, 0 to 1) goes, drawn where the scene's depth lets it, so that a wall in front
// still hides it.
Shader "Morvask/Fade" {
	Properties {
		_MainTex ("Texture", 2D) = "white" {}
		_Color ("Colour", Color) = (1, 1, 1, 1)
		_Fade ("Fade", Float) = 0
	}
	SubShader {
		Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
		Pass {
			Lighting Off
			ZWrite Off
			Fog { Mode Off }
			Blend SrcAlpha OneMinusSrcAlpha
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _Fade;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	lowp vec4 texel = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
	gl_FragColor = vec4(texel.rgb, texel.a * (1.0 - _Fade));
}
#endif"
				}
			}
		}
	}
}
