// Per-vertex lighting of a tinted texture with emission: through the fixed-function lights (Lambert
// and Phong), or on OpenGL ES 2.0 through a program lighting by the main light alone.
Shader "VertexLit" {
	Properties {
		_Color ("Main Color", Color) = (1, 1, 1, 1)
		_SpecColor ("Spec Color", Color) = (1, 1, 1, 1)
		_Emission ("Emissive Color", Color) = (0, 0, 0, 0)
		_Shininess ("Shininess", Range (0.01, 1)) = 0.7
		_MainTex ("Base (RGB)", 2D) = "white" {}
	}
	SubShader {
		LOD 100
		Pass {
			Tags { "LightMode" = "ForwardBase" }
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform lowp vec4 _Color;
uniform lowp vec4 _Emission;
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec3 xlv_COLOR;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	mediump vec3 normal = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
	mediump float lambert = max(0.0, dot(normal, normalize(_WorldSpaceLightPos0.xyz)));
	xlv_COLOR = _Color.rgb * (glstate_lightmodel_ambient.rgb + _LightColor0.rgb * lambert) + _Emission.rgb;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec3 xlv_COLOR;
void main() {
	lowp vec4 texel = texture2D(_MainTex, xlv_TEXCOORD0);
	gl_FragColor = vec4(texel.rgb * xlv_COLOR, texel.a * _Color.a);
}
#endif"
				}
			}
		}
	}
	SubShader {
		LOD 100
		Pass {
			Tags { "LightMode" = "Vertex" }
			Material {
				Diffuse [_Color]
				Ambient [_Color]
				Shininess [_Shininess]
				Specular [_SpecColor]
				Emission [_Emission]
			}
			Lighting On
			SeparateSpecular On
			SetTexture [_MainTex] { Combine texture * primary, texture * primary }
		}
	}
}
