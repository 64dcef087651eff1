// Grain drawn quad by quad: the frame where the quad lies on the screen plus (noise x levels - 0.5)
// x intensities / 4, per channel, the noise read at the quad's cell. (Tiling is for shaders that
// repeat the noise within a cell; this one does not.)
Shader "Effects/NoiseOverlay" {
	Properties {
		_MainTex ("Base", 2D) = "white" {}
		_NoiseTex ("Noise", 2D) = "grey" {}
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
varying highp vec2 xlv_SCREEN;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
	xlv_SCREEN = _glesVertex.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _MainTex;
uniform sampler2D _NoiseTex;
uniform highp vec4 _Levels;
uniform highp vec4 _Intensities;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_SCREEN;
void main() {
	vec4 c = texture2D(_MainTex, xlv_SCREEN);
	vec3 noise = texture2D(_NoiseTex, xlv_TEXCOORD0).rgb;
	gl_FragColor = vec4(c.rgb + (noise * _Levels.rgb - 0.5) * _Intensities.rgb * 0.25, c.a);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
