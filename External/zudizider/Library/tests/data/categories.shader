// Categories share their state with what they hold; fallbacks and dependencies may sit anywhere.
Shader "Library/Categories" {
	Category {
		Tags { "Queue" = "Transparent" }
		Blend One One
		Lighting On
		SubShader {
			LOD 300
			Pass { }
		}
		Category {
			ZWrite Off
			Tags { "Queue" = "Background" "RenderType" = "Transparent" }
			SubShader { Pass { Lighting Off } }
		}
		Fallback "Inner/Fallback", 1
	}
	SubShader { Pass { } }
	Dependency "BaseMapShader" = "Library/Base"
	Dependency "Details" = "Library/Details"
	Fallback "Library/Simple"
}
