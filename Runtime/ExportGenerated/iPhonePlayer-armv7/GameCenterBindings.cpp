/*
 * Connects the Game Center service with the managed platform classes in both directions. Answers
 * arrive at ScriptReceiver, which attaches the calling thread if needed, copies native records
 * into managed ones field by field, and invokes a managed method by name. For a leaderboard load,
 * a record pointer is stored in the managed object and the service gets a handle to that object,
 * which comes back with the answer. InstallGameCenterScriptReceiver has to run on the scripts'
 * thread, because the receiver remembers the thread and domain it was created on. Disposing a
 * leaderboard ends its link to the service.
 */
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/GameCenterBindings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/TextureLoading.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Utilities/Console.h"
#include <cstring>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/object.h>
#include <mono/metadata/threads.h>
#include <mutex>
#include <thread>

namespace
{
    const char kNamespace[] = "VarurIzorov.SocialPlatforms.GameCenter";

    // A managed GcLeaderboard's record: its request, and a handle that keeps the managed object
    // while the request may still fill it.
    struct GcLeaderboardRecord
    {
        std::shared_ptr<LeaderboardRequest> request;
        // 0 until the first load; later loads of the same object reuse it.
        uint32_t handle = 0;
    };

    MonoClass* GameCenterClass(const char* name)
    {
        return mono_class_from_name(GetEngineAssemblyImage(), kNamespace, name);
    }

    // Puts a field's value into a record: into a boxed one (offsets count the object header) or an
    // array element (they do not); references through the collector's write barrier.
    class RecordWriter
    {
    public:
        RecordWriter(MonoClass* klass, char* data, bool boxed)
            : m_Class(klass), m_Data(data), m_Header(boxed ? 0 : sizeof(MonoObject))
        {
        }
        char* Field(const char* name) const
        {
            // Mono's field offsets include the object header. On a 32-bit player that is 8 bytes:
            // a field at offset 12 lies 12 bytes into a boxed record but 4 bytes into an array
            // element. The name has to exist in the class.
            return m_Data + mono_field_get_offset(mono_class_get_field_from_name(m_Class, name)) - m_Header;
        }
        void Text(const char* name, const std::string& text) const
        {
            mono_gc_wbarrier_generic_store(Field(name), reinterpret_cast<MonoObject*>(MonoStringNew(text)));
        }
        // Copies exactly sizeof(T) bytes, so T has to be as wide as the managed field; the int32_t
        // casts at the callers set that width. A wider type would overwrite what follows the
        // field.
        template<class T>
        void Value(const char* name, T value) const
        {
            memcpy(Field(name), &value, sizeof(value));
        }

    private:
        MonoClass* m_Class;
        char* m_Data;
        size_t m_Header;
    };

    void WriteScore(const RecordWriter& record, const GcScoreRecord& score)
    {
        record.Text("m_Category", score.category);
        record.Value("m_Value", score.value);
        record.Value("m_Date", int32_t(score.date));
        record.Text("m_FormattedValue", score.formattedValue);
        record.Text("m_PlayerID", score.playerID);
        record.Value("m_Rank", int32_t(score.rank));
    }

    // Returns the record boxed and hands back its class, which the caller's RecordWriter needs to
    // find the fields.
    MonoObject* NewRecord(const char* className, MonoClass*& klass)
    {
        klass = GameCenterClass(className);
        return mono_object_new(mono_domain_get(), klass);
    }

    MonoArray* ScoreArray(const std::vector<GcScoreRecord>& scores)
    {
        MonoClass* klass = GameCenterClass("GcScoreData");
        MonoArray* array = mono_array_new(mono_domain_get(), klass, scores.size());
        // Elements lie inline one after another, so the stride is the element size read from the
        // array's class, not the size of the native record.
        const int size = mono_array_element_size(mono_object_get_class(reinterpret_cast<MonoObject*>(array)));
        for (size_t i = 0; i < scores.size(); ++i)
            WriteScore(RecordWriter(klass, mono_array_addr_with_size(array, size, i), false), scores[i]);
        return array;
    }

