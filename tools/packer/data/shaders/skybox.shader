// A six-sided sky: one face texture per pass, tinted, drawn behind everything.
Shader "RenderFX/Skybox" {
	Properties {
		_Tint ("Tint Color", Color) = (0.5, 0.5, 0.5, 0.5)
		_FrontTex ("Front (+Z)", 2D) = "white" {}
		_BackTex ("Back (-Z)", 2D) = "white" {}
		_LeftTex ("Left (+X)", 2D) = "white" {}
		_RightTex ("Right (-X)", 2D) = "white" {}
		_UpTex ("Up (+Y)", 2D) = "white" {}
		_DownTex ("Down (-Y)", 2D) = "white" {}
	}
	SubShader {
		Tags { "Queue" = "Background" "RenderType" = "Background" }
		Cull Off
		ZWrite Off
		Fog { Mode Off }
		Pass {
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
precision mediump float;
uniform sampler2D _FrontTex;
uniform lowp vec4 _Tint;
varying highp vec2 xlv_TEXCOORD0;
void main() { gl_FragColor = 2.0 * texture2D(_FrontTex, xlv_TEXCOORD0) * _Tint; }
#endif"
				}
			}
		}
		Pass {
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
precision mediump float;
uniform sampler2D _BackTex;
uniform lowp vec4 _Tint;
varying highp vec2 xlv_TEXCOORD0;
void main() { gl_FragColor = 2.0 * texture2D(_BackTex, xlv_TEXCOORD0) * _Tint; }
#endif"
				}
			}
		}
		Pass {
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
precision mediump float;
uniform sampler2D _LeftTex;
uniform lowp vec4 _Tint;
varying highp vec2 xlv_TEXCOORD0;
void main() { gl_FragColor = 2.0 * texture2D(_LeftTex, xlv_TEXCOORD0) * _Tint; }
#endif"
				}
			}
		}
		Pass {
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
precision mediump float;
uniform sampler2D _RightTex;
uniform lowp vec4 _Tint;
varying highp vec2 xlv_TEXCOORD0;
void main() { gl_FragColor = 2.0 * texture2D(_RightTex, xlv_TEXCOORD0) * _Tint; }
#endif"
				}
			}
		}
		Pass {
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
precision mediump float;
uniform sampler2D _UpTex;
uniform lowp vec4 _Tint;
varying highp vec2 xlv_TEXCOORD0;
void main() { gl_FragColor = 2.0 * texture2D(_UpTex, xlv_TEXCOORD0) * _Tint; }
#endif"
				}
			}
		}
		Pass {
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
precision mediump float;
uniform sampler2D _DownTex;
uniform lowp vec4 _Tint;
varying highp vec2 xlv_TEXCOORD0;
void main() { gl_FragColor = 2.0 * texture2D(_DownTex, xlv_TEXCOORD0) * _Tint; }
#endif"
				}
			}
		}
	}
	SubShader {
		Tags { "Queue" = "Background" "RenderType" = "Background" }
		Cull Off
		ZWrite Off
		Fog { Mode Off }
		Color [_Tint]
		Pass { SetTexture [_FrontTex] { combine texture +- primary, texture * primary } }
		Pass { SetTexture [_BackTex] { combine texture +- primary, texture * primary } }
		Pass { SetTexture [_LeftTex] { combine texture +- primary, texture * primary } }
		Pass { SetTexture [_RightTex] { combine texture +- primary, texture * primary } }
		Pass { SetTexture [_UpTex] { combine texture +- primary, texture * primary } }
		Pass { SetTexture [_DownTex] { combine texture +- primary, texture * primary } }
	}
}
