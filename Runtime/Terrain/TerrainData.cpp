/*
 * Loads the terrain asset and tells its users about changes. A threaded load first prepares the
 * base map and detail atlas off the main thread; AwakeAfterLoad then checks the records, finishes
 * or redoes that work and notifies the users. Users are kept as instance identifiers, not
 * pointers, so one that has been destroyed is skipped when messages go out.
 */
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const char* const kTerrainDataFile = "Runtime/Terrain/TerrainData";
}

IMPLEMENT_CLASS(TerrainData)
IMPLEMENT_OBJECT_SERIALIZE(TerrainData)

template<class TransferFunction>
void TerrainData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SplatDatabase, "m_SplatDatabase");
    transfer.Transfer(m_DetailDatabase, "m_DetailDatabase");
    transfer.Transfer(m_Heightmap, "m_Heightmap");
}

// The detail store takes a reference to the tree store, so m_TreeDatabase must stay declared
// before m_DetailDatabase: members are built in declaration order.
TerrainData::TerrainData(MemoryLabel memoryLabel, ObjectCreationMode mode)
    : NamedObject(memoryLabel, mode), m_SplatDatabase(*this), m_TreeDatabase(*this),
      m_DetailDatabase(*this, m_TreeDatabase), m_Heightmap(this)
{
}

// Users drop what they built from this data before any store goes.
TerrainData::~TerrainData() { UpdateUsers(kTerrainDataDestroyed); }

// Each store is tested by itself, so a bad one is emptied without losing the others.
void TerrainData::EmptyInconsistentRecords()
{
    if (!m_Heightmap.IsConsistent())
    {
        ErrorStringAt("The terrain's height map does not match its size and is loaded empty.", kTerrainDataFile,
                      __LINE__, GetInstanceID());
        m_Heightmap.Clear();
    }
    if (!m_SplatDatabase.IsConsistent())
    {
        ErrorStringAt("The terrain's alpha maps do not match its splat prototypes and are loaded empty.",
                      kTerrainDataFile, __LINE__, GetInstanceID());
        m_SplatDatabase.Clear();
    }
    if (!m_DetailDatabase.IsConsistent())
    {
        ErrorStringAt("The terrain's detail patches do not match their resolution and are loaded empty.",
                      kTerrainDataFile, __LINE__, GetInstanceID());
        m_DetailDatabase.Clear();
    }
}

void TerrainData::AwakeAfterThreadedLoad()
{
    m_SplatDatabase.RecalculateBasemapThreaded();
    m_DetailDatabase.SetDetailPrototypesDirty();
    m_DetailDatabase.GenerateTextureAtlasThreaded();
}

void TerrainData::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Comes before the stores awake, so that they work on records whose sizes agree.
    EmptyInconsistentRecords();
    m_SplatDatabase.AwakeFromLoad(mode);
    if (mode & 2)
        m_SplatDatabase.UploadBasemap();
    // After a threaded load this has work only if the loading thread had to leave the base map
    // stale, for example over a texture not read yet.
    m_SplatDatabase.RecalculateBasemapIfDirty();
    m_DetailDatabase.SetDetailPrototypesDirty();
    if (mode & 2)
        m_DetailDatabase.UpdateDetailPrototypesIfDirty();
    m_TreeDatabase.MakePrototypeRecords();
    UpdateUsers(kReloadEverything);
    m_Heightmap.AwakeAfterLoad();
}

// A null user is stored as identifier 0, for which UpdateUsers finds no object. The set holds a
// user once, so one RemoveUser undoes any number of AddUser calls.
void TerrainData::AddUser(GameObject* user) { m_Users.insert(user != nullptr ? user->GetInstanceID() : 0); }

void TerrainData::RemoveUser(GameObject* user) { m_Users.erase(user != nullptr ? user->GetInstanceID() : 0); }

bool TerrainData::HasUser(GameObject* user) const
{
    return m_Users.count(user != nullptr ? user->GetInstanceID() : 0) != 0;
}

void TerrainData::UpdateUsers(int flags)
{
    // Receivers leave the set alone; a copy keeps the walk whole if one does not.
    const std::vector<int> users(m_Users.begin(), m_Users.end());
    for (int instanceID : users)
        if (GameObject* user = PPtr<GameObject>(instanceID))
        {
            MessageData data = MessageData::Int(flags);
            user->SendMessageAny(kTerrainChanged, data);
        }
}
