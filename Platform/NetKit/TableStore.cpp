/*
 * Turns the table store's requests and replies into byte messages and back, and sends a client's
 * three requests. Each message function appends its fields to a Writer or pulls them from a Reader
 * in wire order, so the two sides must change together. Both helpers keep an ok flag that, once
 * false, stays false: fields can follow one another unchecked, and the verdict falls at the end,
 * in Done or Finished. A refused write is an empty vector, which SendRequest turns into false; a
 * refused read is an empty optional.
 */
#include "Platform/NetKit/TableStore.h"

namespace netkit
{
    namespace
    {
        // The length travels in one byte, so 255 is the most it can say.
        constexpr uint32_t kMaxNameLength = 255;
        // Bounds the columns of queries and replies as well as an update's cells, since each of
        // these counts is one byte.
        constexpr uint32_t kMaxCells = 255;

        struct Writer
        {
            std::vector<uint8_t> bytes;
            bool ok = true;

            void U8(uint8_t value) { bytes.push_back(value); }
            void U16(uint16_t value)
            {
                U8(uint8_t(value >> 8));
                U8(uint8_t(value));
            }
            void U32(uint32_t value)
            {
                U16(uint16_t(value >> 16));
                U16(uint16_t(value));
            }
            void F64(double value)
            {
                uint64_t bits = std::bit_cast<uint64_t>(value);
                U32(uint32_t(bits >> 32));
                U32(uint32_t(bits));
            }
            // A name that is too long is still appended, with its length cut to a byte (300 goes
            // out as 44). That does no harm only because ok is now false and Done drops the whole
            // message.
            void Name(const std::string& name)
            {
                if (name.size() > kMaxNameLength)
                    ok = false;
                U8(uint8_t(name.size()));
                bytes.insert(bytes.end(), name.begin(), name.end());
            }
            void Text(const std::string& text)
            {
                if (text.size() > UINT32_MAX)
                    ok = false;
                U32(uint32_t(text.size()));
                bytes.insert(bytes.end(), text.begin(), text.end());
            }
            void Value(const Cell& cell)
            {
                U8(uint8_t(cell.type));
                Payload(cell);
            }
            // The value without its type byte, for places where the type is already known. Strings
            // and binary cells share one form, so only the type tells them apart.
            void Payload(const Cell& cell)
            {
                if (cell.type == CellType::kNumeric)
                    F64(cell.number);
                else
                    Text(cell.bytes);
            }
            void Version(const TableVersion& version) { bytes.insert(bytes.end(), version.begin(), version.end()); }
            // Moves the bytes out, so a Writer is good for one message. Messages begin with their
            // identifier, so an empty result can only mean a refusal.
            std::vector<uint8_t> Done() { return ok ? std::move(bytes) : std::vector<uint8_t>(); }
        };

        // Walks over bytes it does not own: data must stay alive while it reads. data and left
        // move together, and what it returns is copied, so results may outlive the buffer.
        struct Reader
        {
            const uint8_t* data;
            size_t left;
            bool ok = true;

            // Only checks; the caller advances. After one failure even a count of 0 is refused, so
            // no later field can be read from the wrong place.
            bool Take(size_t count)
            {
                if (!ok || left < count)
                    return ok = false;
                return true;
            }
            // Gives 0 on failure, which looks like a real zero: ok is what tells them apart. The
            // bytes 01 02 give 1, then 1 * 256 + 2 = 258. byteCount is at most 8, or the first
            // bytes would be shifted out.
            uint64_t Number(size_t byteCount)
            {
                if (!Take(byteCount))
                    return 0;
                uint64_t value = 0;
                for (size_t i = 0; i < byteCount; ++i)
                    value = value << 8 | data[i];
                data += byteCount;
                left -= byteCount;
                return value;
            }
            uint8_t U8() { return uint8_t(Number(1)); }
            uint16_t U16() { return uint16_t(Number(2)); }
            uint32_t U32() { return uint32_t(Number(4)); }
            std::string Bytes(size_t count)
            {
                if (!Take(count))
                    return {};
                std::string text(reinterpret_cast<const char*>(data), count);
                data += count;
                left -= count;
                return text;
            }
            // If the length itself cannot be read it comes back as 0, and Bytes then refuses too,
            // because ok is already false.
            std::string Name() { return Bytes(U8()); }
            std::string Text() { return Bytes(U32()); }
            std::optional<CellType> Type()
            {
                uint8_t type = U8();
                // kBinary stands for the highest type here; a type added after it must move this
                // bound.
                if (type > uint8_t(CellType::kBinary))
                    ok = false;
                // Decided by ok and not by the value: a failed U8 gives 0, which would pass for
                // numeric.
                return ok ? std::optional<CellType>(CellType(type)) : std::nullopt;
            }
            // The type comes from the caller: an update's cell has just read its own, a reply's
            // cell takes its column's.
            Cell Value(CellType type)
            {
                Cell cell;
                cell.type = type;
                if (type == CellType::kNumeric)
                    cell.number = std::bit_cast<double>(Number(8));
                else
                    cell.bytes = Text();
                return cell;
            }
            TableVersion Version()
            {
                TableVersion version {};
                for (uint8_t& byte : version)
                    byte = U8();
                return version;
            }
            // A count of items of at least itemBytes each must fit in what is left.
            bool Fits(size_t count, size_t itemBytes) { return ok && (ok = count * itemBytes <= left); }
            bool Finished() const { return ok && left == 0; }
        };

