// A straight copy of a texture onto the target, for blits between render textures.
Shader "Hidden/BlitCopy" {
	Properties { _MainTex ("Texture", Any) = "white" {} }
	SubShader {
		Pass {
			ZTest Always
			Cull Off
			ZWrite Off
			Fog { Mode Off }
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
varying highp vec2 xlv_TEXCOORD0;
void main() { gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0); }
#endif"
				}
			}
		}
	}
	SubShader {
		Pass {
			ZTest Always
			Cull Off
			ZWrite Off
			Fog { Mode Off }
			SetTexture [_MainTex] { combine texture }
		}
	}
	Fallback Off
}
