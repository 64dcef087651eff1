#pragma once

class Texture2D;

// The textures made in code once rendering starts: the neutral and fallback textures shaders name
// ("white", "black", "bump" …) and the lights' lookups. A second call makes nothing.
void InitializeBuiltinTextures();
void CleanupBuiltinTextures();

Texture2D* GetWhiteTexture();
Texture2D* GetAttenuationTexture();
Texture2D* GetLightFalloffTexture();
int GetBlackTextureID();
// The texture an empty texture property of the dimension binds; 0 when there is none.
int GetDefaultTextureID(int dimension);
