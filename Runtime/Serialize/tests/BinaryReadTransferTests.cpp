/*
 * Builds small byte buffers by hand or with the writer, reads them through BinaryReadTransfer and
 * checks the values, the position where the read ended and the messages logged. One templated
 * Transfer routine per sample struct drives the binary writer and reader, the reference remapper
 * and the type tree builder, so the order of its calls is the stored layout. Many reads end with a
 * marker integer, which comes out right only if what precedes it consumed exactly its own bytes.
 * Bad counts and ranges must leave a defined result and one message. The last tests check type
 * trees: node names, sizes, flags, offsets, indices, lookup by dotted name and copying.
 */
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/PersistentStore.h"
#include "Runtime/Serialize/MathTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/TestSupport/ObjectModel/TransferTestHelpers.h"
#include "Runtime/TestSupport/TemporaryFolder.h"
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <map>

namespace
{
    // A reference inside a compound that carries kMetaStrongReference for it.
    struct Holder
    {
        PPtr<Object> target;
        float weight = 0;

        static const char* GetTypeString() { return "Holder"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            // The field itself passes no flags. The strong flag that the tests expect on target
            // comes from the enclosing Transfer call for the Holder.
            transfer.Transfer(target, "target");
            transfer.Transfer(weight, "weight");
        }
        // Exact float comparison is enough, because weight is stored and read back bit for bit.
        bool operator==(const Holder& other) const { return target == other.target && weight == other.weight; }
    };

    // Every kind of field a class routine transfers.
    struct AllFields
    {
        bool flag = false;
        uint8_t toggle = 0;
        int16_t shortValue = 0;
        uint16_t ushortValue = 0;
        int32_t intValue = 0;
        uint32_t uintValue = 0;
        int64_t longValue = 0;
        float floatValue = 0;
        double doubleValue = 0;
        std::string name;
        std::vector<int32_t> numbers;
        std::vector<uint8_t> bytes;
        std::vector<std::string> names;
        std::map<std::string, int32_t> table;
        std::set<int32_t> keys;
        Vector3f position;
        Quaternionf rotation;
        PPtr<Object> reference;
        Holder holder;
        std::vector<PPtr<Object>> references;
        // Kept as the last field: the index test expects its node to come directly after the last
        // node of references.
        int32_t debugValue = 0;

        static const char* GetTypeString() { return "AllFields"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            // Appears as m_Version on the type tree's root node.
            transfer.SetVersion(3);
            transfer.Transfer(flag, "flag");
            transfer.Transfer(toggle, "toggle", kMetaToggleHidden);
            transfer.Transfer(shortValue, "shortValue");
            // Adds no bytes here: flag, toggle and shortValue take 1 + 1 + 2 = 4. The type tree
            // still marks shortValue with kMetaAlignAfter, as the mark records the call and not
            // the padding.
            transfer.Align();
            transfer.Transfer(ushortValue, "ushortValue");
            // ushortValue ends at offset 6, so two bytes of padding bring intValue to offset 8.
            // Without this call the integers after it would be stored at offsets that are not
            // multiples of four.
            transfer.Align();
            transfer.Transfer(intValue, "intValue");
            transfer.Transfer(uintValue, "uintValue", kMetaSimpleEditor);
            transfer.Transfer(longValue, "longValue");
            transfer.Transfer(floatValue, "floatValue");
            transfer.Transfer(doubleValue, "doubleValue");
            transfer.Transfer(name, "name");
            transfer.Transfer(numbers, "numbers");
            transfer.Transfer(bytes, "bytes");
            transfer.Transfer(names, "names");
            transfer.Transfer(table, "table");
            transfer.Transfer(keys, "keys");
            transfer.Transfer(position, "position");
            transfer.Transfer(rotation, "rotation");
            transfer.Transfer(reference, "reference", kMetaHidden);
            // The flag reaches the fields inside: the remapper reports holder.target with
            // kMetaStrongReference, and the type tree shows it on holder.target and its m_PathID.
            transfer.Transfer(holder, "holder", kMetaStrongReference);
            transfer.Transfer(references, "references");
            // With kTransferIgnoreDebugIndex the type tree gives a field flagged like this the
            // index -1 instead of a number.
            transfer.Transfer(debugValue, "debugValue", kMetaDebugOnly);
        }
    };

    // Gives each field a value other than its default, so a field that a read skipped would show
    // up in the comparison. The floating-point values are exact in binary and can be compared with
    // EXPECT_EQ.
    AllFields FilledFields()
    {
        AllFields f;
        f.flag = true;
        f.toggle = 7;
        f.shortValue = -1234;
        f.ushortValue = 54321;
        f.intValue = -7;
        f.uintValue = 0xDEADBEEF;
        // Needs more than 32 bits, so a read or write that cut it to an int would lose it.
        f.longValue = -(int64_t(1) << 40);
        f.floatValue = 1.5F;
        f.doubleValue = 2.25;
        f.name = "hello";
        f.numbers = { 1, -2, 3 };
        f.bytes = { 9, 8, 7, 6, 5 };
        // An empty string between two others: it stores only its count, while "abcde" needs three
        // bytes of padding after its five characters.
        f.names = { "a", "", "abcde" };
        f.table = { { "one", 1 }, { "two", 2 } };
        f.keys = { 5, 3, 9 };
        f.position = Vector3f(1, 2, 3);
        f.rotation = Quaternionf(0.5F, 0.5F, 0.5F, 0.5F);
        f.reference = PPtr<Object>(-20);
        f.holder.target = PPtr<Object>(-22);
        f.holder.weight = 0.75F;
        // The second reference is null, so that a null inside a container is also written, read
        // and visited.
        f.references = { PPtr<Object>(-24), PPtr<Object>(0) };
        f.debugValue = 99;
        return f;
    }

