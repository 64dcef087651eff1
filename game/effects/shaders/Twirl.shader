// Turns the frame about the centre by the rotation matrix, fully at the centre and less
// toward the elliptic radius, not at all past it.
Shader "Effects/Twirl" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_CenterRadius ("Centre and radius", Vector) = (0.5, 0.5, 0.3, 0.3)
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
uniform highp mat4 _RotationMatrix;
uniform highp vec4 _CenterRadius;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec2 offset = xlv_TEXCOORD0 - _CenterRadius.xy;
	vec2 turned = (_RotationMatrix * vec4(offset, 0.0, 0.0)).xy;
	float t = min(1.0, length(offset / _CenterRadius.zw));
	gl_FragColor = texture2D(_MainTex, mix(turned, offset, t) + _CenterRadius.xy);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
