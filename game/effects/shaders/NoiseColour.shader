// Grain and scratches as the monochrome noise, but each channel takes its own channel of the grain.
Shader "Effects/NoiseColour" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_GrainTex ("Grain", 2D) = "grey" {}
		_ScratchTex ("Scratches", 2D) = "grey" {}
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
uniform sampler2D _GrainTex;
uniform sampler2D _ScratchTex;
uniform highp vec4 _GrainOffsetScale;
uniform highp vec4 _ScratchOffsetScale;
uniform highp vec4 _Intensity;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	vec3 grain = texture2D(_GrainTex, xlv_TEXCOORD0 * _GrainOffsetScale.zw + _GrainOffsetScale.xy).rgb;
	float scratch = texture2D(_ScratchTex, xlv_TEXCOORD0 * _ScratchOffsetScale.zw + _ScratchOffsetScale.xy).r;
	gl_FragColor = vec4(c.rgb + (grain - 0.5) * _Intensity.x + vec3((scratch - 0.5) * _Intensity.y), c.a);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