    // Uses EXPECT and not ASSERT, so one run lists all the compared fields that differ.
    void ExpectSameFields(const AllFields& a, const AllFields& b)
    {
        EXPECT_EQ(a.flag, b.flag);
        EXPECT_EQ(a.toggle, b.toggle);
        EXPECT_EQ(a.shortValue, b.shortValue);
        EXPECT_EQ(a.ushortValue, b.ushortValue);
        EXPECT_EQ(a.intValue, b.intValue);
        EXPECT_EQ(a.uintValue, b.uintValue);
        EXPECT_EQ(a.longValue, b.longValue);
        EXPECT_EQ(a.floatValue, b.floatValue);
        EXPECT_EQ(a.doubleValue, b.doubleValue);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.numbers, b.numbers);
        EXPECT_EQ(a.bytes, b.bytes);
        EXPECT_EQ(a.names, b.names);
        EXPECT_EQ(a.table, b.table);
        EXPECT_EQ(a.keys, b.keys);
        EXPECT_EQ(a.position, b.position);
        EXPECT_EQ(a.rotation.x, b.rotation.x);
        EXPECT_EQ(a.rotation.w, b.rotation.w);
        EXPECT_EQ(a.reference, b.reference);
        EXPECT_EQ(a.holder, b.holder);
        EXPECT_EQ(a.references, b.references);
        EXPECT_EQ(a.debugValue, b.debugValue);
    }

    // A string and a byte array, each followed by something else, so that wrong padding after
    // either one moves the bytes of the next field.
    struct Text
    {
        std::string text;
        std::vector<uint8_t> bytes;
        int32_t after = 0x11223344;
        static const char* GetTypeString() { return "Text"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(text, "text");
            transfer.Transfer(bytes, "bytes");
            transfer.Transfer(after, "after");
        }
    };

    // numbers comes first and takes the bad count. text and table are then read after the failure
    // and show what later reads give.
    struct Lists
    {
        std::vector<int32_t> numbers;
        std::string text;
        std::map<int32_t, int32_t> table;
        static const char* GetTypeString() { return "Lists"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(numbers, "numbers");
            transfer.Transfer(text, "text");
            transfer.Transfer(table, "table");
        }
    };

    // Used to describe typeless data in a type tree. The size starts at zero and no buffer is
    // given, so the routine names the layout without holding any image bytes.
    struct Raw
    {
        static const char* GetTypeString() { return "Raw"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            uint32_t size = 0;
            // The count is transferred first, as the next call needs it to know how many bytes to
            // read or skip.
            transfer.TransferTypeless(&size, "image");
            transfer.TransferTypelessData(size, nullptr);
            int32_t after = 0;
            transfer.Transfer(after, "after");
        }
    };

    // Notes each reference it is asked about, in visiting order, and answers with an ID that is
    // easy to tell from the old one: -20 becomes -1020. Null stays null, so a remapped null cannot
    // turn into a reference to something.
    class RecordingFunctor : public GenerateIDFunctor
    {
    public:
        int GenerateInstanceID(int oldInstanceID, uint32_t metaFlags) override
        {
            calls.push_back({ oldInstanceID, metaFlags });
            return oldInstanceID == 0 ? 0 : oldInstanceID - 1000;
        }
        std::vector<std::pair<int, uint32_t>> calls;
    };
}

// Runs once with references stored as instance IDs and once as file identifiers. The position
// returned by the read must equal the buffer's size: a reader that skipped padding the writer had
// added, or the reverse, would end elsewhere even if the values happened to match.
TEST(BinaryTransfer, EveryFieldTypeRoundTripsAndEndsWhereItWasWritten)
{
    for (uint32_t flags : { 0u, uint32_t(kTransferFromFile) })
    {
        // Declared before the first write, so it exists for the writing and the reading of the
        // references alike.
        FakeFileStore store;
        AllFields written = FilledFields();
        dynamic_array<uint8_t> buffer;
        WriteToBuffer(written, buffer, flags);
        // Holds because the one- and two-byte fields, strings and byte arrays are padded to four
        // and the remaining fields take multiples of four.
        EXPECT_EQ(buffer.size() % 4, 0u);

        AllFields read;
        // Created after the write, so that the count covers the read alone.
        LogCapture log;
        EXPECT_EQ(ReadFromBuffer(read, buffer, flags), buffer.size());
        EXPECT_EQ(log.Count(), 0u);
        ExpectSameFields(written, read);

        dynamic_array<uint8_t> again;
        // Writing the read object again compares the complete byte stream, padding included, and
        // so also covers parts that are not compared one by one, such as the y and z of the
        // rotation.
        WriteToBuffer(read, again, flags);
        ASSERT_EQ(again.size(), buffer.size());
        EXPECT_EQ(std::memcmp(again.data(), buffer.data(), buffer.size()), 0);
    }
}

// The string takes 4 bytes of count, 5 characters and 3 zeros, the byte array 4 of count, 1 byte
// and 3 zeros, and the marker 4, which makes 24 bytes. Comparing the raw bytes also fixes the byte
// order: 0x11223344 is stored lowest byte first.
TEST(BinaryTransfer, StringsAndByteArraysArePaddedWithZerosToFour)
{
    // The marker is not listed and keeps its default of 0x11223344.
    Text value { "abcde", { 1 } };
    dynamic_array<uint8_t> buffer;
    WriteToBuffer(value, buffer);
    const uint8_t expected[] = { 5, 0, 0, 0, 'a', 'b', 'c', 'd', 'e',  0,    0,    0,
                                 1, 0, 0, 0, 1,   0,   0,   0,   0x44, 0x33, 0x22, 0x11 };
    ASSERT_EQ(buffer.size(), sizeof(expected));
    EXPECT_EQ(std::memcmp(buffer.data(), expected, sizeof(expected)), 0);
}

namespace
{
    template<class Container>
    void ReadAsContainer(BinaryReadTransfer& transfer, Container& data)
    {
        transfer.Transfer(data, "data");
    }

