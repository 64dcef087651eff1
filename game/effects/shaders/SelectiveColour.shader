// Replaces the from colour by the to colour: fully at it, less with distance, not at all a quarter
// of the colour cube's side away.
Shader "Effects/SelectiveColour" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_FromColor ("From", Color) = (1, 1, 1, 1)
		_ToColor ("To", Color) = (1, 1, 1, 1)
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
uniform highp vec4 _FromColor;
uniform highp vec4 _ToColor;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	float near = clamp(1.0 - 4.0 * distance(c.rgb, _FromColor.rgb), 0.0, 1.0);
	gl_FragColor = vec4(mix(c.rgb, _ToColor.rgb, near), c.a);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