        // A wrong identifier, or no bytes at all, only clears ok. Callers go on reading zeros and
        // empty texts and refuse at their final check.
        Reader Open(const uint8_t* data, size_t length, uint8_t id)
        {
            Reader reader { data, length };
            if (reader.U8() != id)
                reader.ok = false;
            return reader;
        }
    }

    std::vector<uint8_t> WriteUpdateRow(const UpdateRowRequest& request)
    {
        Writer out;
        out.U8(kTableUpdateRow);
        out.Version(request.version);
        out.Name(request.table);
        out.Text(request.password);
        out.U8(request.updateMode);
        // Goes out as 1 or 0, the two values ReadUpdateRow accepts.
        out.U8(request.rowID.has_value());
        if (request.rowID)
            out.U32(*request.rowID);
        // Must come before the count is narrowed to a byte: 256 cells would be announced as 0.
        // Equal sizes also let the loop index both lists with one i.
        if (request.cells.size() != request.columns.size() || request.cells.size() > kMaxCells)
            return {};
        out.U8(uint8_t(request.cells.size()));
        for (size_t i = 0; i < request.cells.size(); ++i)
        {
            out.Name(request.columns[i]);
            out.Value(request.cells[i]);
        }
        return out.Done();
    }

    std::vector<uint8_t> WriteRemoveRow(const RemoveRowRequest& request)
    {
        Writer out;
        out.U8(kTableRemoveRow);
        out.Name(request.table);
        out.Text(request.password);
        out.U32(request.rowID);
        return out.Done();
    }

    std::vector<uint8_t> WriteQuery(const QueryRequest& request)
    {
        Writer out;
        out.U8(kTableQuery);
        out.Version(request.version);
        out.Name(request.table);
        out.Text(request.password);
        // Checked before narrowing: 65536 identifiers would otherwise be announced as 0, which
        // asks for every row.
        if (request.columns.size() > kMaxCells || request.rowIDs.size() > UINT16_MAX)
            return {};
        out.U8(uint8_t(request.columns.size()));
        for (const std::string& column : request.columns)
            out.Name(column);
        // The filter count, which ReadQuery requires to be 0.
        out.U8(0);
        out.U16(uint16_t(request.rowIDs.size()));
        for (uint32_t id : request.rowIDs)
            out.U32(id);
        return out.Done();
    }

    std::vector<uint8_t> WriteQueryReply(const Table& table)
    {
        Writer out;
        out.U8(kTableQueryReply);
        if (table.columns.size() > kMaxCells || table.rows.size() > UINT32_MAX)
            return {};
        out.U8(uint8_t(table.columns.size()));
        for (const Table::Column& column : table.columns)
        {
            out.Name(column.name);
            out.U8(uint8_t(column.type));
        }
        out.U32(uint32_t(table.rows.size()));
        for (const Table::Row& row : table.rows)
        {
            // Rows carry no cell count of their own, so a row of another width would make the
            // reader take the following bytes for the wrong cells.
            if (row.cells.size() != table.columns.size())
                return {};
            out.U32(row.id);
            for (size_t i = 0; i < row.cells.size(); ++i)
            {
                const Cell& cell = row.cells[i];
                out.U8(cell.present);
                if (!cell.present)
                    continue;
                // Tested after the empty cells are skipped, so an empty cell may have any type.
                if (cell.type != table.columns[i].type)
                    return {};
                // The column gives the type: a present cell is its value alone.
                out.Payload(cell);
            }
        }
        return out.Done();
    }

    // One writer serves both refusals, which differ only in the identifier the caller passes.
    std::vector<uint8_t> WriteTableRefusal(TableStoreMessage id, const std::string& table)
    {
        Writer out;
        out.U8(id);
        out.Name(table);
        return out.Done();
    }