    // Into storage the caller gives, once for the count read.
    template<class Container>
    void ReadIntoStorage(BinaryReadTransfer& transfer, Container& data)
    {
        typedef typename Container::value_type Element;
        int calls = 0;
        // The callback is told the count before any element is read and returns where the elements
        // go. It must make the room itself, here by replacing what data held.
        const int32_t count = transfer.TransferScalarArray<Element>([&](int32_t length) -> void* {
            ++calls;
            // The filler shows an element that was not read: with 40 elements the largest expected
            // value is 39 × 3 + 1 = 118, below 0xEE.
            data.assign(size_t(length), Element(0xEE));
            return data.data();
        });
        // A read that succeeds asks for storage exactly once, also for a count of zero. Asking
        // again would make assign overwrite elements that were already read.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(size_t(count), data.size());
    }

    // A marker, count elements of values i × 3 + 1, alignment after bytes, a second marker: read from separate
    // blocks of 64 bytes (a read running past a block's end would meet other memory) into data.
    template<class Container>
    void ReadScalarArrayFromBlocks(Container& data, size_t count,
                                   void (*read)(BinaryReadTransfer&, Container&) = &ReadAsContainer<Container>)
    {
        typedef typename Container::value_type Element;
        dynamic_array<uint8_t> buffer;
        // Marker and count fill the first 8 bytes, which leaves 56 bytes of the first block for
        // elements. Five doubles (40 bytes) fit there, while 40 doubles (320 bytes) run on, and
        // with the last marker the 332 bytes take six blocks.
        AppendValue(buffer, int32_t(0x1234));
        AppendValue(buffer, int32_t(count));
        for (size_t i = 0; i < count; ++i)
            AppendValue(buffer, Element(i * 3 + 1));
        // Only one-byte elements are padded: five of them end at offset 13 and get three zeros.
        // Five two-byte elements end at offset 18 and the last marker follows directly, so a
        // reader that aligned there would miss it.
        while (sizeof(Element) == 1 && buffer.size() % 4 != 0)
            buffer.push_back(0);
        AppendValue(buffer, int32_t(0x5EA1));
        const size_t blockSize = 64;
        std::vector<std::vector<uint8_t>> storage;
        std::vector<uint8_t*> blocks;
        for (size_t at = 0; at < buffer.size(); at += blockSize)
        {
            storage.emplace_back(buffer.begin() + at, buffer.begin() + std::min(at + blockSize, buffer.size()));
            // The last block is filled up to the full 64 bytes. The cacher gets the true length
            // separately, so these extra zeros are not part of the data.
            storage.back().resize(blockSize);
        }
        // The pointers are collected only after each block has its final size, since the resize
        // above may move a block's bytes.
        for (std::vector<uint8_t>& block : storage)
            blocks.push_back(block.data());
        MemoryCacherReadBlocks cacher(blocks.data(), buffer.size(), blockSize);
        BinaryReadTransfer transfer;
        // The window is the whole buffer, from offset 0.
        transfer.SetupRead(cacher, 0, buffer.size());
        int32_t first = 0, last = 0;
        LogCapture log;
        transfer.Transfer(first, "first");
        read(transfer, data);
        transfer.Transfer(last, "last");
        // EndRead gives the position reached, which must be the end of the last marker.
        EXPECT_EQ(transfer.EndRead(), buffer.size());
        EXPECT_EQ(log.Count(), 0u);
        EXPECT_EQ(first, 0x1234);
        EXPECT_EQ(last, 0x5EA1);
        // Must stop here on a mismatch, as the loop below would index past a container that is too
        // short. ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(data.size(), count);
        // The expected value is converted to Element just as when it was written, so values too
        // large for a byte wrap alike: element 99 is 298, stored as 42.
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ(data.begin()[i], Element(i * 3 + 1)) << i << " of " << count;
    }
}

TEST(BinaryTransfer, ScalarArraysReadWithinABlockAndAcrossBlocksReplaceWhatTheContainersHeld)
{
    // Nothing, a few elements inside the first block, elements crossing into later blocks. The
    // doubles start 4 bytes past an 8-byte boundary.
    for (size_t count : { 0u, 5u, 40u })
    {
        // The old contents are longer than what is read for some containers and shorter for
        // others, so both shrinking and growing are covered. Anything left over from before shows
        // as a wrong size or value.
        std::vector<uint8_t> bytes(100, 0xEE);
        ReadScalarArrayFromBlocks(bytes, count);
        std::string text(3, 'x');
        ReadScalarArrayFromBlocks(text, count);
        std::vector<double> numbers(70, -1.0);
        ReadScalarArrayFromBlocks(numbers, count);
        dynamic_array<uint16_t> owned;
        owned.resize_initialized(90, 0xEEEE);
        ReadScalarArrayFromBlocks(owned, count);

        // An array that pointed into a resource image gets its own bytes; the image stays as it was.
        std::vector<uint8_t> image(100, 0xAB);
        dynamic_array<uint8_t> fromImage;
        // The array now points at the image's bytes without owning them. Reading straight into
        // that memory would overwrite the image, so the read has to move the array to storage of
        // its own first.
        fromImage.assign_external(image.data(), image.data() + image.size());
        ReadScalarArrayFromBlocks(fromImage, count);
        // With nothing to read no storage is needed, so ownership is not checked for a count of
        // zero.
        EXPECT_TRUE(fromImage.owns_data() || count == 0);
        EXPECT_EQ(std::count(image.begin(), image.end(), 0xAB), 100) << count;
    }
}

TEST(BinaryTransfer, AStringReadInPlaceGivesWhatAStringsTransferReads)
{
    // Nothing, bytes inside the first block (in place), bytes crossing into later blocks (copied).
    for (size_t count : { 0u, 5u, 40u, 100u })
    {
        std::string text(3, 'x');
        // The unary plus turns the lambda into a plain function pointer, which the helper's
        // parameter needs. With the elements starting at offset 8, 40 characters end at 48, inside
        // the first block, and 100 end at 108, in the second.
        ReadScalarArrayFromBlocks(
            text, count, +[](BinaryReadTransfer& transfer, std::string& data) {
                std::string storage;
                // Copied into a string of its own before the lambda returns, because the result
                // may refer to storage, which is destroyed there.
                data = std::string(transfer.ReadStringInPlace(storage));
            });
    }

    // A length past the object's end reads as no text, with the cursor's one message.
    dynamic_array<uint8_t> buffer;
    // Claims nine characters where only four bytes follow.
    AppendValue(buffer, int32_t(9));
    AppendBytes(buffer, "abcd", 4);
    MemoryCacheReader reader(buffer);
    BinaryReadTransfer transfer;
    transfer.SetupRead(reader, 0, buffer.size());
    LogCapture log;
    std::string storage;
    EXPECT_TRUE(transfer.ReadStringInPlace(storage).empty());
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_TRUE(log.Contains("[Position out of bounds!]"));
}

