// A syntax error stops the parse at its line.
Shader "Library/Syntax error" {
	Properties {
		_Color ("Color", Color) = (1, 1, 1, 1)
	}
	SubShader {
		Pass {
			Lighting Maybe
		}
	}
}
