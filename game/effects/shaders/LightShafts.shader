// Light shafts. Pass 0: the frame screen-blended with the shafts (the colour buffer) times the sun
// colour; pass 4: the same added. Pass 1: six taps from the pixel toward the sun, each a blur-radius
// share of the way further, averaged. Pass 2: the frame's sky (far pixels of the depth texture) near
// the sun; pass 3: the same where the frame shows the skybox render, taken from the skybox texture.
Shader "Effects/LightShafts" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_ColorBuffer ("Shafts", 2D) = "black" {}
		_Skybox ("Skybox", 2D) = "black" {}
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
uniform sampler2D _MainTex;
uniform sampler2D _ColorBuffer;
uniform highp vec4 _SunColor;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	vec3 shafts = texture2D(_ColorBuffer, xlv_TEXCOORD0).rgb * _SunColor.rgb;
	gl_FragColor = vec4(1.0 - (1.0 - c.rgb) * (1.0 - shafts), c.a);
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
uniform highp vec4 _SunPosition;
uniform highp vec4 _BlurRadius4;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	highp vec2 step = (_SunPosition.xy - xlv_TEXCOORD0) * _BlurRadius4.xy;
	vec4 sum = vec4(0.0);
	for (int i = 0; i < 6; ++i)
		sum += texture2D(_MainTex, xlv_TEXCOORD0 + float(i) * step);
	gl_FragColor = sum / 6.0;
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
uniform highp vec4 _SunPosition;
uniform float _NoSkyBoxMask;
varying highp vec2 xlv_TEXCOORD0;
// A sky pixel's light: its colour within the sun's radius, fading out toward it, times its alpha
// raised by the skybox mask.
vec4 SkyLight(vec4 c) {
	float near = clamp(_SunPosition.w - length(_SunPosition.xy - xlv_TEXCOORD0), 0.0, 1.0);
	return c * near * min(c.a + _NoSkyBoxMask, 1.0);
}
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
void main() {
	highp float z = texture2D(_CameraDepthTexture, xlv_TEXCOORD0).r;
	bool sky = 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y) > 0.99;
	gl_FragColor = sky ? SkyLight(texture2D(_MainTex, xlv_TEXCOORD0)) : vec4(0.0);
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
uniform highp vec4 _SunPosition;
uniform float _NoSkyBoxMask;
varying highp vec2 xlv_TEXCOORD0;
// A sky pixel's light: its colour within the sun's radius, fading out toward it, times its alpha
// raised by the skybox mask.
vec4 SkyLight(vec4 c) {
	float near = clamp(_SunPosition.w - length(_SunPosition.xy - xlv_TEXCOORD0), 0.0, 1.0);
	return c * near * min(c.a + _NoSkyBoxMask, 1.0);
}
uniform sampler2D _Skybox;
void main() {
	vec4 s = texture2D(_Skybox, xlv_TEXCOORD0);
	bool sky = dot(abs(texture2D(_MainTex, xlv_TEXCOORD0).rgb - s.rgb), vec3(1.0)) < 0.02;
	gl_FragColor = sky ? SkyLight(s) : vec4(0.0);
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
uniform sampler2D _ColorBuffer;
uniform highp vec4 _SunColor;
varying highp vec2 xlv_TEXCOORD0;
void main() {
	vec4 c = texture2D(_MainTex, xlv_TEXCOORD0);
	gl_FragColor = vec4(c.rgb + texture2D(_ColorBuffer, xlv_TEXCOORD0).rgb * _SunColor.rgb, c.a);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