    // A new Texture2D of that size in ARGB32 without mip maps, as scripts would make it; null, with
    // the exception logged, when the engine refuses it.
    MonoObject* NewTexture(int width, int height)
    {
        MonoClass* klass = mono_class_from_name(GetEngineAssemblyImage(), "VarurIzorov", "Texture2D");
        // With false the parameter types are matched without their namespaces, so plain
        // TextureFormat is enough.
        MonoMethodDesc* description = mono_method_desc_new(":.ctor(int,int,TextureFormat,bool)", false);
        MonoMethod* constructor = mono_method_desc_search_in_class(description, klass);
        mono_method_desc_free(description);
        if (constructor == nullptr)
            return nullptr;
        MonoObject* texture = mono_object_new(mono_domain_get(), klass);
        int32_t format = kTexFormatARGB32;
        MonoBoolean mipmap = 0;
        // Value type arguments go to mono_runtime_invoke as addresses. The constructor has to be
        // invoked explicitly because mono_object_new only allocates.
        void* args[] = { &width, &height, &format, &mipmap };
        MonoObject* exception = nullptr;
        mono_runtime_invoke(constructor, texture, args, &exception);
        if (exception != nullptr)
        {
            LogMonoException(exception);
            return nullptr;
        }
        return texture;
    }

    // What a player without a photo shows: 76 x 76, its pixels not filled.
    const int kPlaceholderSize = 76;

    // The image made from a photo, or a placeholder where there is none or it does not decode.
    MonoObject* PlayerImage(const host::PlayerPhoto* photo)
    {
        if (photo == nullptr)
            return NewTexture(kPlaceholderSize, kPlaceholderSize);
        MonoObject* image = NewTexture(photo->width, photo->height);
        Texture2D* texture = ManagedObjectToNative<Texture2D>(image);
        if (texture == nullptr)
            return image;
        if (LoadPNGIntoTexture(*texture, photo->png.data(), photo->png.size()))
            texture->UpdateImageData();
        else
        {
            PrintConsole("Failed to download image: the photo's PNG data is damaged\n");
            // The texture was made at the photo's size; this brings it to the placeholder's, so a
            // damaged photo ends up the same size as a missing one.
            texture->Resize(kPlaceholderSize, kPlaceholderSize, kTexFormatARGB32, false);
        }
        return image;
    }

    class ScriptReceiver : public GameCenterScriptReceiver
    {
    public:
        // Takes the domain here because a service thread that is not attached yet has no current
        // domain to ask for.
        ScriptReceiver() : m_MainThread(std::this_thread::get_id()), m_Domain(mono_domain_get()) {}

        void Call(const char* method, std::optional<int> argument) override
        {
            // Declared first so that it is destroyed last: the Mono calls below need the thread to
            // be attached.
            Attached attached(*this);
            MonoMethod* target = Find(GameCenterClass("GameCenterPlatform"), method, argument ? 1 : 0);
            if (target == nullptr)
                return;
            // Triggers that answer success or failure take a boolean.
            MonoBoolean flag = argument && *argument == 1;
            int32_t number = argument.value_or(0);
            // The managed signature decides which variable is passed. Argument 1 reaches a boolean
            // method as true and 0 or 2 as false, while an integer method gets the number itself.
            void* args[] = { TakesBoolean(target) ? static_cast<void*>(&flag) : static_cast<void*>(&number) };
            Invoke(target, nullptr, argument ? args : nullptr);
        }

        void CallWithProfile(const char* method, const GcUserProfileRecord& profile, int index) override
        {
            Attached attached(*this);
            MonoClass* klass = nullptr;
            MonoObject* record = NewRecord("GcUserProfileData", klass);
            RecordWriter writer(klass, reinterpret_cast<char*>(record), true);
            writer.Text("userName", profile.userName);
            writer.Text("userID", profile.userID);
            writer.Value("isFriend", int32_t(profile.isFriend ? 1 : 0));
            int32_t number = index;
            // The managed method takes the struct by value, so it gets the address past the box's
            // header, where the fields begin.
            void* args[] = { mono_object_unbox(record), &number };
            if (MonoMethod* target = Find(GameCenterClass("GameCenterPlatform"), method, 2))
                Invoke(target, nullptr, args);
        }

