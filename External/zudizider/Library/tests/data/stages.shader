// Texture stages: every combiner form, source and scale.
Shader "Library/Stages" {
	SubShader {
		Pass {
			SetTexture [_NoBlock]
			SetTexture [_MainTex] {
				ConstantColor (0.5, 0.25, [_Alpha], 1)
				Matrix [_MainMatrix]
				Combine texture
			}
			SetTexture [_A] { combine texture * primary DOUBLE }
			SetTexture [_B] { combine previous + constant Quad, texture alpha }
			SetTexture [_C] { combine previous + - texture }
			SetTexture [_D] { combine one - previous - texture }
			SetTexture [_E] { combine texture dot3 primary }
			SetTexture [_F] { combine texture Dot3rgba one - primary alpha }
			SetTexture [_G] { combine previous lerp (constant alpha) texture }
			SetTexture [_H] { combine texture * primary + previous }
			SetTexture [_I] { combine texture * primary + - previous Double }
			SetTexture [_J] { combine texture * constant - one - previous alpha Quad }
			SetTexture [_K] { constantColor [_TintColor] combine primary alpha, previous Double }
			SetTexture [_L] { combine constant alpha * texture alpha }
		}
	}
}
