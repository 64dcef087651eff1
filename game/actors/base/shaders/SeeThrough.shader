// An actor the camera's view of is blocked: its figure in the material's colour drawn over
// whatever stands in front of it, half seen through, so that the player still sees where it is.
Shader "Morvask/SeeThrough" {
	Properties {
		_MainTex ("Texture", 2D) = "white" {}
		_Color ("Colour", Color) = (1, 1, 1, 0.5)
	}
	SubShader {
		Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
		Pass {
			ZTest Always
			ZWrite Off
			Lighting Off
			Fog { Mode Off }
			Blend SrcAlpha OneMinusSrcAlpha
			Color [_Color]
			SetTexture [_MainTex] { combine texture * primary }
		}
	}
}
