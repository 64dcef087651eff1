// Splits the colours: red is fetched at the pixel plus the amount's xy, blue at the pixel
// minus its zw, green and alpha in place.
Shader "Effects/AspectShift" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_Amount ("Amount", Vector) = (0, 0, 0, 0)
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
uniform highp vec4 _Amount;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	c.r = texture2D(_MainTex, xlv_TEXCOORD0 + _Amount.xy).r;
	c.b = texture2D(_MainTex, xlv_TEXCOORD0 - _Amount.zw).b;
	gl_FragColor = c;
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
