#pragma once

// Per-transfer instruction flags. The values are fixed: serialized-file options and object reading
// combine them.
enum TransferInstructionFlags
{
    kNoTransferInstructionFlags = 0,
    kTransferFromFile = 0x1, // references travel as (file ID, path ID)
    kTransferIgnoreDebugIndex = 0x20, // debug-only fields take no type-tree index
    kTransferGameData = 0x100, // every serialized file opened for reading
    kTransferSwapBytes = 0x200, // the data's byte order is not the machine's
    kTransferSkipObjectLinks = 0x4000, // no game-object links, component lists or hierarchy links
    kTransferOnLoadingThread = 0x800000, // read on the background loading thread
    kTransferBuiltinResources = 0x1000000 // the built-in resources file
};

// Per-field meta flags. A type-tree child inherits its parent's flags, except kMetaChildAligns.
enum TransferMetaFlags
{
    kNoTransferFlags = 0,
    kMetaHidden = 0x1,
    kMetaNotEditable = 0x10,
    kMetaStrongReference = 0x40, // dependency collection follows only these references
    kMetaToggle = 0x100, // a UInt8 bound by animation as a boolean
    kMetaSimpleEditor = 0x800,
    kMetaDebugOnly = 0x1000,
    kMetaAlignAfter = 0x4000, // set by Align on the field transferred last before it
    kMetaChildAligns = 0x8000, // propagated upward from an aligning child, never inherited
    kMetaObjectLink = 0x10000,
    kMetaHint40000 = 0x40000,
    kMetaVectorStyle = 0x200000, // every Vector3f node
    kMetaBitMask = 0x400000,

    // The combinations class routines use.
    kMetaObjectLinkStrong = kMetaHidden | kMetaStrongReference | kMetaObjectLink, // 65601
    kMetaObjectLinkWeak = kMetaHidden | kMetaObjectLink, // 65537
    kMetaToggleHidden = kMetaHidden | kMetaToggle, // 257
};