        void CallWithImage(const char* method, const host::PlayerPhoto* photo, int index) override
        {
            Attached attached(*this);
            int32_t number = index;
            // The image is a reference and is passed as itself, the index by address; an image
            // that could not be made reaches the script as null.
            void* args[] = { PlayerImage(photo), &number };
            if (MonoMethod* target = Find(GameCenterClass("GameCenterPlatform"), method, 2))
                Invoke(target, nullptr, args);
        }

        void SetAchievementDescription(const GcAchievementDescriptionRecord& description, int index) override
        {
            Attached attached(*this);
            MonoClass* klass = nullptr;
            MonoObject* record = NewRecord("GcAchievementDescriptionData", klass);
            RecordWriter writer(klass, reinterpret_cast<char*>(record), true);
            writer.Text("m_Identifier", description.identifier);
            writer.Text("m_Title", description.title);
            writer.Text("m_AchievedDescription", description.achievedDescription);
            writer.Text("m_UnachievedDescription", description.unachievedDescription);
            writer.Value("m_Hidden", int32_t(description.hidden ? 1 : 0));
            writer.Value("m_Points", int32_t(description.points));
            int32_t number = index;
            void* args[] = { mono_object_unbox(record), &number };
            if (MonoMethod* target = Find(GameCenterClass("GameCenterPlatform"), "SetAchievementDescription", 2))
                Invoke(target, nullptr, args);
        }

        void AchievementsLoaded(const std::vector<GcAchievementRecord>& achievements) override
        {
            Attached attached(*this);
            MonoClass* klass = GameCenterClass("GcAchievementData");
            MonoArray* array = mono_array_new(mono_domain_get(), klass, achievements.size());
            const int size = mono_array_element_size(mono_object_get_class(reinterpret_cast<MonoObject*>(array)));
            for (size_t i = 0; i < achievements.size(); ++i)
            {
                // The false tells the writer that the data is a bare element without an object
                // header.
                RecordWriter writer(klass, mono_array_addr_with_size(array, size, i), false);
                writer.Text("m_Identifier", achievements[i].identifier);
                writer.Value("m_PercentCompleted", achievements[i].percentComplete);
                writer.Value("m_Completed", int32_t(achievements[i].completed ? 1 : 0));
                writer.Value("m_Hidden", int32_t(achievements[i].hidden ? 1 : 0));
                writer.Value("m_LastReportedDate", int32_t(achievements[i].lastReportedDate));
            }
            void* args[] = { array };
            if (MonoMethod* target = Find(GameCenterClass("GameCenterPlatform"), "AchievementCallbackWrapper", 1))
                Invoke(target, nullptr, args);
        }

        void ScoresLoaded(const std::vector<GcScoreRecord>& scores) override
        {
            Attached attached(*this);
            void* args[] = { ScoreArray(scores) };
            if (MonoMethod* target = Find(GameCenterClass("GameCenterPlatform"), "ScoreLoaderCallbackWrapper", 1))
                Invoke(target, nullptr, args);
        }

        void LeaderboardLoaded(void* leaderboard, const std::vector<GcScoreRecord>& scores,
                               const std::optional<GcScoreRecord>& localPlayerScore, uint32_t maxRange,
                               const std::string& title) override
        {
            Attached attached(*this);
            // The pointer is the collector handle's number that StartLoad stored, not an address.
            // Without a live target there is no object to fill.
            MonoObject* board = mono_gchandle_get_target(uint32_t(reinterpret_cast<uintptr_t>(leaderboard)));
            if (board == nullptr)
                return;
            MonoClass* klass = mono_object_get_class(board);
            void* scoreArgs[] = { ScoreArray(scores) };
            // Invoke ignores a null method, so one that Find does not find skips just its own step
            // and the later ones still run.
            Invoke(Find(klass, "SetScores", 1), board, scoreArgs);
            if (localPlayerScore)
            {
                MonoClass* recordClass = nullptr;
                MonoObject* record = NewRecord("GcScoreData", recordClass);
                WriteScore(RecordWriter(recordClass, reinterpret_cast<char*>(record), true), *localPlayerScore);
                void* args[] = { mono_object_unbox(record) };
                Invoke(Find(klass, "SetLocalScore", 1), board, args);
            }
            uint32_t range = maxRange;
            void* rangeArgs[] = { &range };
            Invoke(Find(klass, "SetMaxRange", 1), board, rangeArgs);
            void* titleArgs[] = { MonoStringNew(title) };
            Invoke(Find(klass, "SetTitle", 1), board, titleArgs);
        }

