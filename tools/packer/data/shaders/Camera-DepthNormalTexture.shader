// The camera's depth and normals texture: the view-space normal's x and y in red and green (mapped
// from -1..1 to 0..1), the eye depth over the far plane in blue and alpha as a 16-bit fraction.
Shader "Hidden/Camera-DepthNormalTexture" {
	SubShader {
		Tags { "RenderType" = "Opaque" }
		Pass {
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Bind "vertex" Vertex
					Bind "normal" Normal
					"!!GLES
#ifdef VERTEX
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
attribute highp vec4 _glesVertex;
attribute mediump vec3 _glesNormal;
varying highp float xlv_DEPTH;
varying mediump vec3 xlv_NORMAL;
void main() {
	gl_Position = glstate_matrix_mvp * _glesVertex;
	xlv_DEPTH = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
	xlv_NORMAL = (glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz;
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp float xlv_DEPTH;
varying mediump vec3 xlv_NORMAL;
void main() {
	highp float depth = clamp(xlv_DEPTH, 0.0, 0.9999);
	highp vec2 spread = fract(vec2(1.0, 255.0) * depth);
	spread.x -= spread.y / 255.0;
	gl_FragColor = vec4(normalize(xlv_NORMAL).xy * 0.5 + 0.5, spread);
}
#endif"
				}
			}
		}
	}
	Fallback Off
}
