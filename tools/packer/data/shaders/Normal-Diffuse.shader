// Lambert lighting of a tinted texture: per-pixel forward base and add passes on OpenGL ES 2.0, the
// base pass under the object's spherical harmonics (ambient, light probes and the lights left to
// them) and, with VERTEXLIGHT_ON, its vertex lights (up to four, or with VERTEXLIGHT_ONE or
// VERTEXLIGHT_TWO beside it only one or two); fixed-function vertex lighting elsewhere.
Shader "Diffuse" {
	Properties {
		_Color ("Main Color", Color) = (1, 1, 1, 1)
		_MainTex ("Base (RGB)", 2D) = "white" {}
	}
	SubShader {
		Tags { "RenderType" = "Opaque" }
		LOD 200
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
uniform lowp vec4 glstate_lightmodel_ambient;
uniform mediump vec4 ziruz_SHAr;
uniform mediump vec4 ziruz_SHAg;
uniform mediump vec4 ziruz_SHAb;
uniform mediump vec4 ziruz_SHBr;
uniform mediump vec4 ziruz_SHBg;
uniform mediump vec4 ziruz_SHBb;
uniform mediump vec4 ziruz_SHC;
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 xlv_TEXCOORD0;
varying mediump vec3 xlv_NORMAL;
varying mediump vec3 xlv_AMBIENT;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	mediump vec3 worldNormal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
	xlv_NORMAL = worldNormal;
	mediump vec4 n = vec4(normalize(worldNormal), 1.0);
	mediump vec4 n2 = n.xyzz * n.yzzx;
	mediump vec3 sh = vec3(dot(ziruz_SHAr, n), dot(ziruz_SHAg, n), dot(ziruz_SHAb, n)) +
		vec3(dot(ziruz_SHBr, n2), dot(ziruz_SHBg, n2), dot(ziruz_SHBb, n2)) + ziruz_SHC.rgb * (n.x * n.x - n.y * n.y);
	// The harmonics hold the whole ambient (with the probes and the lights left to them), while the lit
	// passes show half of it, as fixed-function lighting does: the device's half comes back out. They
	// vary slowly with the normal, so each vertex takes them and the faces carry them across.
	xlv_AMBIENT = max(sh - glstate_lightmodel_ambient.rgb, 0.0);
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
varying highp vec2 xlv_TEXCOORD0;
varying mediump vec3 xlv_NORMAL;
varying mediump vec3 xlv_AMBIENT;
void main() {
	lowp vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
	mediump vec3 n = normalize(xlv_NORMAL);
	// The main light's direction comes of unit length.
	mediump float lambert = max(0.0, dot(n, _WorldSpaceLightPos0.xyz));
	gl_FragColor.rgb = albedo.rgb * (xlv_AMBIENT + _LightColor0.rgb * lambert);
	gl_FragColor.a = albedo.a;
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "VERTEXLIGHT_ON" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform mediump vec4 ziruz_SHAr;
uniform mediump vec4 ziruz_SHAg;
uniform mediump vec4 ziruz_SHAb;
uniform mediump vec4 ziruz_SHBr;
uniform mediump vec4 ziruz_SHBg;
uniform mediump vec4 ziruz_SHBb;
uniform mediump vec4 ziruz_SHC;
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 xlv_TEXCOORD0;
varying mediump vec3 xlv_NORMAL;
varying mediump vec3 xlv_AMBIENT;
varying highp vec3 xlv_WORLDPOS;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	mediump vec3 worldNormal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
	xlv_NORMAL = worldNormal;
	xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
	mediump vec4 n = vec4(normalize(worldNormal), 1.0);
	mediump vec4 n2 = n.xyzz * n.yzzx;
	mediump vec3 sh = vec3(dot(ziruz_SHAr, n), dot(ziruz_SHAg, n), dot(ziruz_SHAb, n)) +
		vec3(dot(ziruz_SHBr, n2), dot(ziruz_SHBg, n2), dot(ziruz_SHBb, n2)) + ziruz_SHC.rgb * (n.x * n.x - n.y * n.y);
	// The harmonics hold the whole ambient (with the probes and the lights left to them), while the lit
	// passes show half of it, as fixed-function lighting does: the device's half comes back out. They
	// vary slowly with the normal, so each vertex takes them and the faces carry them across.
	xlv_AMBIENT = max(sh - glstate_lightmodel_ambient.rgb, 0.0);
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform highp vec4 ziruz_4LightPosX0;
uniform highp vec4 ziruz_4LightPosY0;
uniform highp vec4 ziruz_4LightPosZ0;
uniform highp vec4 ziruz_4LightAtten0;
uniform mediump vec4 ziruz_LightColor0;
uniform mediump vec4 ziruz_LightColor1;
uniform mediump vec4 ziruz_LightColor2;
uniform mediump vec4 ziruz_LightColor3;
varying highp vec2 xlv_TEXCOORD0;
varying mediump vec3 xlv_NORMAL;
varying mediump vec3 xlv_AMBIENT;
varying highp vec3 xlv_WORLDPOS;
void main() {
	lowp vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
	mediump vec3 n = normalize(xlv_NORMAL);
	// The main light's direction comes of unit length.
	mediump float lambert = max(0.0, dot(n, _WorldSpaceLightPos0.xyz));
	// The four lights the engine left to the base pass, lit at each pixel, as a coarse mesh (a floor of
	// two triangles) would lose a torch's pool between its corners; each falls off as the engine's
	// light attenuation does, to nothing at its range.
	highp vec4 toX = ziruz_4LightPosX0 - xlv_WORLDPOS.x;
	highp vec4 toY = ziruz_4LightPosY0 - xlv_WORLDPOS.y;
	highp vec4 toZ = ziruz_4LightPosZ0 - xlv_WORLDPOS.z;
	highp vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, 1.0e-6);
	highp vec4 ndotl = max((toX * n.x + toY * n.y + toZ * n.z) * inversesqrt(lengthSq), 0.0);
	// 25 (distance / range)^2: the quadratic falloff, faded out over the last fifth of the range.
	highp vec4 quadratic = lengthSq * ziruz_4LightAtten0;
	highp vec4 atten = clamp((25.0 - quadratic) / 9.0, 0.0, 1.0) / (1.0 + quadratic);
	highp vec4 diffuse = ndotl * atten;
	// The engine hands vertex lights over at twice their colour; halved, each lights as it would in a
	// per-pixel pass, whichever way the budget draws it.
	mediump vec3 vertexLights = ziruz_LightColor0.rgb * diffuse.x + ziruz_LightColor1.rgb * diffuse.y +
		ziruz_LightColor2.rgb * diffuse.z + ziruz_LightColor3.rgb * diffuse.w;
	gl_FragColor.rgb = albedo.rgb * (xlv_AMBIENT + _LightColor0.rgb * lambert + 0.5 * vertexLights);
	gl_FragColor.a = albedo.a;
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "VERTEXLIGHT_ON" "VERTEXLIGHT_TWO" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform mediump vec4 ziruz_SHAr;
uniform mediump vec4 ziruz_SHAg;
uniform mediump vec4 ziruz_SHAb;
uniform mediump vec4 ziruz_SHBr;
uniform mediump vec4 ziruz_SHBg;
uniform mediump vec4 ziruz_SHBb;
uniform mediump vec4 ziruz_SHC;
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 xlv_TEXCOORD0;
varying mediump vec3 xlv_NORMAL;
varying mediump vec3 xlv_AMBIENT;
varying highp vec3 xlv_WORLDPOS;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	mediump vec3 worldNormal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
	xlv_NORMAL = worldNormal;
	xlv_WORLDPOS = (_Object2World * _glesVertex).xyz;
	mediump vec4 n = vec4(normalize(worldNormal), 1.0);
	mediump vec4 n2 = n.xyzz * n.yzzx;
	mediump vec3 sh = vec3(dot(ziruz_SHAr, n), dot(ziruz_SHAg, n), dot(ziruz_SHAb, n)) +
		vec3(dot(ziruz_SHBr, n2), dot(ziruz_SHBg, n2), dot(ziruz_SHBb, n2)) + ziruz_SHC.rgb * (n.x * n.x - n.y * n.y);
	// The harmonics hold the whole ambient (with the probes and the lights left to them), while the lit
	// passes show half of it, as fixed-function lighting does: the device's half comes back out. They
	// vary slowly with the normal, so each vertex takes them and the faces carry them across.
	xlv_AMBIENT = max(sh - glstate_lightmodel_ambient.rgb, 0.0);
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform highp vec4 ziruz_4LightPosX0;
uniform highp vec4 ziruz_4LightPosY0;
uniform highp vec4 ziruz_4LightPosZ0;
uniform highp vec4 ziruz_4LightAtten0;
uniform mediump vec4 ziruz_LightColor0;
uniform mediump vec4 ziruz_LightColor1;
varying highp vec2 xlv_TEXCOORD0;
varying mediump vec3 xlv_NORMAL;
varying mediump vec3 xlv_AMBIENT;
varying highp vec3 xlv_WORLDPOS;
void main() {
	lowp vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
	mediump vec3 n = normalize(xlv_NORMAL);
	// The main light's direction comes of unit length.
	mediump float lambert = max(0.0, dot(n, _WorldSpaceLightPos0.xyz));
	// Two vertex lights, the other slots dark: the first two of the four above.
	highp vec2 toX = ziruz_4LightPosX0.xy - xlv_WORLDPOS.x;
	highp vec2 toY = ziruz_4LightPosY0.xy - xlv_WORLDPOS.y;
	highp vec2 toZ = ziruz_4LightPosZ0.xy - xlv_WORLDPOS.z;
	highp vec2 lengthSq = max(toX * toX + toY * toY + toZ * toZ, 1.0e-6);
	highp vec2 ndotl = max((toX * n.x + toY * n.y + toZ * n.z) * inversesqrt(lengthSq), 0.0);
	highp vec2 quadratic = lengthSq * ziruz_4LightAtten0.xy;
	highp vec2 diffuse = ndotl * clamp((25.0 - quadratic) / 9.0, 0.0, 1.0) / (1.0 + quadratic);
	mediump vec3 vertexLights = ziruz_LightColor0.rgb * diffuse.x + ziruz_LightColor1.rgb * diffuse.y;
	gl_FragColor.rgb = albedo.rgb * (xlv_AMBIENT + _LightColor0.rgb * lambert + 0.5 * vertexLights);
	gl_FragColor.a = albedo.a;
}
#endif"
				}
				SubProgram "gles " {
					Keywords { "VERTEXLIGHT_ON" "VERTEXLIGHT_ONE" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp vec4 _MainTex_ST;
uniform lowp vec4 glstate_lightmodel_ambient;
uniform mediump vec4 ziruz_SHAr;
uniform mediump vec4 ziruz_SHAg;
uniform mediump vec4 ziruz_SHAb;
uniform mediump vec4 ziruz_SHBr;
uniform mediump vec4 ziruz_SHBg;
uniform mediump vec4 ziruz_SHBb;
uniform mediump vec4 ziruz_SHC;
uniform highp vec4 ziruz_4LightPosX0;
uniform highp vec4 ziruz_4LightPosY0;
uniform highp vec4 ziruz_4LightPosZ0;
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 xlv_TEXCOORD0;
varying mediump vec3 xlv_NORMAL;
varying mediump vec3 xlv_AMBIENT;
varying highp vec3 xlv_TOLIGHT;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	mediump vec3 worldNormal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
	xlv_NORMAL = worldNormal;
	xlv_TOLIGHT = vec3(ziruz_4LightPosX0.x, ziruz_4LightPosY0.x, ziruz_4LightPosZ0.x) - (_Object2World * _glesVertex).xyz;
	mediump vec4 n = vec4(normalize(worldNormal), 1.0);
	mediump vec4 n2 = n.xyzz * n.yzzx;
	mediump vec3 sh = vec3(dot(ziruz_SHAr, n), dot(ziruz_SHAg, n), dot(ziruz_SHAb, n)) +
		vec3(dot(ziruz_SHBr, n2), dot(ziruz_SHBg, n2), dot(ziruz_SHBb, n2)) + ziruz_SHC.rgb * (n.x * n.x - n.y * n.y);
	// The harmonics hold the whole ambient (with the probes and the lights left to them), while the lit
	// passes show half of it, as fixed-function lighting does: the device's half comes back out. They
	// vary slowly with the normal, so each vertex takes them and the faces carry them across.
	xlv_AMBIENT = max(sh - glstate_lightmodel_ambient.rgb, 0.0);
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform lowp vec4 _LightColor0;
uniform highp vec4 ziruz_4LightAtten0;
uniform mediump vec4 ziruz_LightColor0;
varying highp vec2 xlv_TEXCOORD0;
varying mediump vec3 xlv_NORMAL;
varying mediump vec3 xlv_AMBIENT;
varying highp vec3 xlv_TOLIGHT;
void main() {
	lowp vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
	mediump vec3 n = normalize(xlv_NORMAL);
	// The main light's direction comes of unit length.
	mediump float lambert = max(0.0, dot(n, _WorldSpaceLightPos0.xyz));
	// One vertex light, the other slots dark: the first of the four above, its way from the surface
	// taken at the vertices, where it is exact.
	highp float lengthSq = max(dot(xlv_TOLIGHT, xlv_TOLIGHT), 1.0e-6);
	highp float ndotl = max(dot(xlv_TOLIGHT, n) * inversesqrt(lengthSq), 0.0);
	highp float quadratic = lengthSq * ziruz_4LightAtten0.x;
	highp float diffuse = ndotl * clamp((25.0 - quadratic) / 9.0, 0.0, 1.0) / (1.0 + quadratic);
	// Halved from the twice its colour it comes at, as above.
	mediump vec3 vertexLight = ziruz_LightColor0.rgb * (0.5 * diffuse);
	gl_FragColor.rgb = albedo.rgb * (xlv_AMBIENT + _LightColor0.rgb * lambert + vertexLight);
	gl_FragColor.a = albedo.a;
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
			// What the base pass fogged, this pass must not brighten again.
			Fog { Color (0, 0, 0, 0) }
			Program "vp" {
				// A point or spot light: lit towards its position and falling off as the engine's light
				// attenuation does, to nothing at its range (a spot light without its cone), as the vertex
				// lights do.
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _MainTex_ST;
uniform highp vec4 _WorldSpaceLightPos0;
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 xlv_TEXCOORD0;
varying mediump vec3 xlv_NORMAL;
varying mediump vec3 xlv_LIGHTDIR;
varying highp vec3 xlv_LIGHTCOORD;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
	xlv_NORMAL = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
	highp vec4 worldPos = _Object2World * _glesVertex;
	xlv_LIGHTDIR = _WorldSpaceLightPos0.xyz - worldPos.xyz * _WorldSpaceLightPos0.w;
	// The light's space scaled by its range, so the squared length is (distance / range)^2; none for a
	// directional light with a cookie, which comes here too.
	xlv_LIGHTCOORD = (_LightMatrix0 * worldPos).xyz * _WorldSpaceLightPos0.w;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp vec4 _LightColor0;
varying highp vec2 xlv_TEXCOORD0;
varying mediump vec3 xlv_NORMAL;
varying mediump vec3 xlv_LIGHTDIR;
varying highp vec3 xlv_LIGHTCOORD;
void main() {
	lowp vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
	mediump float lambert = max(0.0, dot(normalize(xlv_NORMAL), normalize(xlv_LIGHTDIR)));
	// 25 (distance / range)^2: the quadratic falloff, faded out over the last fifth of the range.
	highp float quadratic = 25.0 * dot(xlv_LIGHTCOORD, xlv_LIGHTCOORD);
	highp float atten = clamp((25.0 - quadratic) / 9.0, 0.0, 1.0) / (1.0 + quadratic);
	gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (lambert * atten), 0.0);
}
#endif"
				}
				// A directional light: one direction for the whole draw, of unit length, and no falloff.
				SubProgram "gles " {
					Keywords { "DIRECTIONAL" }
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
varying highp vec2 xlv_TEXCOORD0;
varying mediump vec3 xlv_NORMAL;
void main() {
	lowp vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
	mediump float lambert = max(0.0, dot(normalize(xlv_NORMAL), _WorldSpaceLightPos0.xyz));
	gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * lambert, 0.0);
}
#endif"
				}
			}
		}
	}
	SubShader {
		Tags { "RenderType" = "Opaque" }
		LOD 100
		Pass {
			Name "BASE"
			Tags { "LightMode" = "Vertex" }
			Material {
				Diffuse [_Color]
				Ambient [_Color]
			}
			Lighting On
			SetTexture [_MainTex] { Combine texture * primary, texture * primary }
		}
	}
	Fallback "VertexLit"
}
