// Directives, comments and line ends: CR LF here, then LF only.
Shader "Library/Directives" {
	/* a comment /* nested
	   over lines */ still inside
	*/
	SubShader { // a line comment
#LINE 100
		Pass {
#WARNING  compiled with an old version  
			Lighting On
#error program text broke here
		}
	}
#line 2 0
	Fallback "Off"
}
