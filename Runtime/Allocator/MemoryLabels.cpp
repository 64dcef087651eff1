/*
 * Builds the table that turns a label's number into its name, with a bounds check for custom
 * labels.
 */
#include "Runtime/Allocator/MemoryLabels.h"

namespace
{
#define ZIRUZ_LABEL_NAME(name) #name,
#define ZIRUZ_TEMP_LABEL_NAME(name) #name "Temp",
    const char* const kMemoryLabelNames[kMemLabelCount] = { ZIRUZ_FIXED_MEMORY_LABELS(
                                                                ZIRUZ_LABEL_NAME) "MemLabelSeperator",
                                                            ZIRUZ_FIXED_MEMORY_LABELS(ZIRUZ_TEMP_LABEL_NAME) };
#undef ZIRUZ_LABEL_NAME
#undef ZIRUZ_TEMP_LABEL_NAME
}

// 73 fixed names, one divider and 73 twins make 147, so adding or removing a label fails here.
static_assert(kMemLabelSeperator == 73 && kMemLabelCount == 147, "the label numbering is shared with data and scripts");

const char* GetMemoryLabelName(MemoryLabel label)
{
    if (label < 0 || label >= kMemLabelCount)
        return "Custom";
    return kMemoryLabelNames[label];
}
