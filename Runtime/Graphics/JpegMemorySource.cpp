#include "Runtime/Graphics/JpegMemorySource.h"
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

namespace
{
    struct MemorySource
    {
        jpeg_source_mgr manager;
        JOCTET endOfImage[2];
    };

    MemorySource& SourceOf(j_decompress_ptr info) { return *reinterpret_cast<MemorySource*>(info->src); }

    void InitSource(j_decompress_ptr) {}
    void TermSource(j_decompress_ptr) {}

    boolean FillInputBuffer(j_decompress_ptr info)
    {
        WARNMS(info, JWRN_JPEG_EOF);
        MemorySource& source = SourceOf(info);
        source.endOfImage[0] = 0xFF;
        source.endOfImage[1] = JPEG_EOI;
        source.manager.next_input_byte = source.endOfImage;
        source.manager.bytes_in_buffer = sizeof(source.endOfImage);
        return TRUE;
    }

    // A skip beyond the data stops on the substitute marker instead of stepping over it: a marker
    // segment whose length runs past the end then ends the picture.
    void SkipInputData(j_decompress_ptr info, long count)
    {
        if (count <= 0)
            return;
        jpeg_source_mgr& manager = SourceOf(info).manager;
        if (static_cast<unsigned long>(count) > manager.bytes_in_buffer)
        {
            FillInputBuffer(info);
            return;
        }
        manager.next_input_byte += count;
        manager.bytes_in_buffer -= size_t(count);
    }
}

void SetJpegMemorySource(jpeg_decompress_struct* info, const uint8_t* bytes, size_t count)
{
    // A source of another kind is no record of ours to reuse.
    if (info->src == nullptr || info->src->init_source != &InitSource)
        info->src = static_cast<jpeg_source_mgr*>(
            (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(MemorySource)));
    jpeg_source_mgr& manager = *info->src;
    manager.init_source = &InitSource;
    manager.fill_input_buffer = &FillInputBuffer;
    manager.skip_input_data = &SkipInputData;
    manager.resync_to_restart = &jpeg_resync_to_restart;
    manager.term_source = &TermSource;
    manager.next_input_byte = count > 0 ? bytes : nullptr;
    manager.bytes_in_buffer = bytes != nullptr ? count : 0;
}
