// Every form of property declaration.
Shader "Library/Properties" {
	Properties {
		_Color ("Main Color", Color) = (1, 0.5, 0.25, 1)
		_Tint ("Tint", color) = (0.1, 0.2, 0.3)
		_Direction ("Direction", Vector) = (0, 1, 0, 0)
		_Weights ("Weights", Float) = (1, 2, 3, 4)
		_Cutoff ("Alpha cutoff", Range(0, 1)) = 0.5
		_Shininess ("Shininess", Range (0.01, 1)) = 0.078125
		_Scale ("Scale", Float) = -2.5
		_MainTex ("Base (RGB)", 2D) = "white" {}
		_Volume ("Volume", 3D) = "" { TexGen ObjectLinear }
		_Cube ("Reflection", Cube) = "_Skybox" { TexGen CubeReflect LightmapMode }
		_Screen ("Screen", Rect) = "black" { Matrix [_ScreenMatrix] 3D }
		_Any ("Anything", Any) = "gray" { TexGen SphereMap Matrix [_AnyMatrix] }
		_Bump ("Normal map", 2D) = "bump"
		_AfterTexture ("Float after a texture", Float) = 7
		_Vec ("Vector after a texture", Vector) = (5, 6, 7, 8)
	}
	SubShader { Pass { } }
}
