#pragma once
#include <map>
#include <utility>
#include <string>
#include <variant>

// Stands in for the device's user defaults: typed values by key, kept in one text file. A save
// writes a temporary file beside it and renames it over the old one, so a crash leaves either
// the old file or the new one, never half of one. Main thread only.
namespace host
{
    class UserDefaults
    {
    public:
        using Value = std::variant<int, float, std::string>;

        enum LoadResult
        {
            kLoaded,
            kMissing,
            // The file was read but is not in the format; the store starts empty and the next save
            // replaces it.
            kDamaged,
            // The file is there but could not be read; the store starts empty and saves leave the
            // file alone, as it may hold good preferences.
            kUnreadable,
        };

        // Forgets the values and reads the file; on kDamaged and kUnreadable, error says why.
        LoadResult Load(const std::string& path, std::string& error);
        // Writes every value to the file Load was given; false with the system's reason, and false
        // without writing when that file could not be read. Values that are what the file held when
        // last loaded or saved are not written again.
        bool Save(std::string& error) const;
        const std::string& GetPath() const { return m_Path; }
        // How the last Load went. Why the file was damaged or unreadable is told once: empty after
        // the first call, and when the file was loaded or missing.
        LoadResult GetLoadResult() const { return m_LoadResult; }
        std::string TakeLoadError() { return std::exchange(m_LoadError, std::string()); }

        // Null when the key is unset.
        const Value* Find(const std::string& key) const;
        void Set(const std::string& key, Value value) { m_Values[key] = std::move(value); }
        void Remove(const std::string& key) { m_Values.erase(key); }
        void RemoveAll() { m_Values.clear(); }
        size_t GetCount() const { return m_Values.size(); }

    private:
        LoadResult Read(const std::string& path, std::string& error);

        std::string m_Path;
        LoadResult m_LoadResult = kMissing;
        std::string m_LoadError;
        std::map<std::string, Value> m_Values;
        // The file's text as last read whole or written.
        mutable std::string m_FileText;
    };

    // The process's store: GetUserDirectory(kLibraryDirectory)/Preferences/UserDefaults, loaded on
    // first use.
    UserDefaults& GetStandardUserDefaults();
    // Drops the process's store, so the next use loads the file again.
    void ResetStandardUserDefaults();
}