    private:
        // Calls from the service's thread run attached to the scripts' domain, and leave it after.
        class Attached
        {
        public:
            // On the scripts' own thread m_Thread stays null, so the destructor does not detach a
            // thread that has to go on running scripts.
            explicit Attached(const ScriptReceiver& receiver)
                : m_Thread(std::this_thread::get_id() != receiver.m_MainThread ? mono_thread_attach(receiver.m_Domain)
                                                                               : nullptr)
            {
            }
            ~Attached()
            {
                if (m_Thread != nullptr)
                    mono_thread_detach(m_Thread);
            }

        private:
            MonoThread* m_Thread;
        };

        // A miss is printed with the class, the method and the parameter count. The class itself
        // may be null, which is printed as "platform".
        static MonoMethod* Find(MonoClass* klass, const char* name, int parameters)
        {
            MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, name, parameters) : nullptr;
            if (method == nullptr)
                PrintConsole("Game Center: the scripts' %s has no %s taking %d arguments\n",
                             klass != nullptr ? mono_class_get_name(klass) : "platform", name, parameters);
            return method;
        }

        static bool TakesBoolean(MonoMethod* method)
        {
            // A null iterator makes Mono return the first parameter; a method without parameters
            // gives null and so false.
            void* iterator = nullptr;
            MonoType* parameter = mono_signature_get_params(mono_method_signature(method), &iterator);
            return parameter != nullptr && mono_type_get_type(parameter) == MONO_TYPE_BOOLEAN;
        }

        static void Invoke(MonoMethod* method, MonoObject* self, void** args)
        {
            if (method == nullptr)
                return;
            // Given this pointer, Mono hands a script's exception back here instead of letting it
            // run on into native code; it is logged and the caller continues.
            MonoObject* exception = nullptr;
            mono_runtime_invoke(method, self, args, &exception);
            if (exception != nullptr)
                LogMonoException(exception);
        }

        std::thread::id m_MainThread;
        MonoDomain* m_Domain;
    };

    std::unique_ptr<ScriptReceiver> s_Receiver;
    // Collector handle of the local player's image, 0 while none is held.
    uint32_t s_UserImage = 0;

    // Creates the record at the first use; the managed object holds the pointer and
    // DisposeLeaderboardForScript deletes it.
    GcLeaderboardRecord& LeaderboardRecord(MonoObject* leaderboard)
    {
        auto* record = static_cast<GcLeaderboardRecord*>(GetManagedRecordPointer(leaderboard));
        if (record == nullptr)
        {
            record = new GcLeaderboardRecord();
            SetManagedRecordPointer(leaderboard, record);
        }
        return *record;
    }

    // A new load replaces the object's request: the old one's answer is then dropped.
    void StartLoad(MonoObject* leaderboard, host::GameCenterLeaderboardQuery query)
    {
        GcLeaderboardRecord& record = LeaderboardRecord(leaderboard);
        // Taken once per record, so the one free on disposal balances it however many loads were
        // started.
        if (record.handle == 0)
            record.handle = mono_gchandle_new(leaderboard, false);
        record.request = std::make_shared<LeaderboardRequest>();
        record.request->query = std::move(query);
        // The handle's number travels as a pointer-sized value, which LeaderboardLoaded turns
        // back. It is set before the request is handed over, since the answer may come on another
        // thread.
        record.request->leaderboard = reinterpret_cast<void*>(uintptr_t(record.handle));
        GameCenterLoadLeaderboard(record.request);
    }
}

