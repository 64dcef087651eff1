#pragma once
#include "Runtime/Network/NetworkViewID.h"
#include <cstdint>
#include <utility>
#include <vector>

// The bookkeeping of allocated view identifiers. Batch b holds the numbers b * m_BatchSize up to
// (b + 1) * m_BatchSize - 1; the server owns batch 0 (whose number 0 is never handed out) and gives
// every client batches of its own, so the owner of an identifier follows from its number. Only
// numbers with a wire form are ever handed out: a batch that reaches past them is cut, one wholly past
// them is never issued. Main thread only.
class NetworkViewIDAllocator
{
public:
    // batchSize above 0; the defaults are those of a manager that has not started.
    void Initialize(int batchSize, int minAvailable, int serverPlayer, int clientPlayer);

    // Server: records the owner of a new batch and returns its number, or -1 when a new batch would
    // lie wholly past the numbers with a wire form.
    int AllocateBatch(int player);
    // Server: makes one of its own batches available.
    void FeedAvailableBatchOnServer(int batch);
    // Client: records a batch the server handed out and makes it available.
    void FeedAvailableBatchOnClient(int batch);
    // Server: the batches a player was given.
    int CountBatchesOf(int player) const;
    // Whether a batch holds numbers with a wire form; a client takes no other from its server.
    bool IsBatchInWireRange(uint32_t batch) const;

    // The batches to ask for so that at least m_MinAvailable numbers are free or on their way.
    int NumberOfBatchesToRequest() const;
    // The next free identifier, or the unassigned one when none is left.
    NetworkViewID AllocateViewID();
    // The player that owns an identifier; -1 on the server for a batch it never issued.
    int FindOwner(const NetworkViewID& id) const;

    int GetBatchSize() const { return m_BatchSize; }
    void SetMinAvailable(int count) { m_MinAvailable = count; }
    void AddRequestedBatches(int count) { m_RequestedBatches += count; }
    // A requested batch arrived.
    void ReceivedRequestedBatch()
    {
        if (m_RequestedBatches > 0)
            --m_RequestedBatches;
    }
    int GetRequestedBatches() const { return m_RequestedBatches; }

private:
    void AddRange(uint64_t first, uint64_t count);

    std::vector<int32_t> m_BatchOwners;
    std::vector<int32_t> m_ReceivedBatches;
    std::vector<std::pair<uint32_t, uint32_t>> m_AvailableRanges; // first number, count
    int m_BatchSize = 50;
    int m_MinAvailable = 100;
    int m_RequestedBatches = 0;
    int m_ClientPlayer = -1;
    int m_ServerPlayer = 0;
};
