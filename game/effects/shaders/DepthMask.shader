// The frame with its depth in alpha, as a share of the far distance.
Shader "Effects/DepthMask" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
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
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
// The depth buffer's value as a share of the far distance.
highp float Linear01(highp float z) {
	return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y);
}
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	gl_FragColor = vec4(c.rgb, Linear01(texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r));
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
