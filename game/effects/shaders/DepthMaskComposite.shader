// The frame mixed toward the blurred copy by the depth in the full-size copy's alpha times the
// intensity.
Shader "Effects/DepthMaskComposite" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_FullTex ("Frame and depth", 2D) = "black" {}
		_Blurred ("Blurred", 2D) = "black" {}
		_Intensity ("Intensity", Float) = 0.5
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
uniform sampler2D _FullTex;
uniform sampler2D _Blurred;
uniform float _Intensity;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	float mask = texture2D(_FullTex, xlv_TEXCOORD0).a * _Intensity;
	gl_FragColor = vec4(mix(c.rgb, texture2D(_Blurred, xlv_TEXCOORD0).rgb, mask), c.a);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
