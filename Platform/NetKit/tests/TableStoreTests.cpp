/*
 * Checks the table messages at the byte level: one fixed layout, round trips through the writers
 * and readers, and the input each side must refuse. Readers answer bad input with an empty
 * optional, writers with an empty byte vector. SampleRow supplies a valid update that the tests
 * compare, cut or spoil.
 */
#include "Platform/NetKit/TableStore.h"
#include <gtest/gtest.h>

using namespace netkit;

namespace
{
    UpdateRowRequest SampleRow()
    {
        UpdateRowRequest request;
        request.version = { 2, 0, 0 };
        request.table = "T";
        request.updateMode = 1;
        // 258 is 0x0102, so its two low bytes differ and a swapped byte order would show.
        request.rowID = 258;
        request.columns = { "N", "S", "B" };
        // Columns and cells pair up by index, one for each cell type. The explicit length of 2
        // keeps the binary value whole, as it starts with a null byte that would otherwise end the
        // string.
        request.cells = { Cell::Numeric(1.0), Cell::String("ab"), Cell::Binary(std::string("\0x", 2)) };
        return request;
    }
}

// The bytes come from the layout in TableStore.h, written out by hand.
TEST(TableStoreTests, UpdateRowHasTheDocumentedLayout)
{
    const std::vector<uint8_t> expected = {
        75, 2, 0, 0, 1, 'T', 0,   0, 0, 0, 1, 1, 0,   0,   1, 2,   3, 1, 'N', 0, 0x3F, 0xF0, 0,
        0,  0, 0, 0, 0, 1,   'S', 1, 0, 0, 0, 2, 'a', 'b', 1, 'B', 2, 0, 0,   0, 2,    0,    'x',
    };
    EXPECT_EQ(WriteUpdateRow(SampleRow()), expected);
    std::optional<UpdateRowRequest> read = ReadUpdateRow(expected.data(), expected.size());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rowID, 258u);
    EXPECT_EQ(read->columns, SampleRow().columns);
    EXPECT_EQ(read->cells, SampleRow().cells);
}

TEST(TableStoreTests, ReadersRefuseEveryCutAndLyingCounts)
{
    Table table;
    table.columns = { { "id", CellType::kNumeric }, { "name", CellType::kString } };
    // The second row's string cell is marked as not present, which the reply has to carry across;
    // the check on present below depends on it.
    table.rows = { { 7, { Cell::Numeric(3), Cell::String("quay") } },
                   { 9, { Cell::Numeric(4), Cell { CellType::kString, 0, {}, false } } } };
    QueryRequest query;
    query.table = "T";
    query.columns = { "id" };
    query.rowIDs = { 7, 9 };
    const std::vector<std::vector<uint8_t>> messages = { WriteUpdateRow(SampleRow()), WriteRemoveRow({ "T", "pw", 5 }),
                                                         WriteQuery(query), WriteQueryReply(table) };
    // The id is taken from the full message, not from the cut, so the right reader is called even
    // for a length of 0.
    auto reads = [](const std::vector<uint8_t>& bytes, size_t length) {
        switch (bytes[0])
        {
        case kTableUpdateRow: return ReadUpdateRow(bytes.data(), length).has_value();
        case kTableRemoveRow: return ReadRemoveRow(bytes.data(), length).has_value();
        case kTableQuery: return ReadQuery(bytes.data(), length).has_value();
        default: return ReadQueryReply(bytes.data(), length).has_value();
        }
    };
    for (const std::vector<uint8_t>& bytes : messages)
    {
        SCOPED_TRACE(int(bytes[0]));
        ASSERT_FALSE(bytes.empty());
        EXPECT_TRUE(reads(bytes, bytes.size()));
        // Each shorter length must fail, so a reader may not accept a message that merely begins
        // well.
        for (size_t length = 0; length < bytes.size(); ++length)
            EXPECT_FALSE(reads(bytes, length)) << length;
        // One surplus byte must fail too: a reader has to use up the message exactly.
        std::vector<uint8_t> longer = bytes;
        longer.push_back(0);
        EXPECT_FALSE(reads(longer, longer.size()));
    }

    std::optional<Table> reply = ReadQueryReply(messages[3].data(), messages[3].size());
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->rows.size(), 2u);
    EXPECT_EQ(reply->rows[1].id, 9u);
    EXPECT_EQ(reply->rows[0].cells, table.rows[0].cells);
    EXPECT_FALSE(reply->rows[1].cells[1].present);

    // A reply that claims four billion rows is refused before any row is made.
    const std::vector<uint8_t> flood = { kTableQueryReply, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0 };
    EXPECT_FALSE(ReadQueryReply(flood.data(), flood.size()));
    // A text longer than the message, and an unknown cell type.
    const std::vector<uint8_t> longText = { kTableRemoveRow, 1, 'T', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1 };
    EXPECT_FALSE(ReadRemoveRow(longText.data(), longText.size()));
    std::vector<uint8_t> badType = WriteUpdateRow(SampleRow());
    // Byte 19 comes right after the first column's name 'N' in the layout above and holds that
    // cell's type.
    badType[19] = 9;
    EXPECT_FALSE(ReadUpdateRow(badType.data(), badType.size()));
}

TEST(TableStoreTests, WritersRefuseWhatTheWireCannotHold)
{
    UpdateRowRequest longName = SampleRow();
    // A name's length takes one byte, so 255 is the longest that fits and 256 would wrap to 0.
    longName.table = std::string(256, 'x');
    EXPECT_TRUE(WriteUpdateRow(longName).empty());
    UpdateRowRequest unpaired = SampleRow();
    // Leaves two columns for three cells.
    unpaired.columns.pop_back();
    EXPECT_TRUE(WriteUpdateRow(unpaired).empty());
    Table mistyped;
    mistyped.columns = { { "n", CellType::kNumeric } };
    // The cell is a string while its column is declared numeric.
    mistyped.rows = { { 1, { Cell::String("x") } } };
    EXPECT_TRUE(WriteQueryReply(mistyped).empty());
}
