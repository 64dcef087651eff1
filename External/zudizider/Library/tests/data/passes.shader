// Pass kinds and sub-shader bookkeeping.
Shader "Library/Passes" {
	SubShader {
		Tags { "Queue" = "Transparent" }
		LOD 100
		GrabPass { }
		GrabPass {
			Name "grab"
			Tags { "LightMode" = "Always" }
			"_GrabTexture"
			Tags { "LightMode" = "Vertex" "Extra" = "Yes" }
		}
		UsePass "Library/States/FORWARD BASE"
		Name "shared name"
		Pass { }
		Pass { Name "own" }
	}
	SubShader {
		UsePass "Plain"
	}
}