    std::optional<UpdateRowRequest> ReadUpdateRow(const uint8_t* data, size_t length)
    {
        Reader in = Open(data, length, kTableUpdateRow);
        UpdateRowRequest request;
        request.version = in.Version();
        request.table = in.Name();
        request.password = in.Text();
        request.updateMode = in.U8();
        uint8_t hasRow = in.U8();
        // Values above 1 are refused, so a row flag has one spelling for yes. A failed read gives
        // 0 here and is caught by Finished.
        if (hasRow > 1)
            return std::nullopt;
        if (hasRow)
            request.rowID = in.U32();
        uint8_t count = in.U8();
        // Testing ok ends the loop at the first bad cell instead of running through up to 255
        // empty ones.
        for (int i = 0; i < count && in.ok; ++i)
        {
            // A bad type leaves a name without its cell, but it also clears ok, so the uneven
            // lists never leave this function.
            request.columns.push_back(in.Name());
            if (std::optional<CellType> type = in.Type())
                request.cells.push_back(in.Value(*type));
        }
        if (!in.Finished())
            return std::nullopt;
        return request;
    }

    std::optional<RemoveRowRequest> ReadRemoveRow(const uint8_t* data, size_t length)
    {
        Reader in = Open(data, length, kTableRemoveRow);
        RemoveRowRequest request;
        request.table = in.Name();
        request.password = in.Text();
        request.rowID = in.U32();
        // Covers the identifier and all three fields at once: any failure before this leaves ok
        // false.
        if (!in.Finished())
            return std::nullopt;
        return request;
    }

    std::optional<QueryRequest> ReadQuery(const uint8_t* data, size_t length)
    {
        Reader in = Open(data, length, kTableQuery);
        QueryRequest request;
        request.version = in.Version();
        request.table = in.Name();
        request.password = in.Text();
        uint8_t columns = in.U8();
        for (int i = 0; i < columns && in.ok; ++i)
            request.columns.push_back(in.Name());
        if (in.U8() != 0)
            return std::nullopt;
        uint16_t rows = in.U16();
        // Checks all identifiers together: 3 of them need 12 bytes. Past this point the loop
        // cannot run out of data.
        if (!in.Fits(rows, 4))
            return std::nullopt;
        for (int i = 0; i < rows; ++i)
            request.rowIDs.push_back(in.U32());
        if (!in.Finished())
            return std::nullopt;
        return request;
    }

    std::optional<Table> ReadQueryReply(const uint8_t* data, size_t length)
    {
        Reader in = Open(data, length, kTableQueryReply);
        Table table;
        uint8_t columns = in.U8();
        for (int i = 0; i < columns && in.ok; ++i)
        {
            std::string name = in.Name();
            if (std::optional<CellType> type = in.Type())
                table.columns.push_back(Table::Column { std::move(name), *type });
        }
        uint32_t rows = in.U32();
        // A row is at least its identifier and one byte per column.
        if (!in.Fits(rows, 4 + size_t(columns)))
            return std::nullopt;
        // Reached only once the rows fit: with 2 columns, 3 rows need at least 3 * (4 + 2) = 18
        // bytes. The reservation is thus bounded by the message's length, not by the count it
        // claims.
        table.rows.reserve(rows);
        for (uint32_t r = 0; r < rows && in.ok; ++r)
        {
            Table::Row& row = table.rows.emplace_back();
            row.id = in.U32();
            // A failure inside a row lets the row fill up with empty cells; the outer loop then
            // stops and the table is dropped.
            for (const Table::Column& column : table.columns)
            {
                uint8_t present = in.U8();
                if (present > 1)
                    return std::nullopt;
                // An empty cell has no bytes after its flag. It still gets its column's type, so
                // each row has one cell per column.
                Cell cell = present ? in.Value(column.type) : Cell { column.type, 0, {}, false };
                row.cells.push_back(std::move(cell));
            }
        }
        if (!in.Finished())
            return std::nullopt;
        return table;
    }

    namespace
    {
        // Empty bytes are a writer's refusal and are never handed to Send. A refused write and a
        // failed send give the same false, so callers cannot tell which it was.
        bool SendRequest(Peer& peer, const std::vector<uint8_t>& bytes, SystemAddress to)
        {
            return !bytes.empty() && peer.Send(bytes.data(), bytes.size(), kReliableOrdered, 0, to);
        }
    }

    bool TableStoreClient::UpdateRow(Peer& peer, const UpdateRowRequest& request, SystemAddress to)
    {
        return SendRequest(peer, WriteUpdateRow(request), to);
    }

    bool TableStoreClient::RemoveRow(Peer& peer, const RemoveRowRequest& request, SystemAddress to)
    {
        return SendRequest(peer, WriteRemoveRow(request), to);
    }

    // True says only that the request was sent; the rows come in a later message, in the form
    // ReadQueryReply reads.
    bool TableStoreClient::Query(Peer& peer, const QueryRequest& request, SystemAddress to)
    {
        return SendRequest(peer, WriteQuery(request), to);
    }
}
