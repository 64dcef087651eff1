// Every render-state command, written in mixed case.
Shader "Library/States" {
	SubShader {
		LOD 200.9
		Tags { RenderType = Opaque "Queue" = "Geometry" queue = Overlay }
		Pass {
			Name "Forward base"
			Tags { "LightMode" = "ForwardBase" "QUEUE" = "Ignored" }
			Lighting On
			AlphaToMask On
			SeparateSpecular On
			ZWrite Off
			ZTest Greater
			AlphaTest GEqual 0.25
			Cull Front
			ColorMask RGB
			ColorMaterial AmbientAndDiffuse
			Blend SrcAlpha OneMinusSrcAlpha, One Zero
			BlendOp RevSub, Max
			Offset -1, -2.5
			Color (1, 0, 0, 0.5)
			Material {
				Ambient (0.1, 0.2, 0.3)
				Diffuse [_Color]
				Specular (1, 1, 1, [_SpecAlpha])
				Emission ([_R], 0, 0, 1)
				Shininess [_Shininess]
			}
			Fog {
				Color (0.5, 0.5, 0.5, 1)
				Mode Exp2
				Density 0.05
				Range 10, [_FogFar]
			}
			BindChannels {
				Bind "vertex", vertex
				Bind "normal", normal
				Bind "color", color
				Bind "texcoord", texcoord0
				Bind "texcoord1", TexCoord1
				Bind "tangent", texcoord2
				Bind "anything", ATTR3
			}
		}
		Pass {
			ZTest Off
			AlphaTest Off
			Cull Back
			ColorMask 0
			ColorMaterial Emission
			Blend DstColor Zero
			BlendOp Sub
			Color [_TintColor]
			Fog { Mode Off }
			Lighting off
			ZWrite on
			ZTest Always
			Cull Off
			Blend Off
		}
	}
}
