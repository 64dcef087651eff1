// Far terrain trees: each quad stands at its tree's foot (every corner in the same place) and
// spreads along the imposter camera's right and up by its second uv; the first uv's x picks the
// prototype's picture in the imposter texture, the sign of its y the picture's bottom or top.
// Without programs the quads cannot spread, so nothing is drawn.
Shader "Hidden/TerrainEngine/BillboardTree" {
	Properties {
		_MainTex ("Imposters (RGB) Alpha (A)", 2D) = "white" {}
	}
	SubShader {
		Tags { "Queue" = "AlphaTest" "IgnoreProjector" = "True" "RenderType" = "TreeBillboard" }
		Cull Off
		Pass {
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "color" Color
					Bind "texcoord" TexCoord0
					Bind "texcoord1" TexCoord1
					"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _TreeBillboardCameraRight;
uniform highp vec4 _TreeBillboardCameraUp;
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
void main() {
	highp vec3 pos = _glesVertex.xyz + _TreeBillboardCameraRight.xyz * _glesMultiTexCoord1.x
		+ _TreeBillboardCameraUp.xyz * _glesMultiTexCoord1.y;
	gl_Position = glstate_matrix_mvp * vec4(pos, 1.0);
	xlv_TEXCOORD0 = vec2(_glesMultiTexCoord0.x, _glesMultiTexCoord0.y > 0.0 ? 1.0 : 0.0);
	xlv_COLOR = _glesColor;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
void main() {
	lowp vec4 texel = texture2D(_MainTex, xlv_TEXCOORD0);
	if (texel.a < 0.5)
		discard;
	gl_FragColor = vec4(texel.rgb * xlv_COLOR.rgb, 1.0);
}
#endif"
				}
			}
		}
	}
	SubShader {
		Tags { "Queue" = "AlphaTest" "IgnoreProjector" = "True" "RenderType" = "TreeBillboard" }
		Pass {
			ZWrite Off
			Blend Zero One
		}
	}
	Fallback Off
}
