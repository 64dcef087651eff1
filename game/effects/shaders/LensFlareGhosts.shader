// Ghost flares added to the target: the bright parts mirrored through the centre at scales -1, -0.6,
// -0.3 and 0.35, tinted by the four flare colours.
Shader "Effects/LensFlareGhosts" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Blend One One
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
uniform highp vec4 _FlareColorA;
uniform highp vec4 _FlareColorB;
uniform highp vec4 _FlareColorC;
uniform highp vec4 _FlareColorD;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	vec2 d = xlv_TEXCOORD0 - 0.5;
	vec4 sum = texture2D(_MainTex, 0.5 - d) * _FlareColorA + texture2D(_MainTex, 0.5 - 0.6 * d) * _FlareColorB +
		texture2D(_MainTex, 0.5 - 0.3 * d) * _FlareColorC + texture2D(_MainTex, 0.5 + 0.35 * d) * _FlareColorD;
	gl_FragColor = vec4(sum.rgb, 1.0);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
