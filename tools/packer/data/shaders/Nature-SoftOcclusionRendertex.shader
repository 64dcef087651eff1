// A tree prototype drawn into the imposter texture: unbent and unscaled, lit as its mesh is, opaque
// where its alpha reaches the cut-off (_HalfOverCutoff is 0.5 over it), the background left clear.
// Without programs the picture is drawn unlit.
Shader "Hidden/Nature/Soft Occlusion Rendertex" {
	Properties {
		_Color ("Main Color", Color) = (1, 1, 1, 1)
		_MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
		_HalfOverCutoff ("0.5 / alpha cutoff", Range (0, 1)) = 1.0
	}
	SubShader {
		Tags { "Queue" = "AlphaTest" "IgnoreProjector" = "True" }
		Cull Off
		Pass {
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform lowp vec4 _Color;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform highp vec4 _TerrainTreeLightDirections0;
uniform highp vec4 _TerrainTreeLightDirections1;
uniform highp vec4 _TerrainTreeLightDirections2;
uniform highp vec4 _TerrainTreeLightDirections3;
uniform lowp vec4 _TerrainTreeLightColors0;
uniform lowp vec4 _TerrainTreeLightColors1;
uniform lowp vec4 _TerrainTreeLightColors2;
uniform lowp vec4 _TerrainTreeLightColors3;
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
void main() {
	gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xyz, 1.0);
	xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
	mediump vec3 n = normalize(_glesNormal);
	lowp vec3 light = 2.0 * glstate_lightmodel_ambient.rgb
		+ _TerrainTreeLightColors0.rgb * max(0.0, dot(n, _TerrainTreeLightDirections0.xyz))
		+ _TerrainTreeLightColors1.rgb * max(0.0, dot(n, _TerrainTreeLightDirections1.xyz))
		+ _TerrainTreeLightColors2.rgb * max(0.0, dot(n, _TerrainTreeLightDirections2.xyz))
		+ _TerrainTreeLightColors3.rgb * max(0.0, dot(n, _TerrainTreeLightDirections3.xyz));
	xlv_COLOR = vec4(_Color.rgb * light, _Color.a);
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp float _HalfOverCutoff;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
void main() {
	lowp vec4 texel = texture2D(_MainTex, xlv_TEXCOORD0);
	if (texel.a * _HalfOverCutoff < 0.5)
		discard;
	gl_FragColor = vec4(texel.rgb * xlv_COLOR.rgb, 1.0);
}
#endif"
				}
			}
		}
	}
	SubShader {
		Tags { "Queue" = "AlphaTest" "IgnoreProjector" = "True" }
		Cull Off
		Lighting Off
		Pass {
			SetTexture [_MainTex] { constantColor [_Color] combine texture * constant, texture }
		}
	}
	Fallback Off
}
