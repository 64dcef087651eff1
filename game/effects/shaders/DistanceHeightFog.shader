// Fog over the frame from each pixel's world point, the depth times its frustum-corner ray.
// f(d) = 1 - exp(-density d). Pass 0: f(the distance past the start, at most the start vector's y) thinned
// by exp(-a^2) above the height, a = (y - height) / height scale. Pass 1: the distance part alone.
// Pass 2: f(the whole distance) thinned by height.
Shader "Effects/DistanceHeightFog" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_FogColor ("Fog", Color) = (0.5, 0.5, 0.5, 1)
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
uniform highp mat4 _FrustumCorners;
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_RAY;
void main() {
	highp vec4 row = vec4(equal(vec4(_glesVertex.z), vec4(0.0, 1.0, 2.0, 3.0)));
	xlv_RAY = (row * _FrustumCorners).xyz;
	gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xy, 0.1, 1.0);
	xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _MainTex;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CameraWS;
uniform highp vec4 _StartDistance;
uniform highp vec4 _Y;
uniform highp float _GlobalDensity;
uniform lowp vec4 _FogColor;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_RAY;
highp vec3 Offset() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return xlv_RAY / (_ZBufferParams.x * z + _ZBufferParams.y);
}
highp float PastStart(highp vec3 offset) {
	return clamp(length(offset) - 1.0 / _StartDistance.x, 0.0, _StartDistance.y);
}
highp float Thinning(highp vec3 offset) {
	highp float above = max(0.0, (_CameraWS.y + offset.y - _Y.x) * _Y.y);
	return exp(-above * above);
}
void Fog(highp float amount) {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	gl_FragColor = vec4(mix(c.rgb, _FogColor.rgb, amount), c.a);
}
void main() {
	highp vec3 offset = Offset();
	Fog((1.0 - exp(-_GlobalDensity * PastStart(offset))) * Thinning(offset));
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
uniform highp mat4 _FrustumCorners;
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_RAY;
void main() {
	highp vec4 row = vec4(equal(vec4(_glesVertex.z), vec4(0.0, 1.0, 2.0, 3.0)));
	xlv_RAY = (row * _FrustumCorners).xyz;
	gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xy, 0.1, 1.0);
	xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _MainTex;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CameraWS;
uniform highp vec4 _StartDistance;
uniform highp vec4 _Y;
uniform highp float _GlobalDensity;
uniform lowp vec4 _FogColor;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_RAY;
highp vec3 Offset() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return xlv_RAY / (_ZBufferParams.x * z + _ZBufferParams.y);
}
highp float PastStart(highp vec3 offset) {
	return clamp(length(offset) - 1.0 / _StartDistance.x, 0.0, _StartDistance.y);
}
highp float Thinning(highp vec3 offset) {
	highp float above = max(0.0, (_CameraWS.y + offset.y - _Y.x) * _Y.y);
	return exp(-above * above);
}
void Fog(highp float amount) {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	gl_FragColor = vec4(mix(c.rgb, _FogColor.rgb, amount), c.a);
}
void main() {
	Fog(1.0 - exp(-_GlobalDensity * PastStart(Offset())));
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
uniform highp mat4 _FrustumCorners;
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_RAY;
void main() {
	highp vec4 row = vec4(equal(vec4(_glesVertex.z), vec4(0.0, 1.0, 2.0, 3.0)));
	xlv_RAY = (row * _FrustumCorners).xyz;
	gl_Position = glstate_matrix_mvp * vec4(_glesVertex.xy, 0.1, 1.0);
	xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _MainTex;
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp vec4 _CameraWS;
uniform highp vec4 _StartDistance;
uniform highp vec4 _Y;
uniform highp float _GlobalDensity;
uniform lowp vec4 _FogColor;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec3 xlv_RAY;
highp vec3 Offset() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	return xlv_RAY / (_ZBufferParams.x * z + _ZBufferParams.y);
}
highp float PastStart(highp vec3 offset) {
	return clamp(length(offset) - 1.0 / _StartDistance.x, 0.0, _StartDistance.y);
}
highp float Thinning(highp vec3 offset) {
	highp float above = max(0.0, (_CameraWS.y + offset.y - _Y.x) * _Y.y);
	return exp(-above * above);
}
void Fog(highp float amount) {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	gl_FragColor = vec4(mix(c.rgb, _FogColor.rgb, amount), c.a);
}
void main() {
	highp vec3 offset = Offset();
	Fog((1.0 - exp(-_GlobalDensity * length(offset))) * Thinning(offset));
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