void InstallGameCenterScriptReceiver()
{
    s_Receiver = std::make_unique<ScriptReceiver>();
    SetGameCenterScriptReceiver(s_Receiver.get());
}

std::vector<std::string> StringArrayFromScript(MonoObject* array)
{
    std::vector<std::string> strings;
    MonoArray* items = reinterpret_cast<MonoArray*>(array);
    // Null elements are dropped, so three entries with a null in the middle give two strings; a
    // null array gives an empty list.
    for (int i = 0; i < ManagedArrayLengthOrZero(items); ++i)
        if (MonoString* text = mono_array_get(items, MonoString*, i))
            strings.push_back(MonoStringToCpp(text));
    return strings;
}

MonoObject* GameCenterUserImageForScript()
{
    // An authentication replaces the held image with the one made from the photo it brought.
    std::shared_ptr<const host::PlayerPhoto> photo;
    const bool brought = TakeGameCenterLocalPlayerPhoto(photo);
    MonoObject* held = s_UserImage != 0 ? mono_gchandle_get_target(s_UserImage) : nullptr;
    // The held image is reused only when no new photo came and the player is authenticated.
    // Otherwise a new one is made, a placeholder if there is no photo.
    if (!brought && held != nullptr && IsGameCenterAuthenticated())
        return held;
    MonoObject* image = PlayerImage(photo.get());
    if (image == nullptr)
        return nullptr;
    // The old handle is freed only once the new image exists, so a failed creation keeps the
    // earlier image held.
    if (s_UserImage != 0)
        mono_gchandle_free(s_UserImage);
    s_UserImage = mono_gchandle_new(image, false);
    return image;
}

void LoadLeaderboardForScript(MonoObject* leaderboard, const std::string& category, int from, int count,
                              int playerScope, int timeScope)
{
    host::GameCenterLeaderboardQuery query;
    query.category = category;
    query.rangeFrom = from;
    query.rangeCount = count;
    query.playerScope = playerScope;
    query.timeScope = timeScope;
    StartLoad(leaderboard, std::move(query));
}

void LoadLeaderboardWithUsersForScript(MonoObject* leaderboard, const std::string& category, int timeScope,
                                       MonoObject* playerIDs)
{
    host::GameCenterLeaderboardQuery query;
    query.category = category;
    query.timeScope = timeScope;
    // The managed call passes no player scope and no range, so both get fixed values here: ten
    // entries starting at 1.
    query.playerScope = 0;
    query.rangeFrom = 1;
    query.rangeCount = 10;
    query.playerIDs = StringArrayFromScript(playerIDs);
    StartLoad(leaderboard, std::move(query));
}

bool IsLeaderboardLoadingForScript(MonoObject* leaderboard)
{
    auto* record = static_cast<GcLeaderboardRecord*>(GetManagedRecordPointer(leaderboard));
    // Asks without creating a record: an object that was not loaded yet, or is already disposed,
    // is not loading.
    return record != nullptr && record->request && record->request->loading;
}

void DisposeLeaderboardForScript(MonoObject* leaderboard)
{
    auto* record = static_cast<GcLeaderboardRecord*>(GetManagedRecordPointer(leaderboard));
    // Cleared at once, so a second disposal finds no record and returns without freeing anything
    // twice.
    SetManagedRecordPointer(leaderboard, nullptr);
    if (record == nullptr)
        return;
    // The lock's block ends before the record is deleted: the record may hold the last reference
    // to the request, and with it the mutex.
    if (record->request)
    {
        // An answer being delivered finishes before the handle goes.
        std::lock_guard<std::mutex> lock(record->request->deliveryMutex);
        // The service may hold the request longer than this record lives, so the handle is taken
        // out of it before being freed.
        record->request->leaderboard = nullptr;
    }
    if (record->handle != 0)
        mono_gchandle_free(record->handle);
    delete record;
}
