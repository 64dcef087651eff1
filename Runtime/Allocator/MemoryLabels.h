#pragma once
#include <cstdint>

// What an allocation is for. The label picks the allocator and names the memory in reports.
typedef int32_t MemoryLabel;

// The fixed labels, in their numbering order (0 to 72).
// clang-format off
#define ZIRUZ_FIXED_MEMORY_LABELS(X) \
    X(Default) X(Permanent) X(NewDelete) X(MallocFree) X(PVS) X(DynamicGeometry) X(VertexData) \
    X(ImmediateGeometry) X(Geometry) X(BatchedGeometry) X(Particles) X(Texture) X(TextureCache) X(Animation) \
    X(Audio) X(AudioData) X(AudioProcessing) X(Font) X(Physics) X(Serialization) X(IO) X(IO2) X(ThreadStack) \
    X(TextAsset) X(GarbageCollector) X(GLib) X(GLibImage) X(Mono) X(MonoCode) X(BaseObject) X(Resource) \
    X(Renderer) X(Transform) X(File) X(TempOverflow) X(Network) X(WebCam) X(Profiler) X(MemoryProfiler) \
    X(MemoryProfilerString) X(Skinning) X(Terrain) X(Shadow) X(STL) X(DynamicArray) X(UTF16String) X(Utility) \
    X(PoolAlloc) X(Navigation) X(AssetServerCache) X(TypeTree) X(ScriptManager) X(EditorGui) X(EditorUtility) \
    X(VersionControl) X(UndoBuffer) X(AssetDatabase) X(WiiDefault1) X(WiiDefault2) X(WiiRVLAux1) X(WiiRVLAux2) \
    X(WiiRenderTexture) X(WiiStrapReminder) X(WiiHBM) X(WiiMovie) X(WiiInput) X(WiiNand) X(WiiVI) \
    X(WiiSkinning) X(WiiPThreads) X(PS3VideoMemory) X(PS3RingBuffers) X(PS3RSXBuffers)
// clang-format on

namespace MemoryLabelNumbering
{
#define ZIRUZ_LABEL_ENUMERATOR(name) name,
    enum Fixed
    {
        ZIRUZ_FIXED_MEMORY_LABELS(ZIRUZ_LABEL_ENUMERATOR) kFixedCount
    };
#undef ZIRUZ_LABEL_ENUMERATOR
}

// The divider between the fixed labels and their temporary twins; no allocation uses it.
inline constexpr MemoryLabel kMemLabelSeperator = MemoryLabelNumbering::kFixedCount;
// Label k + kMemTempLabelOffset is the temporary twin of fixed label k, served by the thread's stack.
inline constexpr MemoryLabel kMemTempLabelOffset = kMemLabelSeperator + 1;
// Labels from here on are custom; none has an allocator in this engine.
inline constexpr MemoryLabel kMemLabelCount = kMemTempLabelOffset + kMemLabelSeperator;

// One process-wide constant per label: kMemTexture is 11, kMemTextureTemp 85.
#define ZIRUZ_LABEL_CONSTANTS(name)                                       \
    inline constexpr MemoryLabel kMem##name = MemoryLabelNumbering::name; \
    inline constexpr MemoryLabel kMem##name##Temp = MemoryLabelNumbering::name + kMemTempLabelOffset;
ZIRUZ_FIXED_MEMORY_LABELS(ZIRUZ_LABEL_CONSTANTS)
#undef ZIRUZ_LABEL_CONSTANTS

inline constexpr bool IsTempLabel(MemoryLabel label) { return label >= kMemTempLabelOffset && label < kMemLabelCount; }

// The label's name ("DefaultTemp" for 74); "Custom" for a label outside the table.
const char* GetMemoryLabelName(MemoryLabel label);
