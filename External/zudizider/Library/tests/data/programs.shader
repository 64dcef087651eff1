// GPU programs with sub-programs for several platforms.
Shader "Library/Programs" {
	SubShader {
		Pass {
			Program "vp" {
				SubProgram "gles " {
					Keywords { "LIGHTMAP_OFF" "DIRLIGHTMAP_OFF" "MY_FEATURE" }
					Bind "vertex" Vertex
					Bind "normal" Normal
					Bind "texcoord" TexCoord0
					Bind "unknown" ATTR2
					Matrix 0 [glstate_matrix_mvp]
					Vector 4 [_MainTex_ST]
					Float 5 [_Scale]
					Matrix 8 [_Object2World] 3
					"!!GLES
#ifdef VERTEX
void main() { }
#endif"
				}
				SubProgram "glesdesktop " {
					"!!GLES desktop"
					ConstBuffer "$Globals" 96
					Vector 0 [_Color]
					Matrix 16 [_World]
					ConstBuffer "UnityPerDraw" 336
					Float 4 [_Last]
					BindCB "$Globals" 0
					BindCB "UnityPerDraw" 1
				}
				SubProgram "d3d9 " {
					Keywords { "D3D_ONLY" }
					"vs_2_0"
				}
				SubProgram { "shared by every renderer" Keywords { } }
			}
			Program "fp" {
				SubProgram "gles glesdesktop " {
					Keywords { "SPOT" "POINT" }
					"!!GLES"
					SetTexture 0 [_MainTex] 2D
					SetTexture [_LightTexture0] Cube
					SetTexture [_ShadowMap] 2D
				}
			}
		}
	}
}
