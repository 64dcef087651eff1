// Lambert lighting of a tinted texture under the ambient and linear terms of the object's spherical
// harmonics, which hold the level's ambient, its unimportant lights and, for a renderer that uses
// them, the light probes' blend; for the figures that walk the harbour. A per-pixel forward base
// pass on OpenGL ES 2.0, the built-in "Diffuse" elsewhere.
Shader "Morvask/Probe Diffuse" {
	Properties {
		_Color ("Main Color", Color) = (1, 1, 1, 1)
		_MainTex ("Base (RGB)", 2D) = "white" {}
	}
	SubShader {
		Tags { "RenderType" = "Opaque" }
		Pass {
			Name "FORWARD"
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
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 xlv_TEXCOORD0;
varying mediump vec3 xlv_NORMAL;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	xlv_NORMAL = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform mediump vec4 ziruz_SHAr;
uniform mediump vec4 ziruz_SHAg;
uniform mediump vec4 ziruz_SHAb;
varying highp vec2 xlv_TEXCOORD0;
varying mediump vec3 xlv_NORMAL;
void main() {
	lowp vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
	mediump vec4 n = vec4(normalize(xlv_NORMAL), 1.0);
	mediump vec3 probes = max(vec3(dot(ziruz_SHAr, n), dot(ziruz_SHAg, n), dot(ziruz_SHAb, n)), 0.0);
	mediump float lambert = max(0.0, dot(n.xyz, normalize(_WorldSpaceLightPos0.xyz)));
	gl_FragColor.rgb = albedo.rgb * (probes + _LightColor0.rgb * lambert);
	gl_FragColor.a = albedo.a;
}
#endif"
				}
			}
		}
	}
	Fallback "Diffuse"
}