// The same buffers as for whole containers, but each read goes through the callback. The
// containers start with fewer elements, more elements or none, and the callback sets their size.
TEST(BinaryTransfer, ScalarArraysReadIntoTheCallersStorageAsIntoAContainer)
{
    for (size_t count : { 0u, 5u, 40u })
    {
        std::vector<uint8_t> bytes(3, 1);
        ReadScalarArrayFromBlocks(bytes, count, &ReadIntoStorage<std::vector<uint8_t>>);
        std::vector<int32_t> numbers(70, -1);
        ReadScalarArrayFromBlocks(numbers, count, &ReadIntoStorage<std::vector<int32_t>>);
        std::vector<double> wide;
        ReadScalarArrayFromBlocks(wide, count, &ReadIntoStorage<std::vector<double>>);
    }
}

// The buffer holds a count and two integers, so 8 bytes are left after the count. A count of 3
// needs 12. For 0x7FFFFFFF the byte size is 0x1FFFFFFFC, which cut to 32 bits would be -4, so the
// check must not be made on a wrapped product. A count of 2 would fit, but there the callback
// returns null. All four cases must end the same way.
TEST(BinaryTransfer, ScalarArraysRefusedOrOfHostileCountsGiveTheEmptyStorageAndReportOnce)
{
    struct Case
    {
        int32_t count;
        bool refused; // the storage gives no room
    } cases[] = { { -1, false }, { 0x7FFFFFFF, false }, { 3, false }, { 2, true } };
    for (const Case& c : cases)
    {
        dynamic_array<uint8_t> buffer;
        AppendValue(buffer, c.count);
        AppendValue(buffer, int32_t(5));
        AppendValue(buffer, int32_t(6));
        MemoryCacheReader reader(buffer);
        BinaryReadTransfer transfer;
        transfer.SetupRead(reader, 0, buffer.size());
        std::vector<int32_t> lengths;
        // Zeros that must stay zeros: if elements were read in spite of the failure, the 5 would
        // appear in room[0].
        int32_t room[2] = {};
        LogCapture log;
        const int32_t read = transfer.TransferScalarArray<int32_t>([&](int32_t length) -> void* {
            lengths.push_back(length);
            // Refuses only a real request. The closing call with length 0, which tells the caller
            // that nothing was read, still gets a pointer.
            return c.refused && length > 0 ? nullptr : room;
        });
        // Starts at -1, so the zero expected below must have been written by the read. The bytes 5
        // and 6 are still there, but after a failure they are not handed out.
        int32_t after = -1;
        transfer.Transfer(after, "after");
        EXPECT_EQ(read, 0) << c.count;
        EXPECT_EQ(lengths.back(), 0) << c.count << ": the storage is left empty";
        EXPECT_EQ(room[0], 0) << c.count;
        EXPECT_EQ(after, 0) << c.count << ": later reads give zeros";
        ASSERT_EQ(log.Count(), 1u) << c.count;
        EXPECT_TRUE(log.Contains("[Position out of bounds!]"));
    }
}

// A reference takes 8 bytes in both forms. Without kTransferFromFile the first integer is the
// instance ID and the second is 0. With it the pair is what the fake store gives for the ID, here
// file 1 and path 20 for 1000040. Null is the pair 0, 0 either way.
TEST(BinaryTransfer, ReferencesTravelAsInstanceIDsOrFileIdentifiers)
{
    FakeFileStore store;
    struct Cases
    {
        uint32_t flags;
        int instanceID;
        int32_t fileID, pathID;
    } cases[] = {
        { 0, -40, -40, 0 },
        { 0, 0, 0, 0 },
        { kTransferFromFile, 1000040, 1, 20 },
        { kTransferFromFile, 0, 0, 0 },
    };
    for (const Cases& c : cases)
    {
        PPtr<Object> reference(c.instanceID);
        dynamic_array<uint8_t> buffer;
        WriteToBuffer(reference, buffer, c.flags);
        ASSERT_EQ(buffer.size(), 8u);
        int32_t pair[2];
        std::memcpy(pair, buffer.data(), 8);
        EXPECT_EQ(pair[0], c.fileID);
        EXPECT_EQ(pair[1], c.pathID);
        // Starts with another ID, so that reading a null reference has to clear it and cannot pass
        // by leaving it alone.
        PPtr<Object> read(12345);
        ReadFromBuffer(read, buffer, c.flags);
        EXPECT_EQ(read.GetInstanceID(), c.instanceID);
    }
}

// Reading stores only the ID and looks up no object, so a reference can be read before the object
// it names has been loaded.
TEST(BinaryTransfer, ReadReferencesStayUnresolved)
{
    LazyObjectPtr<Object> written;
    written.SetInstanceID(-64);
    dynamic_array<uint8_t> buffer;
    WriteToBuffer(written, buffer);
    LazyObjectPtr<Object> read;
    ReadFromBuffer(read, buffer);
    EXPECT_FALSE(read.IsResolved());
    EXPECT_EQ(read.GetInstanceID(), -64);
}

