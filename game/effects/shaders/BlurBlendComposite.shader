// The frame plus the blurred copy above the threshold, times the intensity.
Shader "Effects/BlurBlendComposite" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_Blurred ("Blurred", 2D) = "black" {}
		_Intensity ("Intensity", Float) = 0.5
		_Threshold ("Threshold", Float) = 0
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
uniform sampler2D _Blurred;
uniform float _Intensity;
uniform float _Threshold;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	vec3 glow = max(texture2D(_Blurred, xlv_TEXCOORD0).rgb - _Threshold, 0.0);
	gl_FragColor = vec4(c.rgb + glow * _Intensity, c.a);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
