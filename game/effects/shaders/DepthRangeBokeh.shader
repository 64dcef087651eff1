// The bokeh sprites: one quad per pixel of the bright-pixel texture (_Source), each vertex of a cell at
// the cell's corner, opened around the pixel's centre to its circle of confusion (alpha) times the
// scale (x, y in clip units), drawn with the sprite in the pixel's colour times the intensity and added
// up. Pixels without colour draw nothing.
Shader "Effects/DepthRangeBokeh" {
	Properties {
		_MainTex ("Sprite", 2D) = "white" {}
		_Source ("Bright pixels", 2D) = "black" {}
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Blend One One
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					Bind "texcoord1" TexCoord1
					"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
uniform highp sampler2D _Source;
uniform highp vec4 _Source_TexelSize;
uniform highp vec4 _ArScale;
uniform highp float _Intensity;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_COLOR;
void main() {
	highp vec2 centre = _glesMultiTexCoord1.xy + 0.5 * _Source_TexelSize.xy;
	highp vec4 info = texture2DLod(_Source, centre, 0.0);
	highp float size = info.a * step(1e-3, info.r + info.g + info.b);
	gl_Position = vec4(centre * 2.0 - 1.0 + (_glesMultiTexCoord0.xy * 2.0 - 1.0) * size * _ArScale.xy, 0.0, 1.0);
	xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
	xlv_COLOR = vec4(info.rgb * _Intensity, 1.0);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _MainTex;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec4 xlv_COLOR;
void main() {
	gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