// The first container fails on its count. The string and the map after it then come out empty with
// no message of their own, so three failed containers still give one entry in the log.
TEST(BinaryTransfer, HostileCountsLeaveContainersEmptyAndReportOnce)
{
    const int32_t hostile[] = { -1, 0x7FFFFFFF, 3 }; // 3 numbers would need 12 bytes, 8 are left
    for (int32_t count : hostile)
    {
        dynamic_array<uint8_t> buffer;
        AppendValue(buffer, count);
        AppendValue(buffer, int32_t(5));
        AppendValue(buffer, int32_t(6));
        Lists read;
        // The old text must be gone afterwards: a failed read empties a container and does not
        // leave its former contents.
        read.text = "kept?";
        LogCapture log;
        ReadFromBuffer(read, buffer);
        EXPECT_TRUE(read.numbers.empty());
        EXPECT_TRUE(read.text.empty());
        EXPECT_TRUE(read.table.empty());
        ASSERT_EQ(log.Count(), 1u) << count;
        EXPECT_TRUE(log.Contains("[Position out of bounds!]"));
    }
}

// The object's bytes are a window of its file: a count is held to what is left of the window, never
// to the next object's bytes that follow it in the same block.
TEST(BinaryTransfer, ACountIsHeldToTheObjectsWindowNotToTheBytesAfterIt)
{
    struct Case
    {
        int32_t count;
        bool fits;
    } cases[] = { { 2, true }, { 3, false } };
    // The count sits at offset 4, the object's numbers at 8 and 12 and the next object's number at
    // 16. Two numbers end exactly at the window's end. A third would need the bytes at 16, which
    // exist in the buffer but lie outside the window.
    for (const Case& c : cases)
    {
        dynamic_array<uint8_t> buffer;
        AppendValue(buffer, int32_t(0x0BEF)); // the object before
        AppendValue(buffer, c.count);
        AppendValue(buffer, int32_t(5));
        AppendValue(buffer, int32_t(6));
        AppendValue(buffer, int32_t(7)); // the object after
        MemoryCacheReader reader(buffer);
        BinaryReadTransfer transfer;
        // Start and length, not start and end: the window covers offsets 4 to 16.
        transfer.SetupRead(reader, 4, 12);
        std::vector<int32_t> numbers = { 9 };
        LogCapture log;
        transfer.Transfer(numbers, "numbers");
        if (c.fits)
        {
            EXPECT_EQ(numbers, (std::vector<int32_t> { 5, 6 }));
            // The position counts from the start of the reader and not from that of the window: 4
            // + 12 = 16.
            EXPECT_EQ(transfer.EndRead(), 16u);
            EXPECT_EQ(log.Count(), 0u);
        }
        else
        {
            EXPECT_TRUE(numbers.empty()) << c.count;
            ASSERT_EQ(log.Count(), 1u) << c.count;
            EXPECT_TRUE(log.Contains("[Position out of bounds!]"));
        }
    }
}

// Three bytes and one of padding stand between the count and the marker. With or without a buffer
// the read must move on by four bytes, or the marker would not come out as 77.
TEST(BinaryTransfer, TypelessDataIsReadOrSkippedAndAligned)
{
    dynamic_array<uint8_t> buffer;
    AppendValue(buffer, int32_t(3));
    AppendBytes(buffer, "xyz\0", 4);
    AppendValue(buffer, int32_t(77));
    for (bool withBuffer : { true, false })
    {
        MemoryCacheReader reader(buffer);
        BinaryReadTransfer transfer;
        transfer.SetupRead(reader, 0, buffer.size());
        uint32_t size = 0;
        transfer.TransferTypeless(&size, "data");
        ASSERT_EQ(size, 3u);
        // Room for the three bytes alone, with no terminator, which is why the string below is
        // built with a length.
        char bytes[3] = {};
        transfer.TransferTypelessData(size, withBuffer ? bytes : nullptr);
        if (withBuffer)
        {
            EXPECT_EQ(std::string(bytes, 3), "xyz");
        }
        int32_t after = 0;
        transfer.Transfer(after, "after");
        EXPECT_EQ(after, 77);
        EXPECT_EQ(transfer.EndRead(), buffer.size());
    }
}

// 0x80 has its lowest bit clear, so a read that looked at that bit alone would give false. The
// byte has to be compared with zero.
TEST(BinaryTransfer, AnyNonZeroByteReadsAsTrue)
{
    dynamic_array<uint8_t> buffer;
    buffer.push_back(0x80);
    bool value = false;
    ReadFromBuffer(value, buffer);
    EXPECT_TRUE(value);
}

namespace
{
    // A container stored as ("ri_size", "ri_offset") into a resource image, then a marker that
    // shows the read stayed in step.
    void AppendResourceImageRange(dynamic_array<uint8_t>& buffer, int32_t size, int32_t offset)
    {
        // Size first, then offset: the reader takes them in this order.
        AppendValue(buffer, size);
        AppendValue(buffer, offset);
        AppendValue(buffer, int32_t(0x5EA1));
    }

    // Reads one container of the buffer from the image given for kind "res", then the marker.
    template<class Container>
    void ReadFromResourceImage(Container& data, dynamic_array<uint8_t>& buffer, ResourceImage* image)
    {
        MemoryCacheReader reader(buffer);
        BinaryReadTransfer transfer;
        transfer.SetupRead(reader, 0, buffer.size());
        // The image is registered under its kind and then that kind is made active, both before
        // the container is read. A null image stands for a kind that has none.
        transfer.SetResourceImage(kResourceImageRes, image);
        transfer.SetActiveResourceImage(kResourceImageRes);
        transfer.Transfer(data, "data");
        int32_t marker = 0;
        transfer.Transfer(marker, "marker");
        // Checked for ranges that cannot be served too: size and offset must be consumed in any
        // case, so a missing image does not spoil the fields that follow.
        EXPECT_EQ(marker, 0x5EA1);
        EXPECT_EQ(transfer.EndRead(), buffer.size());
    }
}

