// Errors that parsing survives; the shader is parsed but the messages make it unusable.
Shader "Library/Kept errors" {
	SubShader {
		Pass {
			BindChannels {
				Bind "vertex", normal
				Bind "texcoord", texcoord
				Bind "tangent", color
			}
			Program "gp" { SubProgram { "geometry" } }
			Program "fp" { SubProgram { "first" } }
			Program "fp" {
				SubProgram { "second" }
			}
		}
	}
	Fallback "Library/Kept errors"
}
