// Screen-space overlays: the texture times the vertex colour, blended by its alpha over everything.
Shader "Reference/Overlay" {
	Properties {
		_MainTex ("Picture", 2D) = "white" {}
	}
	SubShader {
		Pass {
			ZTest Always
			ZWrite Off
			Cull Off
			Lighting Off
			Fog { Mode Off }
			Blend SrcAlpha OneMinusSrcAlpha
			SetTexture [_MainTex] { combine texture * primary }
		}
	}
}