// A byte array takes a range of the image by pointing at it, without a copy, so the image must
// outlive the array. The range has to lie wholly inside the image's 100 bytes. An empty range at
// offset 100 is still inside, and one byte from there is not.
TEST(BinaryTransfer, ByteArraysFromAResourceImagePointIntoItWithoutOwningIt)
{
    TemporaryFolder folder;
    std::string bytes(100, 0);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i);
    ResourceImage image(folder.WriteFile("file.res", bytes), false);
    // The same file opened as streamed, so there are no bytes in memory to point at and even a
    // range inside the file cannot be served.
    ResourceImage streamed(folder / "file.res", true);
    struct Case
    {
        const char* what;
        // The pair as stored, signed, so negative values can occur. Where both are 0x7FFFFFFF the
        // 32-bit sum would wrap to -2 and seem to lie below the image's size, so offset plus size
        // cannot be tested that way.
        int32_t size, offset;
        ResourceImage* image;
        bool found;
    } cases[] = {
        { "inside", 4, 2, &image, true },
        { "the whole image", 100, 0, &image, true },
        { "empty at the end", 0, 100, &image, true },
        { "one past the end", 1, 100, &image, false },
        { "larger than the image", 101, 0, &image, false },
        { "oversize in both", 0x7FFFFFFF, 0x7FFFFFFF, &image, false },
        { "negative size", -1, 0, &image, false },
        { "negative offset", 4, -4, &image, false },
        { "no image of that kind", 4, 2, nullptr, false },
        { "a streamed image holds no bytes", 4, 2, &streamed, false },
    };
    for (const Case& c : cases)
    {
        dynamic_array<uint8_t> buffer;
        AppendResourceImageRange(buffer, c.size, c.offset);
        dynamic_array<uint8_t> read;
        // Gives the array contents of its own, so the failing cases show that it was emptied and
        // the others that it was redirected.
        read.push_back(9);
        LogCapture log;
        ReadFromResourceImage(read, buffer, c.image);
        if (c.found)
        {
            // Compares addresses and not contents, which is what proves that nothing was copied.
            EXPECT_EQ(read.data(), image.GetData() + c.offset) << c.what;
            EXPECT_EQ(read.size(), size_t(c.size)) << c.what;
            EXPECT_FALSE(read.owns_data()) << c.what;
            EXPECT_EQ(log.Count(), 0u) << c.what;
        }
        else
        {
            EXPECT_TRUE(read.empty()) << c.what;
            ASSERT_EQ(log.Count(), 1u) << c.what;
            EXPECT_EQ(log.Entries()[0].message, "Resource image for 'MemoryStream' couldn't be loaded!") << c.what;
        }
    }
}

// The range (4, 0) lies inside the eight-byte image, yet these containers take nothing from it.
// They consume the two integers, keep their values and log nothing. The same buffer serves all
// three reads, as each one sets up its own reader.
TEST(BinaryTransfer, OtherContainersSkipTheirResourceImageRangeAndKeepTheirContents)
{
    TemporaryFolder folder;
    ResourceImage image(folder.WriteFile("file.res", "resource"), false);
    dynamic_array<uint8_t> buffer;
    AppendResourceImageRange(buffer, 4, 0);
    LogCapture log;
    std::string text = "kept";
    ReadFromResourceImage(text, buffer, &image);
    EXPECT_EQ(text, "kept");
    std::vector<int32_t> numbers = { 7, 8 };
    ReadFromResourceImage(numbers, buffer, &image);
    EXPECT_EQ(numbers, (std::vector<int32_t> { 7, 8 }));
    std::map<int32_t, uint32_t> hashes = { { 1, 0x1111 } };
    ReadFromResourceImage(hashes, buffer, &image);
    EXPECT_EQ(hashes, (std::map<int32_t, uint32_t> { { 1, 0x1111 } }));
    EXPECT_EQ(log.Count(), 0u);
}

// Making an image active holds for one container. The second byte array must be read from its
// inline form: taken as a range, its first eight bytes would give a size of 2 and the characters
// "ab" as part of an offset.
TEST(BinaryTransfer, AResourceImageServesOnlyTheNextContainer)
{
    TemporaryFolder folder;
    ResourceImage image(folder.WriteFile("file.res", "resource"), false);
    dynamic_array<uint8_t> written;
    written.push_back('a');
    written.push_back('b');
    dynamic_array<uint8_t> inlineForm;
    WriteToBuffer(written, inlineForm);
    const uint8_t expected[] = { 2, 0, 0, 0, 'a', 'b', 0, 0 };
    ASSERT_EQ(inlineForm.size(), sizeof(expected));
    EXPECT_EQ(std::memcmp(inlineForm.data(), expected, sizeof(expected)), 0);

    dynamic_array<uint8_t> buffer;
    // Three bytes from offset 5 of "resource" are "rce", which end exactly at the image's end.
    AppendResourceImageRange(buffer, 3, 5);
    AppendBytes(buffer, inlineForm.data(), inlineForm.size());
    MemoryCacheReader reader(buffer);
    BinaryReadTransfer transfer;
    transfer.SetupRead(reader, 0, buffer.size());
    transfer.SetResourceImage(kResourceImageRes, &image);
    transfer.SetActiveResourceImage(kResourceImageRes);
    dynamic_array<uint8_t> fromImage;
    transfer.Transfer(fromImage, "fromImage");
    int32_t marker = 0;
    transfer.Transfer(marker, "marker");
    // No image is made active again before this read.
    dynamic_array<uint8_t> inlineBytes;
    transfer.Transfer(inlineBytes, "inline");
    EXPECT_EQ(transfer.EndRead(), buffer.size());
    EXPECT_EQ(std::string(fromImage.begin(), fromImage.end()), "rce");
    EXPECT_EQ(marker, 0x5EA1);
    EXPECT_EQ(std::string(inlineBytes.begin(), inlineBytes.end()), "ab");
    EXPECT_TRUE(inlineBytes.owns_data());
}

