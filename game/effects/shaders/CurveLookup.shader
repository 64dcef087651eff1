// Each channel through its row of the colour lookup (rows 0, 1, 2: red, green, blue; entry k of the
// 256 holds the curve at k / 255).
Shader "Effects/CurveLookup" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_RgbTex ("Colour lookup", 2D) = "white" {}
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
uniform sampler2D _RgbTex;
varying highp vec2 xlv_TEXCOORD0;
vec3 Lookup(sampler2D table, vec3 c) {
	vec3 u = c * (255.0 / 256.0) + 0.5 / 256.0;
	return vec3(texture2D(table, vec2(u.r, 0.125)).r, texture2D(table, vec2(u.g, 0.375)).r,
		texture2D(table, vec2(u.b, 0.625)).r);
}
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	gl_FragColor = vec4(Lookup(_RgbTex, c.rgb), c.a);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
