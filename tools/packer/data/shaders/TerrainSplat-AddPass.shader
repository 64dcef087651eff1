// A later splat pass of a terrain: four more prototypes added on what the passes before drew.
Shader "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass" {
	Properties {
		_Control ("Control (RGBA)", 2D) = "red" {}
		_Splat3 ("Layer 3 (A)", 2D) = "white" {}
		_Splat2 ("Layer 2 (B)", 2D) = "white" {}
		_Splat1 ("Layer 1 (G)", 2D) = "white" {}
		_Splat0 ("Layer 0 (R)", 2D) = "white" {}
	}
	SubShader {
		Tags { "SplatCount" = "4" "Queue" = "Geometry-99" "IgnoreProjector" = "True" "RenderType" = "Opaque" }
		Pass {
			Name "FORWARD"
			Tags { "LightMode" = "ForwardBase" }
			ZWrite Off
			Blend One One
			// What the first pass fogged, this pass must not brighten again.
			Fog { Color (0, 0, 0, 0) }
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 xlv_CONTROL;
varying highp vec4 xlv_SPLAT01;
varying highp vec4 xlv_SPLAT23;
varying mediump vec3 xlv_NORMAL;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	highp vec2 uv = _glesMultiTexCoord0.xy;
	xlv_CONTROL = uv;
	xlv_SPLAT01 = vec4(uv * _Splat0_ST.xy + _Splat0_ST.zw, uv * _Splat1_ST.xy + _Splat1_ST.zw);
	xlv_SPLAT23 = vec4(uv * _Splat2_ST.xy + _Splat2_ST.zw, uv * _Splat3_ST.xy + _Splat3_ST.zw);
	xlv_NORMAL = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform lowp vec4 glstate_lightmodel_ambient;
varying highp vec2 xlv_CONTROL;
varying highp vec4 xlv_SPLAT01;
varying highp vec4 xlv_SPLAT23;
varying mediump vec3 xlv_NORMAL;
void main() {
	lowp vec4 weights = texture2D(_Control, xlv_CONTROL);
	lowp vec3 albedo = weights.r * texture2D(_Splat0, xlv_SPLAT01.xy).rgb
		+ weights.g * texture2D(_Splat1, xlv_SPLAT01.zw).rgb
		+ weights.b * texture2D(_Splat2, xlv_SPLAT23.xy).rgb
		+ weights.a * texture2D(_Splat3, xlv_SPLAT23.zw).rgb;
	mediump float lambert = max(0.0, dot(normalize(xlv_NORMAL), normalize(_WorldSpaceLightPos0.xyz)));
	gl_FragColor = vec4(albedo * (glstate_lightmodel_ambient.rgb + _LightColor0.rgb * lambert), 0.0);
}
#endif"
				}
			}
		}
		Pass {
			Name "FORWARD"
			Tags { "LightMode" = "ForwardAdd" }
			ZWrite Off
			Blend One One
			// What the first pass fogged, this pass must not brighten again.
			Fog { Color (0, 0, 0, 0) }
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 xlv_CONTROL;
varying highp vec4 xlv_SPLAT01;
varying highp vec4 xlv_SPLAT23;
varying mediump vec3 xlv_NORMAL;
uniform highp vec4 _WorldSpaceLightPos0;
varying mediump vec3 xlv_LIGHTDIR;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	highp vec2 uv = _glesMultiTexCoord0.xy;
	xlv_CONTROL = uv;
	xlv_SPLAT01 = vec4(uv * _Splat0_ST.xy + _Splat0_ST.zw, uv * _Splat1_ST.xy + _Splat1_ST.zw);
	xlv_SPLAT23 = vec4(uv * _Splat2_ST.xy + _Splat2_ST.zw, uv * _Splat3_ST.xy + _Splat3_ST.zw);
	xlv_NORMAL = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
	highp vec3 worldPos = (_Object2World * _glesVertex).xyz;
	xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz - worldPos * _WorldSpaceLightPos0.w;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform lowp vec4 _LightColor0;
varying highp vec2 xlv_CONTROL;
varying highp vec4 xlv_SPLAT01;
varying highp vec4 xlv_SPLAT23;
varying mediump vec3 xlv_NORMAL;
varying mediump vec3 xlv_LIGHTDIR;
void main() {
	lowp vec4 weights = texture2D(_Control, xlv_CONTROL);
	lowp vec3 albedo = weights.r * texture2D(_Splat0, xlv_SPLAT01.xy).rgb
		+ weights.g * texture2D(_Splat1, xlv_SPLAT01.zw).rgb
		+ weights.b * texture2D(_Splat2, xlv_SPLAT23.xy).rgb
		+ weights.a * texture2D(_Splat3, xlv_SPLAT23.zw).rgb;
	mediump float lambert = max(0.0, dot(normalize(xlv_NORMAL), normalize(xlv_LIGHTDIR)));
	gl_FragColor = vec4(albedo * _LightColor0.rgb * lambert, 0.0);
}
#endif"
				}
			}
		}
	}
	// Without fragment programs a terrain draws its base map in one pass (the first pass's fallback
	// has no splat count), so an add pass has nothing to add.
	SubShader {
		Tags { "SplatCount" = "4" "Queue" = "Geometry-99" "IgnoreProjector" = "True" "RenderType" = "Opaque" }
		Pass {
			ZWrite Off
			Blend Zero One
		}
	}
	Fallback Off
}
