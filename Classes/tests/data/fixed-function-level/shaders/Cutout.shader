// Lit texture whose texels under the cutoff's alpha are not drawn, seen from both sides.
Shader "Reference/Cutout" {
	Properties {
		_Color ("Main Color", Color) = (1, 1, 1, 1)
		_MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
		_Cutoff ("Alpha cutoff", Range (0, 1)) = 0.5
	}
	SubShader {
		Pass {
			Cull Off
			AlphaTest Greater [_Cutoff]
			Material {
				Diffuse [_Color]
				Ambient [_Color]
			}
			Lighting On
			SetTexture [_MainTex] { combine texture * primary, texture }
		}
	}
}
