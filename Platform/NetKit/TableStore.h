#pragma once
#include "Platform/NetKit/NetKit.h"
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The table store: a server keeps named tables of typed rows that clients add to, replace, remove
// and query. Its messages, byte-aligned, numbers big-endian; a text is a uint32 length and that many
// bytes; a name is a uint8 length and that many bytes; a cell is its type byte (0 numeric, 1 string,
// 2 binary), then a double for a numeric cell or a text for the others.
//   75 update row: version (3 bytes); table (name); password (text); update mode (uint8); has row
//      (uint8 0 or 1) and, when 1, the row identifier (uint32); cell count (uint8); each cell as its
//      column's name, then the cell.
//   76 remove row: table (name); password (text); row identifier (uint32).
//   77 query table: version (3 bytes); table (name); password (text); column count (uint8) and
//      those column names (none: all columns); filter count (uint8, always 0: filters are not
//      offered); row identifier count (uint16) and those identifiers (none: every row).
//   78 query reply: column count (uint8); each column as its name and type byte; row count
//      (uint32); each row as its identifier (uint32) and, per column, a byte (1 present, 0 empty)
//      followed by the cell when present.
//   79 no such table, 80 incorrect password: the table (name).
// Readers take untrusted bytes: counts are checked against the bytes left before anything is made,
// and a message with bytes beyond its end does not read.
namespace netkit
{
    enum TableStoreMessage : uint8_t
    {
        kTableUpdateRow = 75,
        kTableRemoveRow = 76,
        kTableQuery = 77,
        kTableQueryReply = 78,
        kTableUnknown = 79,
        kTableIncorrectPassword = 80,
    };

    enum class CellType : uint8_t
    {
        kNumeric = 0,
        kString = 1,
        kBinary = 2,
    };

    struct Cell
    {
        CellType type = CellType::kNumeric;
        double number = 0;
        std::string bytes; // a string's text or a binary cell's bytes
        bool present = true;

        static Cell Numeric(double value) { return Cell { CellType::kNumeric, value, {}, true }; }
        static Cell String(std::string text) { return Cell { CellType::kString, 0, std::move(text), true }; }
        static Cell Binary(std::string data) { return Cell { CellType::kBinary, 0, std::move(data), true }; }
        friend bool operator==(const Cell&, const Cell&) = default;
    };

    using TableVersion = std::array<uint8_t, 3>;

    struct UpdateRowRequest
    {
        TableVersion version {};
        std::string table;
        std::string password;
        uint8_t updateMode = 0;
        std::optional<uint32_t> rowID;
        std::vector<std::string> columns;
        std::vector<Cell> cells;
    };

    struct RemoveRowRequest
    {
        std::string table;
        std::string password;
        uint32_t rowID = 0;
    };

    struct QueryRequest
    {
        TableVersion version {};
        std::string table;
        std::string password;
        std::vector<std::string> columns;
        std::vector<uint32_t> rowIDs;
    };

    struct Table
    {
        struct Column
        {
            std::string name;
            CellType type;
        };
        struct Row
        {
            uint32_t id = 0;
            std::vector<Cell> cells; // one per column
        };
        std::vector<Column> columns;
        std::vector<Row> rows;
    };

    // Writers return no bytes for what the wire cannot hold (a name over 255 bytes, more than 255
    // cells or columns, cells and columns of different counts, or cells of another type than their
    // column).
    std::vector<uint8_t> WriteUpdateRow(const UpdateRowRequest& request);
    std::vector<uint8_t> WriteRemoveRow(const RemoveRowRequest& request);
    std::vector<uint8_t> WriteQuery(const QueryRequest& request);
    std::vector<uint8_t> WriteQueryReply(const Table& table);
    std::vector<uint8_t> WriteTableRefusal(TableStoreMessage id, const std::string& table);

    std::optional<UpdateRowRequest> ReadUpdateRow(const uint8_t* data, size_t length);
    std::optional<RemoveRowRequest> ReadRemoveRow(const uint8_t* data, size_t length);
    std::optional<QueryRequest> ReadQuery(const uint8_t* data, size_t length);
    std::optional<Table> ReadQueryReply(const uint8_t* data, size_t length);

    // The client side, attached to the peer it talks through: it takes the replies and sends the
    // three requests reliably, in order, on channel 0.
    class TableStoreClient : public PlugIn
    {
    public:
        bool TakesMessage(uint8_t id) const override
        {
            return id == kTableQueryReply || id == kTableUnknown || id == kTableIncorrectPassword;
        }
        // False when the request cannot be written or sent.
        static bool UpdateRow(Peer& peer, const UpdateRowRequest& request, SystemAddress to);
        static bool RemoveRow(Peer& peer, const RemoveRowRequest& request, SystemAddress to);
        static bool Query(Peer& peer, const QueryRequest& request, SystemAddress to);
    };

    // The server side: it takes the requests.
    class TableStoreServer : public PlugIn
    {
    public:
        bool TakesMessage(uint8_t id) const override
        {
            return id == kTableUpdateRow || id == kTableRemoveRow || id == kTableQuery;
        }
    };
}
