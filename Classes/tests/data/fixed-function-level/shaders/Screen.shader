// The texture as it is, unlit: the screen showing the second camera's picture.
Shader "Reference/Screen" {
	Properties {
		_MainTex ("Picture", 2D) = "white" {}
	}
	SubShader {
		Pass {
			Lighting Off
			SetTexture [_MainTex] { combine texture }
		}
	}
}
