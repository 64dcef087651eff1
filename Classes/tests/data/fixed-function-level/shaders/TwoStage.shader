// A lit base texture brightened twice over, then a detail texture laid over it by the detail's own
// alpha: two texture stages, fixed function only.
Shader "Reference/Two Stage" {
	Properties {
		_Color ("Main Color", Color) = (1, 1, 1, 1)
		_MainTex ("Base (RGB)", 2D) = "white" {}
		_Detail ("Detail (RGBA)", 2D) = "white" {}
	}
	SubShader {
		Pass {
			Material {
				Diffuse [_Color]
				Ambient [_Color]
			}
			Lighting On
			SetTexture [_MainTex] { combine texture * primary double, texture }
			SetTexture [_Detail] { combine texture lerp(texture) previous, previous }
		}
	}
}
