// A soft round shadow projected onto what lies under a character: the surface is multiplied by the
// shadow colour at the projector's axis, fading linearly to none at the rim of its frustum, and not
// at all outside its depth range. Without programs the blob is the alpha of a clamped disc texture
// laid on by the projector's matrix, over every surface in the projector's frustum.
Shader "Projector/Blob Shadow" {
	Properties {
		_ShadowColor ("Shadow Color", Color) = (0.2, 0.2, 0.2, 1)
		_ShadowTex ("Blob (alpha)", 2D) = "" { TexGen ObjectLinear }
	}
	SubShader {
		Pass {
			ZWrite Off
			Offset -1, -1
			Blend DstColor Zero
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Projector;
uniform highp mat4 _ProjectorClip;
attribute highp vec4 _glesVertex;
varying highp vec4 xlv_TEXCOORD0;
varying highp float xlv_TEXCOORD1;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_TEXCOORD0 = _Projector * _glesVertex;
	xlv_TEXCOORD1 = (_ProjectorClip * _glesVertex).x;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform lowp vec4 _ShadowColor;
varying highp vec4 xlv_TEXCOORD0;
varying highp float xlv_TEXCOORD1;
void main() {
	highp vec2 uv = xlv_TEXCOORD0.xy / xlv_TEXCOORD0.w;
	highp float blob = clamp(1.0 - 2.0 * length(uv - vec2(0.5)), 0.0, 1.0);
	blob *= step(0.0, xlv_TEXCOORD1) * step(xlv_TEXCOORD1, 1.0);
	gl_FragColor = vec4(mix(vec3(1.0), _ShadowColor.rgb, blob), 1.0);
}
#endif"
				}
			}
		}
	}
	SubShader {
		Pass {
			ZWrite Off
			Offset -1, -1
			Blend DstColor Zero
			Fog { Mode Off }
			Lighting Off
			Color (1, 1, 1, 1)
			SetTexture [_ShadowTex] {
				constantColor [_ShadowColor]
				combine constant lerp(texture) primary, primary
				Matrix [_Projector]
			}
		}
	}
}
