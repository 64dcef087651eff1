/*
 * Hands out allocated identifiers from batches of m_BatchSize consecutive numbers, batch n
 * starting at n * m_BatchSize. AllocateBatch records a batch's owner, and the two Feed methods
 * turn batches into ranges that AllocateViewID draws from. FindOwner goes the other way, from a
 * number to its batch and player. Initialize sets the batch size they all share and drops earlier
 * ranges and owners.
 */
#include "Runtime/Network/NetworkViewIDAllocator.h"
#include <algorithm>

void NetworkViewIDAllocator::Initialize(int batchSize, int minAvailable, int serverPlayer, int clientPlayer)
{
    m_BatchOwners.clear();
    m_ReceivedBatches.clear();
    m_AvailableRanges.clear();
    m_RequestedBatches = 0;
    m_BatchSize = batchSize;
    m_MinAvailable = minAvailable;
    m_ServerPlayer = serverPlayer;
    m_ClientPlayer = clientPlayer;
}

bool NetworkViewIDAllocator::IsBatchInWireRange(uint32_t batch) const
{
    // Tests only the batch's first number; AddRange cuts off the tail. With size 50, batch
    // 10737418 starts at 536870900 and yields 12 numbers. The product is 64-bit so that it cannot
    // wrap.
    return uint64_t { batch } * uint64_t(m_BatchSize) <= NetworkViewID::kMaxAllocatedID;
}

int NetworkViewIDAllocator::AllocateBatch(int player)
{
    if (!IsBatchInWireRange(static_cast<uint32_t>(m_BatchOwners.size())))
        return -1;
    m_BatchOwners.push_back(player);
    return static_cast<int>(m_BatchOwners.size() - 1);
}

int NetworkViewIDAllocator::CountBatchesOf(int player) const
{
    return int(std::count(m_BatchOwners.begin(), m_BatchOwners.end(), player));
}

void NetworkViewIDAllocator::AddRange(uint64_t first, uint64_t count)
{
    uint64_t end = std::min<uint64_t>(first + count, uint64_t { NetworkViewID::kMaxAllocatedID } + 1);
    if (first < end)
        m_AvailableRanges.emplace_back(static_cast<uint32_t>(first), static_cast<uint32_t>(end - first));
}

void NetworkViewIDAllocator::FeedAvailableBatchOnServer(int batch)
{
    if (batch < 0)
        return;
    // Number 0 is skipped because an allocated 0 equals the unassigned identifier.
    if (batch == 0)
        AddRange(1, uint64_t(m_BatchSize) - 1);
    else
        AddRange(uint64_t(batch) * uint64_t(m_BatchSize), uint64_t(m_BatchSize));
}

void NetworkViewIDAllocator::FeedAvailableBatchOnClient(int batch)
{
    m_ReceivedBatches.push_back(batch);
    AddRange(uint64_t(uint32_t(batch)) * uint64_t(m_BatchSize), uint64_t(m_BatchSize));
}

int NetworkViewIDAllocator::NumberOfBatchesToRequest() const
{
    // Batches already requested count as full, so repeated calls don't ask for them again.
    int64_t stock = int64_t { m_BatchSize } * m_RequestedBatches;
    for (const auto& range : m_AvailableRanges)
        stock += range.second;
    if (stock >= m_MinAvailable)
        return 0;
    // Rounds up: with 100 wanted, 30 in stock and size 50, 69 / 50 + 1 gives 2.
    return static_cast<int>((m_MinAvailable - stock - 1) / m_BatchSize + 1);
}

NetworkViewID NetworkViewIDAllocator::AllocateViewID()
{
    if (m_AvailableRanges.empty())
        return NetworkViewID::Unassigned();
    auto& range = m_AvailableRanges.front();
    NetworkViewID id = NetworkViewID::Allocated(range.first);
    ++range.first;
    if (--range.second == 0)
        m_AvailableRanges.erase(m_AvailableRanges.begin());
    return id;
}

int NetworkViewIDAllocator::FindOwner(const NetworkViewID& id) const
{
    if (id.IsScene())
        return m_ServerPlayer;
    uint32_t batch = id.m_ID / static_cast<uint32_t>(m_BatchSize);
    // Without received batches the owner table decides, and -1 means the batch was never
    // allocated. Otherwise only this client's own batches are known, so every other number is put
    // down to the server.
    if (m_ReceivedBatches.empty())
        return batch < m_BatchOwners.size() ? m_BatchOwners[batch] : -1;
    bool mine = std::find(m_ReceivedBatches.begin(), m_ReceivedBatches.end(), static_cast<int32_t>(batch)) !=
                m_ReceivedBatches.end();
    return mine ? m_ClientPlayer : m_ServerPlayer;
}