// References are visited in the order of the Transfer calls, null ones included. The functor is
// asked in both runs, but its answer is stored only when writeBack is set, so the same walk can
// merely collect references.
TEST(PPtrRemapTransfer, VisitsEveryReferenceWithItsAccumulatedFlags)
{
    for (bool writeBack : { false, true })
    {
        AllFields fields = FilledFields();
        RecordingFunctor functor;
        PPtrRemapTransfer transfer(functor, writeBack, 0);
        transfer.Transfer(fields, "Base");
        const std::vector<std::pair<int, uint32_t>> expected = {
            { -20, kMetaHidden }, { -22, kMetaStrongReference }, { -24, 0 }, { 0, 0 }
        };
        EXPECT_EQ(functor.calls, expected);
        // Flags added on the way into a field are taken off again on the way out. Otherwise the
        // strong flag of holder would also appear on the references visited after it.
        EXPECT_EQ(transfer.GetMetaFlags(), 0u);
        EXPECT_EQ(fields.reference.GetInstanceID(), writeBack ? -1020 : -20);
        EXPECT_EQ(fields.holder.target.GetInstanceID(), writeBack ? -1022 : -22);
        EXPECT_EQ(fields.references[0].GetInstanceID(), writeBack ? -1024 : -24);
        EXPECT_EQ(fields.name, "hello");
    }
}

// The value is replaced inside the map, from -2 to -1002, and is still found under the key 1.
TEST(PPtrRemapTransfer, RemapsReferencesInsideSetsAndMaps)
{
    std::map<int32_t, PPtr<Object>> table = { { 1, PPtr<Object>(-2) } };
    RecordingFunctor functor;
    PPtrRemapTransfer transfer(functor, true, 0);
    transfer.Transfer(table, "table");
    EXPECT_EQ(table.at(1).GetInstanceID(), -1002);
}

// Each expected row gives a node's path, type, byte size, flags and array mark. A size of -1 means
// that the length varies, while fixed compounds add up their parts: Holder is 8 + 4 = 12. A node
// that is followed by alignment has kMetaAlignAfter, and the nodes around it have
// kMetaChildAligns.
TEST(TypeTreeTransfer, DescribesEveryFieldTypeWithSizesAndFlags)
{
    AllFields fields;
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, &fields, sizeof(fields));
    transfer.Transfer(fields, "Base");

    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "AllFields");
    // The object contains strings and arrays, so it has no fixed size.
    EXPECT_EQ(tree.m_ByteSize, -1);
    EXPECT_EQ(tree.m_Version, 3);
    EXPECT_EQ(tree.m_Index, 0);
    // The root itself does not align, but fields below it do.
    EXPECT_EQ(tree.m_MetaFlag, kMetaChildAligns);
    ExpectTypeTreeNodes(tree, {
                                  { "flag", "bool", 1, 0, 0 },
                                  { "toggle", "UInt8", 1, kMetaToggleHidden, 0 },
                                  { "shortValue", "SInt16", 2, kMetaAlignAfter, 0 },
                                  { "ushortValue", "UInt16", 2, kMetaAlignAfter, 0 },
                                  { "uintValue", "UInt32", 4, kMetaSimpleEditor, 0 },
                                  { "longValue", "SInt64", 8, 0, 0 },
                                  { "doubleValue", "double", 8, 0, 0 },
                                  { "name", "string", -1, kMetaChildAligns, 0 },
                                  { "name.Array", "Array", -1, kMetaHidden | kMetaAlignAfter, 1 },
                                  { "name.Array.size", "SInt32", 4, kMetaHidden, 0 },
                                  { "name.Array.data", "char", 1, kMetaHidden, 0 },
                                  { "numbers", "vector", -1, 0, 0 },
                                  { "numbers.Array", "Array", -1, 0, 1 },
                                  { "numbers.Array.data", "SInt32", 4, 0, 0 },
                                  { "bytes", "vector", -1, kMetaChildAligns, 0 },
                                  { "bytes.Array", "Array", -1, kMetaAlignAfter, 1 },
                                  { "names.Array.data", "string", -1, kMetaChildAligns, 0 },
                                  { "names.Array.data.Array", "Array", -1, kMetaHidden | kMetaAlignAfter, 1 },
                                  // The string key aligns, and that passes up through the pair to the map.
                                  { "table", "map", -1, kMetaChildAligns, 0 },
                                  { "table.Array.data", "pair", -1, kMetaChildAligns, 0 },
                                  { "table.Array.data.first", "string", -1, kMetaChildAligns, 0 },
                                  { "table.Array.data.second", "SInt32", 4, 0, 0 },
                                  { "keys", "set", -1, 0, 0 },
                                  { "keys.Array.data", "SInt32", 4, 0, 0 },
                                  { "position", "Vector3f", 12, kMetaVectorStyle, 0 },
                                  { "position.z", "float", 4, kMetaVectorStyle, 0 },
                                  { "rotation", "Quaternionf", 16, 0, 0 },
                                  { "reference", "PPtr<Object>", 8, kMetaHidden, 0 },
                                  { "reference.m_FileID", "SInt32", 4, kMetaHidden, 0 },
                                  { "reference.m_PathID", "SInt32", 4, kMetaHidden, 0 },
                                  { "holder", "Holder", 12, kMetaStrongReference, 0 },
                                  { "holder.target", "PPtr<Object>", 8, kMetaStrongReference, 0 },
                                  { "holder.target.m_PathID", "SInt32", 4, kMetaStrongReference | kMetaHidden, 0 },
                                  { "references.Array.data", "PPtr<Object>", 8, 0, 0 },
                                  { "debugValue", "SInt32", 4, kMetaDebugOnly, 0 },
                              });
}

// Described with the type "vector", just like a std::vector of bytes, so the two containers share
// one stored layout. No object is given to the transfer, as only the structure matters here.
TEST(TypeTreeTransfer, DynamicByteArraysAreDescribedAsAligningVectors)
{
    dynamic_array<uint8_t> bytes;
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0);
    transfer.Transfer(bytes, "Base");
    EXPECT_EQ(tree.m_Type, "vector");
    EXPECT_EQ(tree.m_MetaFlag, kMetaChildAligns);
    ExpectTypeTreeNodes(tree, {
                                  { "Array", "Array", -1, kMetaAlignAfter, 1 },
                                  { "Array.size", "SInt32", 4, 0, 0 },
                                  { "Array.data", "UInt8", 1, 0, 0 },
                              });
}

