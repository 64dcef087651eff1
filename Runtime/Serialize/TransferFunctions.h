#pragma once
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// Defines a class's four redirections (DECLARE_OBJECT_SERIALIZE) and instantiates its transfer
// routine for the four kinds, so subclasses in other files can run it as their base part. The
// type-tree root is "Base", typed with the registered name of the object's class.
#define IMPLEMENT_OBJECT_SERIALIZE(TYPE)                                                      \
    void TYPE::VirtualRedirectTransfer(BinaryWriteTransfer& transfer) { Transfer(transfer); } \
    void TYPE::VirtualRedirectTransfer(BinaryReadTransfer& transfer) { Transfer(transfer); }  \
    void TYPE::VirtualRedirectTransfer(PPtrRemapTransfer& transfer) { Transfer(transfer); }   \
    void TYPE::VirtualRedirectTransfer(TypeTreeTransfer& transfer)                            \
    {                                                                                         \
        transfer.BeginTransfer("Base", Object::ClassName(*this), this, 0);                    \
        Transfer(transfer);                                                                   \
        transfer.EndTransfer();                                                               \
    }                                                                                         \
    template void TYPE::Transfer(BinaryWriteTransfer&);                                       \
    template void TYPE::Transfer(BinaryReadTransfer&);                                        \
    template void TYPE::Transfer(PPtrRemapTransfer&);                                         \
    template void TYPE::Transfer(TypeTreeTransfer&);
