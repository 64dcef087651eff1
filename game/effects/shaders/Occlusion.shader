// Ambient occlusion from the camera's depth-and-normals texture. Passes 0 to 2, at 4, 8 and 12
// samples: points at the radius around the pixel's view-space point, in the hemisphere of its normal
// (a fixed kernel mirrored in the random texture's vector), each occluded when the surface seen there
// is nearer than it by more than the minimum depth, weighted (1 - nearer / radius) ^ (1 / attenuation);
// 1 - intensity x the mean. Pass 3: five taps of the occlusion texture along the offsets, weighted 0.1,
// 0.2, 0.4, 0.2 and 0.1. Pass 4: the frame times the occlusion.
Shader "Effects/Occlusion" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_RandomTexture ("Random", 2D) = "white" {}
		_SSAO ("Occlusion", 2D) = "white" {}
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
uniform sampler2D _CameraDepthNormalsTexture;
uniform sampler2D _RandomTexture;
uniform highp vec4 _FarCorner;
uniform highp vec4 _NoiseScale;
uniform highp vec4 _Params;
varying highp vec2 xlv_TEXCOORD0;
highp float EyeDepth(highp vec2 uv) {
	highp vec4 e = texture2D(_CameraDepthNormalsTexture, uv);
	return (e.b + e.a / 255.0) * _FarCorner.z;
}
void main() {
	highp vec4 e = texture2D(_CameraDepthNormalsTexture, xlv_TEXCOORD0);
	highp float depth = (e.b + e.a / 255.0) * _FarCorner.z;
	if (depth >= 0.999 * _FarCorner.z) {
		gl_FragColor = vec4(1.0);
		return;
	}
	highp vec2 n2 = e.rg * 2.0 - 1.0;
	highp vec3 normal = vec3(n2, sqrt(max(0.0, 1.0 - dot(n2, n2))));
	highp vec3 turn = normalize(texture2D(_RandomTexture, xlv_TEXCOORD0 * _NoiseScale.xy).rgb * 2.0 - 1.0);
	highp vec3 p = vec3((xlv_TEXCOORD0 * 2.0 - 1.0) * _FarCorner.xy / _FarCorner.z, -1.0) * depth;
	highp vec3 kernel[4];
	kernel[0] = vec3(0.53, 0.21, 0.62);
	kernel[1] = vec3(-0.42, 0.47, 0.45);
	kernel[2] = vec3(0.12, -0.58, 0.52);
	kernel[3] = vec3(-0.31, -0.26, 0.75);
	highp float occluded = 0.0;
	for (int i = 0; i < 4; ++i) {
		highp vec3 d = reflect(kernel[i], turn);
		d *= dot(d, normal) < 0.0 ? -1.0 : 1.0;
		highp vec3 s = p + d * _Params.x;
		highp vec2 uv = s.xy / -s.z * _FarCorner.z / _FarCorner.xy * 0.5 + 0.5;
		highp float nearer = -s.z - EyeDepth(uv);
		if (nearer > _Params.y)
			occluded += pow(clamp(1.0 - nearer / _Params.x, 0.0, 1.0), _Params.z);
	}
	gl_FragColor = vec4(clamp(1.0 - _Params.w * occluded / 4.0, 0.0, 1.0));
}
#endif"
				}
			}
		}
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
uniform sampler2D _CameraDepthNormalsTexture;
uniform sampler2D _RandomTexture;
uniform highp vec4 _FarCorner;
uniform highp vec4 _NoiseScale;
uniform highp vec4 _Params;
varying highp vec2 xlv_TEXCOORD0;
highp float EyeDepth(highp vec2 uv) {
	highp vec4 e = texture2D(_CameraDepthNormalsTexture, uv);
	return (e.b + e.a / 255.0) * _FarCorner.z;
}
void main() {
	highp vec4 e = texture2D(_CameraDepthNormalsTexture, xlv_TEXCOORD0);
	highp float depth = (e.b + e.a / 255.0) * _FarCorner.z;
	if (depth >= 0.999 * _FarCorner.z) {
		gl_FragColor = vec4(1.0);
		return;
	}
	highp vec2 n2 = e.rg * 2.0 - 1.0;
	highp vec3 normal = vec3(n2, sqrt(max(0.0, 1.0 - dot(n2, n2))));
	highp vec3 turn = normalize(texture2D(_RandomTexture, xlv_TEXCOORD0 * _NoiseScale.xy).rgb * 2.0 - 1.0);
	highp vec3 p = vec3((xlv_TEXCOORD0 * 2.0 - 1.0) * _FarCorner.xy / _FarCorner.z, -1.0) * depth;
	highp vec3 kernel[8];
	kernel[0] = vec3(0.53, 0.21, 0.62);
	kernel[1] = vec3(-0.42, 0.47, 0.45);
	kernel[2] = vec3(0.12, -0.58, 0.52);
	kernel[3] = vec3(-0.31, -0.26, 0.75);
	kernel[4] = vec3(0.78, -0.12, 0.33);
	kernel[5] = vec3(-0.71, 0.05, 0.42);
	kernel[6] = vec3(0.09, 0.81, 0.29);
	kernel[7] = vec3(-0.05, -0.84, 0.26);
	highp float occluded = 0.0;
	for (int i = 0; i < 8; ++i) {
		highp vec3 d = reflect(kernel[i], turn);
		d *= dot(d, normal) < 0.0 ? -1.0 : 1.0;
		highp vec3 s = p + d * _Params.x;
		highp vec2 uv = s.xy / -s.z * _FarCorner.z / _FarCorner.xy * 0.5 + 0.5;
		highp float nearer = -s.z - EyeDepth(uv);
		if (nearer > _Params.y)
			occluded += pow(clamp(1.0 - nearer / _Params.x, 0.0, 1.0), _Params.z);
	}
	gl_FragColor = vec4(clamp(1.0 - _Params.w * occluded / 8.0, 0.0, 1.0));
}
#endif"
				}
			}
		}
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
uniform sampler2D _CameraDepthNormalsTexture;
uniform sampler2D _RandomTexture;
uniform highp vec4 _FarCorner;
uniform highp vec4 _NoiseScale;
uniform highp vec4 _Params;
varying highp vec2 xlv_TEXCOORD0;
highp float EyeDepth(highp vec2 uv) {
	highp vec4 e = texture2D(_CameraDepthNormalsTexture, uv);
	return (e.b + e.a / 255.0) * _FarCorner.z;
}
void main() {
	highp vec4 e = texture2D(_CameraDepthNormalsTexture, xlv_TEXCOORD0);
	highp float depth = (e.b + e.a / 255.0) * _FarCorner.z;
	if (depth >= 0.999 * _FarCorner.z) {
		gl_FragColor = vec4(1.0);
		return;
	}
	highp vec2 n2 = e.rg * 2.0 - 1.0;
	highp vec3 normal = vec3(n2, sqrt(max(0.0, 1.0 - dot(n2, n2))));
	highp vec3 turn = normalize(texture2D(_RandomTexture, xlv_TEXCOORD0 * _NoiseScale.xy).rgb * 2.0 - 1.0);
	highp vec3 p = vec3((xlv_TEXCOORD0 * 2.0 - 1.0) * _FarCorner.xy / _FarCorner.z, -1.0) * depth;
	highp vec3 kernel[12];
	kernel[0] = vec3(0.53, 0.21, 0.62);
	kernel[1] = vec3(-0.42, 0.47, 0.45);
	kernel[2] = vec3(0.12, -0.58, 0.52);
	kernel[3] = vec3(-0.31, -0.26, 0.75);
	kernel[4] = vec3(0.78, -0.12, 0.33);
	kernel[5] = vec3(-0.71, 0.05, 0.42);
	kernel[6] = vec3(0.09, 0.81, 0.29);
	kernel[7] = vec3(-0.05, -0.84, 0.26);
	kernel[8] = vec3(0.29, 0.33, 0.31);
	kernel[9] = vec3(-0.22, 0.18, 0.36);
	kernel[10] = vec3(0.14, -0.25, 0.28);
	kernel[11] = vec3(-0.18, -0.12, 0.41);
	highp float occluded = 0.0;
	for (int i = 0; i < 12; ++i) {
		highp vec3 d = reflect(kernel[i], turn);
		d *= dot(d, normal) < 0.0 ? -1.0 : 1.0;
		highp vec3 s = p + d * _Params.x;
		highp vec2 uv = s.xy / -s.z * _FarCorner.z / _FarCorner.xy * 0.5 + 0.5;
		highp float nearer = -s.z - EyeDepth(uv);
		if (nearer > _Params.y)
			occluded += pow(clamp(1.0 - nearer / _Params.x, 0.0, 1.0), _Params.z);
	}
	gl_FragColor = vec4(clamp(1.0 - _Params.w * occluded / 12.0, 0.0, 1.0));
}
#endif"
				}
			}
		}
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
uniform sampler2D _SSAO;
uniform highp vec4 _TexelOffsetScale;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	highp vec2 o = _TexelOffsetScale.xy;
	gl_FragColor = texture2D(_SSAO, xlv_TEXCOORD0) * 0.4 +
		(texture2D(_SSAO, xlv_TEXCOORD0 + o) + texture2D(_SSAO, xlv_TEXCOORD0 - o)) * 0.2 +
		(texture2D(_SSAO, xlv_TEXCOORD0 + 2.0 * o) + texture2D(_SSAO, xlv_TEXCOORD0 - 2.0 * o)) * 0.1;
}
#endif"
				}
			}
		}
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
uniform sampler2D _SSAO;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	gl_FragColor = vec4(c.rgb * texture2D(_SSAO, xlv_TEXCOORD0).r, c.a);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
