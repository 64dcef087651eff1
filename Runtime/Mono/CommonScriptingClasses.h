#pragma once
#include <string>

typedef struct _MonoClass MonoClass;
typedef struct _MonoMethod MonoMethod;
typedef struct _MonoImage MonoImage;

// The well-known managed classes and methods native code uses all the time, looked up once after
// every assembly load; an entry not found stays null and every user checks it. The indices are
// the table's, shared with the rest of the engine.
enum CommonScriptingClass
{
    kCommonMonoBehaviour = 0,
    kCommonComponent = 1,
    kCommonScriptableObject = 2,
    kCommonVector2 = 3,
    kCommonVector3 = 4,
    kCommonVector4 = 5,
    kCommonRect = 6,
    kCommonQuaternion = 7,
    kCommonMatrix4x4 = 8,
    kCommonBounds = 9,
    kCommonColor = 12,
    kCommonColor32 = 13,
    kCommonRaycastHit = 14,
    kCommonAnimationState = 15,
    kCommonRenderTexture = 18,
    kCommonLayerMask = 19,
    kCommonSerializeField = 20,
    kCommonIEnumerator = 22,
    kCommonWaitForSeconds = 31,
    kCommonWaitForFixedUpdate = 32,
    kCommonWaitForEndOfFrame = 33,
    kCommonAssetBundleCreateRequest = 34,
    kCommonWWW = 35,
    kCommonCoroutine = 38,
    kCommonCollision = 39,
    kCommonContactPoint = 40,
    kCommonControllerColliderHit = 41,
    kCommonObject = 43,
    kCommonSerializePrivateVariables = 45,
    kCommonRPC = 46,
    kCommonHostData = 47,
    kCommonBitStream = 48,
    kCommonNetworkPlayer = 49,
    kCommonNetworkViewID = 50,
    kCommonNetworkMessageInfo = 51,
    kCommonGUIStyle = 52,
    kCommonAnimationCurve = 53,
    kCommonKeyframe = 54,
    kCommonInvokeMember = 56,
    kCommonInvokeStatic = 57,
    kCommonGetRequiredComponents = 58,
    kCommonExtractStackTrace = 60,
    kCommonExtractStringFromExceptionInternal = 61,
    kCommonPostprocessStacktrace = 62,
    kCommonCallLogCallback = 63,
    kCommonCullAllTerrains = 64,
    kCommonCullAllTerrainsShadowCaster = 65,
    kCommonAnimationEvent = 70,
    kCommonAssetBundleRequest = 71,
    kCommonAsyncOperation = 72,
    kCommonIDList = 75,
    kCommonEvent = 76,
    kCommonImageEffectOpaque = 77,
    kCommonImageEffectTransformsToLDR = 78,
    kCommonSetBeginGUIArguments = 79,
    kCommonBeginGUI = 80,
    kCommonEndGUI = 81,
    kCommonBeginTabControlSearch = 82,
    kCommonEndTabControlSearch = 83,
    kCommonInternalSetKeyboardControl = 85,
    kCommonBeginWindows = 86,
    kCommonSingleArray = 89,
    kCommonScriptingClassCount = 95,
};

// Assembly 0 is the engine assembly. Zeroes every entry, then looks each up again in the loaded
// assemblies, logging the missing ones that must exist; then hands the managed stack traces the
// base folder (ending in '/') as the project folder they cut from file paths.
void RebuildCommonScriptingClasses(MonoImage* const* assemblies, int assemblyCount);
// Zeroes every entry and forgets the assemblies.
void ClearCommonScriptingClasses();

MonoClass* GetCommonClass(int index);
MonoMethod* GetCommonMethod(int index);
// The method's unmanaged thunk, made at the first call after the entries were filled; null without
// the method. Its C signature is the method's with objects as MonoObject*, bool as MonoBoolean and a
// MonoException** last.
void* GetCommonMethodThunk(int index);
// Null until an engine assembly is loaded.
MonoImage* GetEngineAssemblyImage();
// Runs the managed stack-trace post-processing; the output stays unchanged when it fails.
void PostprocessStackTrace(const char* text, std::string& output);
