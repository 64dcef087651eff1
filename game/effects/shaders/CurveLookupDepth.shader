// The colour lookup blended toward the far lookup by the depth curve, read at the depth buffer's
// value of the pixel.
Shader "Effects/CurveLookupDepth" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_RgbTex ("Colour lookup", 2D) = "white" {}
		_RgbDepthTex ("Far colour lookup", 2D) = "white" {}
		_ZCurve ("Depth curve", 2D) = "black" {}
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
uniform sampler2D _RgbDepthTex;
uniform sampler2D _ZCurve;
uniform highp sampler2D _CameraDepthTexture;
varying highp vec2 xlv_TEXCOORD0;
vec3 Lookup(sampler2D table, vec3 c) {
	vec3 u = c * (255.0 / 256.0) + 0.5 / 256.0;
	return vec3(texture2D(table, vec2(u.r, 0.125)).r, texture2D(table, vec2(u.g, 0.375)).r,
		texture2D(table, vec2(u.b, 0.625)).r);
}
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	float depth = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	float far = texture2D(_ZCurve, vec2(depth * (255.0 / 256.0) + 0.5 / 256.0, 0.5)).r;
	gl_FragColor = vec4(mix(Lookup(_RgbTex, c.rgb), Lookup(_RgbDepthTex, c.rgb), far), c.a);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
