// Terrain detail meshes lit by their own normals, still in the wind, fading out towards the detail
// distance. Without programs they are drawn unlit.
Shader "Hidden/TerrainEngine/Details/Vertexlit" {
	Properties {
		_MainTex ("Atlas (RGB) Alpha (A)", 2D) = "white" {}
		_Cutoff ("Alpha cutoff", Range (0, 1)) = 0.375
	}
	SubShader {
		Tags { "Queue" = "Geometry+200" "IgnoreProjector" = "True" "RenderType" = "Grass" }
		Cull Off
		Pass {
			Tags { "LightMode" = "ForwardBase" }
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "color" Color
					Bind "texcoord" TexCoord0
					"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
void main() {
	highp vec4 pos = _glesVertex;
	mediump vec3 normal = _glesNormal;
	lowp vec3 tint = vec3(1.0);
	gl_Position = glstate_matrix_mvp * pos;
	xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
	mediump vec3 n = normalize((_Object2World * vec4(normal, 0.0)).xyz);
	mediump float lambert = max(0.0, dot(n, normalize(_WorldSpaceLightPos0.xyz)));
	highp vec3 offset = pos.xyz - _CameraPosition.xyz;
	lowp float fade = clamp(2.0 * (1.0 - dot(offset, offset) * _CameraPosition.w), 0.0, 1.0);
	xlv_COLOR = vec4(_glesColor.rgb * tint * (glstate_lightmodel_ambient.rgb + _LightColor0.rgb * lambert), fade);
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
void main() {
	lowp vec4 texel = texture2D(_MainTex, xlv_TEXCOORD0);
	lowp float alpha = texel.a * xlv_COLOR.a;
	if (alpha < _Cutoff)
		discard;
	gl_FragColor = vec4(texel.rgb * xlv_COLOR.rgb, alpha);
}
#endif"
				}
			}
		}
	}
	SubShader {
		Tags { "Queue" = "Geometry+200" "IgnoreProjector" = "True" "RenderType" = "Grass" }
		Cull Off
		Lighting Off
		AlphaTest Greater [_Cutoff]
		BindChannels {
			Bind "vertex", vertex
			Bind "color", color
			Bind "texcoord", texcoord
		}
		Pass {
			SetTexture [_MainTex] { combine texture * primary, texture }
		}
	}
}
