// A lit pane blended over what lies behind it by an alpha-only texture times the colour's alpha.
Shader "Reference/Glass" {
	Properties {
		_Color ("Main Color", Color) = (1, 1, 1, 0.5)
		_MainTex ("Opacity (A)", 2D) = "white" {}
	}
	SubShader {
		Tags { "Queue" = "Transparent" }
		Pass {
			ZWrite Off
			Blend SrcAlpha OneMinusSrcAlpha
			Material {
				Diffuse [_Color]
				Ambient [_Color]
			}
			Lighting On
			SetTexture [_MainTex] {
				constantColor [_Color]
				combine primary, texture * constant
			}
		}
	}
}