TEST(TypeTreeTransfer, OffsetsAreKeptOnlyForFieldsInsideTheObject)
{
    AllFields fields;
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, &fields, sizeof(fields));
    transfer.Transfer(fields, "Base");
    EXPECT_EQ(FindTypeTreeChild(tree, "intValue")->m_ByteOffset,
              int(reinterpret_cast<char*>(&fields.intValue) - reinterpret_cast<char*>(&fields)));
    EXPECT_EQ(FindTypeTreeChild(tree, "position.y")->m_ByteOffset,
              int(reinterpret_cast<char*>(&fields.position.y) - reinterpret_cast<char*>(&fields)));
    EXPECT_EQ(FindTypeTreeChild(tree, "intValue")->m_DirectPtr, &fields.intValue);
    // The array's "size" and element are temporaries outside the object.
    EXPECT_EQ(FindTypeTreeChild(tree, "numbers.Array.size")->m_ByteOffset, -1);
    EXPECT_EQ(FindTypeTreeChild(tree, "numbers.Array.data")->m_ByteOffset, -1);

    // Without an object there is no address to measure from, though the fields do lie inside a
    // real one.
    TypeTree unbound;
    TypeTreeTransfer noObject(unbound, 0);
    noObject.Transfer(fields, "Base");
    EXPECT_EQ(FindTypeTreeChild(unbound, "intValue")->m_ByteOffset, -1);
}

// The root has index 0, so flag gets 1 and toggle 2. A string takes four numbers, for itself, its
// Array, the size and the data, which puts the data node 3 after the string's own node.
TEST(TypeTreeTransfer, IndicesNumberNodesInVisitingOrderExceptIgnoredDebugFields)
{
    for (uint32_t flags : { 0u, uint32_t(kTransferIgnoreDebugIndex) })
    {
        AllFields fields;
        TypeTree tree;
        TypeTreeTransfer transfer(tree, flags, &fields, sizeof(fields));
        transfer.Transfer(fields, "Base");
        EXPECT_EQ(FindTypeTreeChild(tree, "flag")->m_Index, 1);
        EXPECT_EQ(FindTypeTreeChild(tree, "toggle")->m_Index, 2);
        EXPECT_EQ(FindTypeTreeChild(tree, "name.Array.data")->m_Index, FindTypeTreeChild(tree, "name")->m_Index + 3);
        const TypeTree* debug = FindTypeTreeChild(tree, "debugValue");
        if (flags != 0)
            EXPECT_EQ(debug->m_Index, -1);
        else
            EXPECT_EQ(debug->m_Index, FindTypeTreeChild(tree, "references.Array.data.m_PathID")->m_Index + 1);
    }
}

// TransferTypeless and TransferTypelessData describe one node between them: the first names the
// array, and the second adds no child but leaves the mark for alignment after it. That is why
// three calls give two children.
TEST(TypeTreeTransfer, TypelessDataIsAnArrayOfBytes)
{
    Raw raw;
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0);
    transfer.Transfer(raw, "Base");
    ExpectTypeTreeNodes(tree, {
                                  { "image", "TypelessData", -1, kMetaAlignAfter, 1 },
                                  { "image.size", "SInt32", 4, 0, 0 },
                                  { "image.data", "UInt8", 1, 0, 0 },
                                  { "after", "SInt32", 4, 0, 0 },
                              });
    EXPECT_EQ(tree.m_Children.size(), 2u);
}

TEST(TypeTree, FindChildFollowsExactDottedNames)
{
    TypeTree tree;
    tree.m_Children.emplace_back();
    // This reference stays valid because nothing more is added to the root's children. Only
    // position's own children grow below.
    TypeTree& position = tree.m_Children.back();
    position.m_Name = "m_LocalPosition";
    for (const char* name : { "x", "y", "z" })
    {
        position.m_Children.emplace_back();
        position.m_Children.back().m_Name = name;
    }
    EXPECT_EQ(FindTypeTreeChild(tree, "m_LocalPosition.x"), &position.m_Children.front());
    EXPECT_EQ(FindTypeTreeChild(tree, "m_LocalPosition"), &position);
    // A trailing dot asks for a child with an empty name. There is none among x, y and z, so the
    // result is null and not position itself.
    EXPECT_EQ(FindTypeTreeChild(tree, "m_LocalPosition."), nullptr);
    EXPECT_EQ(FindTypeTreeChild(tree, "m_LocalPos"), nullptr);
    EXPECT_EQ(FindTypeTreeChild(tree, "m_LocalPosition.w"), nullptr);
    // Adding a node without a name makes the same path match. Its address is taken only after the
    // insertion, which may move the children that were there before.
    position.m_Children.emplace_back();
    EXPECT_EQ(FindTypeTreeChild(tree, "m_LocalPosition."), &position.m_Children.back());
}

// Nodes point at their fathers, so a plain copy would leave the new children pointing into the old
// tree. A copied tree takes the offsets along, while assignment takes type and children but leaves
// the destination its own offset and direct pointer, which say where that node's data lies.
TEST(TypeTree, CopiesRepointFathersAndAssignmentKeepsTheDestinationsPlace)
{
    AllFields fields;
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, &fields, sizeof(fields));
    transfer.Transfer(fields, "Base");

    TypeTree copy(tree);
    const TypeTree* array = FindTypeTreeChild(copy, "name.Array");
    EXPECT_EQ(array->m_Father, FindTypeTreeChild(copy, "name"));
    EXPECT_EQ(FindTypeTreeChild(copy, "intValue")->m_ByteOffset, FindTypeTreeChild(tree, "intValue")->m_ByteOffset);

    TypeTree assigned;
    // A value set beforehand that must survive the assignment, although the source node has an
    // offset of its own.
    assigned.m_ByteOffset = 12;
    assigned = *FindTypeTreeChild(tree, "position");
    EXPECT_EQ(assigned.m_Type, "Vector3f");
    EXPECT_EQ(assigned.m_ByteOffset, 12);
    EXPECT_EQ(assigned.m_DirectPtr, nullptr);
    // The father must be the node assigned to, not the position node inside tree.
    EXPECT_EQ(assigned.m_Children.front().m_Father, &assigned);
}
