// A terrain tree drawn as a mesh: scaled, bent by the wind, squashed towards a plane facing the
// camera as it fades into its billboard, lit by the terrain's four tree lights and the ambient
// (which the device holds halved).
// Its billboard pictures are drawn with the shader its "BillboardShader" tag names. Without programs
// the tree is drawn unlit, unbent.
Shader "Nature/Soft Occlusion" {
	Properties {
		_Color ("Main Color", Color) = (1, 1, 1, 1)
		_MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
		_Cutoff ("Alpha cutoff", Range (0, 1)) = 0.5
	}
	SubShader {
		Tags { "Queue" = "AlphaTest" "IgnoreProjector" = "True" "RenderType" = "TreeOpaque" "BillboardShader" = "Hidden/Nature/Soft Occlusion Rendertex" }
		Cull Off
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
uniform highp mat4 _TerrainEngineBendTree;
uniform highp vec4 _Scale;
uniform highp vec4 _SquashPlaneNormal;
uniform highp float _SquashAmount;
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
	highp vec4 pos = _TerrainEngineBendTree * vec4(_glesVertex.xyz * _Scale.xyz, 1.0);
	highp float side = dot(pos.xyz, _SquashPlaneNormal.xyz) + _SquashPlaneNormal.w;
	pos.xyz = mix(pos.xyz - side * _SquashPlaneNormal.xyz, pos.xyz, _SquashAmount);
	gl_Position = glstate_matrix_mvp * vec4(pos.xyz, 1.0);
	xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
	mediump vec3 n = normalize(mat3(_TerrainEngineBendTree) * _glesNormal);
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
uniform lowp float _Cutoff;
varying highp vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
void main() {
	lowp vec4 texel = texture2D(_MainTex, xlv_TEXCOORD0);
	if (texel.a < _Cutoff)
		discard;
	gl_FragColor = vec4(texel.rgb * xlv_COLOR.rgb, 1.0);
}
#endif"
				}
			}
		}
	}
	SubShader {
		Tags { "Queue" = "AlphaTest" "IgnoreProjector" = "True" "RenderType" = "TreeOpaque" "BillboardShader" = "Hidden/Nature/Soft Occlusion Rendertex" }
		Cull Off
		Lighting Off
		AlphaTest Greater [_Cutoff]
		Pass {
			SetTexture [_MainTex] { constantColor [_Color] combine texture * constant, texture }
		}
	}
	Dependency "BillboardShader" = "Hidden/Nature/Soft Occlusion Rendertex"
	Fallback Off
}
