// The camera's depth texture: each opaque object writes its eye depth over the far plane, spread over
// the four 8-bit channels (channel i holds the fraction of the depth times 255^i).
Shader "Hidden/Camera-DepthTexture" {
	SubShader {
		Tags { "RenderType" = "Opaque" }
		Pass {
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _ProjectionParams;
attribute highp vec4 _glesVertex;
varying highp float xlv_DEPTH;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_DEPTH = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp float xlv_DEPTH;
void main() {
	highp vec4 spread = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * clamp(xlv_DEPTH, 0.0, 0.9999));
	gl_FragColor = spread - spread.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
