// The bright parts: (colour - threshold x) x threshold y, not below 0, weighted toward the centre by
// the mask amount (the weight 1 - 2d, d the distance from the centre in texture units).
Shader "Effects/BrightPass" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_Threshold ("Threshold", Vector) = (0.5, 2, 0, 0)
		_MaskAmount ("Mask", Float) = 0.5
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
uniform highp vec4 _Threshold;
uniform float _MaskAmount;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	float centre = clamp(1.0 - 2.0 * distance(xlv_TEXCOORD0, vec2(0.5)), 0.0, 1.0);
	gl_FragColor = vec4(max(c.rgb - _Threshold.x, 0.0) * _Threshold.y * mix(1.0, centre, _MaskAmount), 1.0);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
