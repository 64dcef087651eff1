using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;
using qirn.Game;

// The save file: the serialized save record enciphered under a key made from the device
// identifier, its backup, and their payload hashes in the settings store. A write never leaves
// the player without a readable record: the new file is forced to disk beside the old one, both
// hashes are recorded first, the old file becomes the backup by a second name, and a rename puts
// the new one in place; a read accepts the file matching either recorded hash.
public static partial class GameState
{
    const string SaveFileName = "/PlayerSave.dat";
    const string TemporarySuffix = ".new";
    const string BackupSuffix = ".bak";
    const string LostSuffix = ".lost";
    const string UserKeyKey = "UserKey";
    const string FormatVersionKey = "FormatVersion";
    const string LastCharacterKey = "LastCharacter";
    const string SaveHashKey = "SaveHash";
    const string BackupHashKey = "BackupHash";
    const int UserKeyLength = 32;
    const int SaveKeyRotation = 5;
    // Far above any real save; a larger file is damaged or not ours.
    const long MaximumSaveFileLength = 4 * 1024 * 1024;

    public const int ReadSucceeded = 0;
    public const int ReadFailed = 1;
    public const int RecordInvalid = 2;
    public const int HashMismatch = 3;
    public const int NoBackup = 4;
    // Neither the save nor its backup read: both were kept aside for a new game.
    public const int SavesSetAside = 5;

    // Told of each write that fails, with the system's reason, so that the player hears of it at
    // once; SaveFailure keeps the last reason until a write lands.
    public static Action<string> saveFailed;
    static string saveFailure;

    public static string SaveFailure
    {
        get {
            return saveFailure;
        }
    }

    // Why the save file in place could not be opened (another owner's, a file system refusing it),
    // or null: such a file may still be sound, so this run neither sets it aside nor saves over it.
    static string unopenedSave;

    // The steps of a write, for tests that stop a write between two of them.
    internal enum WriteStep
    {
        Enciphered,
        TemporaryWritten,
        HashesRecorded,
        BackupLinked
    }
    internal static Action<WriteStep> writeStepReached;

    static string TemporaryPath
    {
        get {
            return savePath + TemporarySuffix;
        }
    }

    static string BackupPath
    {
        get {
            return savePath + BackupSuffix;
        }
    }

    internal static string SavePath
    {
        get {
            return savePath;
        }
    }

    public static void SaveGame()
    {
        StoreUserSettings();
        WriteSaveFile();
    }

    // Writes when the record changed; a failed write is logged and leaves the old files, the
    // recorded hashes still matching them, and the record dirty for the next try.
    public static void WriteSaveFile()
    {
        if (!dirty)
            return;
        int previousSaveHash = KeyValueStore.GetInt(SaveHashKey);
        int backupHash = KeyValueStore.GetInt(BackupHashKey);
        bool hashesMoved = false;
        try
        {
            if (unopenedSave != null)
                throw new IOException("the save file in place cannot be opened (" + unopenedSave +
                                      ") and is not written over");
            if (userKey != null)
                saveRecord.UserKey = userKey;
            var written = new List<PendingRecord>(saveRecord.PendingRecords);
            byte[] plain = Serialize(saveRecord);
            int hash = PayloadHash.Compute(plain, plain.Length);
            GameLog.Log("Saving the record: hash " + hash + ", " + plain.Length + " bytes");
            byte[] cipher = DataCipher.Encrypt(plain, BuildSaveKey());
            Reached(WriteStep.Enciphered);

            DurableFile.WriteSynced(TemporaryPath, cipher);
            GameLog.Log("Save file written: " + cipher.Length + " bytes");
            Reached(WriteStep.TemporaryWritten);

            hashesMoved = true;
            KeyValueStore.SetInt(BackupHashKey, previousSaveHash);
            KeyValueStore.SetInt(SaveHashKey, hash);
            if (!KeyValueStore.WriteFile())
                throw new IOException("the save hashes could not be recorded");
            Reached(WriteStep.HashesRecorded);

            if (File.Exists(savePath))
            {
                DurableFile.Link(savePath, BackupPath + TemporarySuffix);
                DurableFile.Replace(BackupPath + TemporarySuffix, BackupPath);
                backupHash = previousSaveHash;
            }
            Reached(WriteStep.BackupLinked);

            DurableFile.Replace(TemporaryPath, savePath);
            hashesMoved = false;
            DurableFile.SyncFolder(savePath);
            unsavedRecords.ExceptWith(written);
            unsavedRecords.IntersectWith(saveRecord.PendingRecords);
            dirty = false;
            saveFailure = null;
        }
        catch (Exception e)
        {
            // The file in place is still the previous one: the next write must keep its hash as
            // the backup's, not this write's, or a second failure would leave no hash naming it.
            if (hashesMoved)
            {
                KeyValueStore.SetInt(SaveHashKey, previousSaveHash);
                KeyValueStore.SetInt(BackupHashKey, backupHash);
            }
            GameLog.LogError("The game could not be saved, the previous save stays: " + e.Message);
            saveFailure = e.Message;
            if (saveFailed != null)
                saveFailed(e.Message);
        }
    }

    static void Reached(WriteStep step)
    {
        if (writeStepReached != null)
            writeStepReached(step);
    }

    internal static byte[] Serialize(RXSaveData_v1 record)
    {
        using (var stream = new MemoryStream())
        {
            serializer.Serialize(stream, record);
            return stream.ToArray();
        }
    }

    public static int ReadSaveFile()
    {
        if (loaded)
            return ReadSucceeded;
        loaded = true;

        MemoryStream stream = OpenSaveStream(savePath);
        if (stream == null && unopenedSave != null)
            return ReadBackupOnly();
        if (stream == null)
        {
            GameLog.Log("The save file could not be read; trying the backup");
            return RestoreBackup() ? ReadFailed : NoBackup;
        }
        RXSaveData_v1 record;
        try
        {
            record = (RXSaveData_v1)serializer.Deserialize(stream, null, typeof(RXSaveData_v1));
        }
        catch (Exception e)
        {
            GameLog.Log("The save file holds no valid record (" + e.Message + "); trying the backup");
            return RestoreBackup() ? RecordInvalid : NoBackup;
        }
        int hash = PayloadHash.Compute(stream.GetBuffer(), (int)stream.Length);
        // With no hash recorded (the settings were lost) a record that deciphers is taken as it is.
        bool hashesRecorded = KeyValueStore.HasKey(SaveHashKey) || KeyValueStore.HasKey(BackupHashKey);
        int stored = KeyValueStore.GetInt(SaveHashKey, 0);
        int backupStored = KeyValueStore.GetInt(BackupHashKey);
        if (hashesRecorded && hash != stored && hash != backupStored)
        {
            GameLog.Log("The save file's hash " + hash + " is not the recorded " + stored + "; trying the backup");
            return RestoreBackup() ? HashMismatch : NoBackup;
        }
        if (hash != stored)
        {
            // A write stopped after recording its hash: the file in place is the previous one.
            KeyValueStore.SetInt(SaveHashKey, hash);
            KeyValueStore.Save();
        }
        saveRecord = record;
        unsavedRecords.Clear();
        // A save of before the key was kept in it takes the key at its next write.
        if (userKey != null && record.UserKey != userKey)
            dirty = true;
        GameLog.Log("Save record read: " + stream.Length + " bytes, hash " + hash + ", recorded " + stored);

        currentCharacterId = (uint)KeyValueStore.GetInt(LastCharacterKey, 0);
        if ((int)currentCharacterId > 0)
        {
            if (!SelectCharacter(currentCharacterId))
                currentCharacterId = 0;
        }
        else
            currentCharacterId = 0;
        return ReadSucceeded;
    }

    // The save deciphered, or null: missing, damaged, or (noted in unopenedSave when it is the
    // save in place) there but not to be opened.
    static MemoryStream OpenSaveStream(string path)
    {
        byte[] cipher;
        try
        {
            using (var file = new FileStream(path, FileMode.Open, FileAccess.Read, FileShare.Read))
            {
                if (file.Length > MaximumSaveFileLength)
                    throw new InvalidDataException("the save file is " + file.Length + " bytes long");
                cipher = new byte[file.Length];
                int read = 0, n;
                while (read < cipher.Length && (n = file.Read(cipher, read, cipher.Length - read)) > 0)
                    read += n;
                if (read != cipher.Length)
                    throw new InvalidDataException("the save file of " + file.Length + " bytes ended after " + read);
            }
        }
        catch (Exception e)
            when (e is UnauthorizedAccessException ||
                  (e is IOException && !(e is FileNotFoundException) && !(e is DirectoryNotFoundException)))
        {
            if (path == savePath)
            {
                unopenedSave = e.Message;
                GameLog.LogError("The save file " + path + " cannot be opened (" + e.Message +
                                 "): it is left as it is, " + "and nothing is saved over it until it can");
            }
            else
                GameLog.Log("The file " + path + " cannot be opened: " + e.Message);
            return null;
        }
        catch (Exception e)
        {
            GameLog.Log("The save file could not be read: " + e.Message);
            return null;
        }
        try
        {
            int length;
            byte[] plain = DataCipher.Decrypt(cipher, BuildSaveKey(), out length);
            return new MemoryStream(plain, 0, length, false, true);
        }
        catch (Exception e)
        {
            GameLog.Log("The save file could not be read: " + e.Message);
            return null;
        }
    }

    // The save in place cannot be opened: the backup's record is played from memory, and neither
    // file is written this run.
    static int ReadBackupOnly()
    {
        int hash;
        RXSaveData_v1 backup;
        if (!ReadableRecordHash(BackupPath, out hash, out backup))
            return NoBackup;
        saveRecord = backup;
        unsavedRecords.Clear();
        GameLog.LogWarning("The backup's record is played, and nothing is saved this run");
        return ReadFailed;
    }

    // Puts a copy of the backup in the save file's place, so that the next read reads it; only a
    // backup that reads, and the save that did not read is kept aside first, never written over.
    static bool RestoreBackup()
    {
        int backupHash;
        RXSaveData_v1 backup;
        bool hashesRecorded = KeyValueStore.HasKey(SaveHashKey) || KeyValueStore.HasKey(BackupHashKey);
        if (!ReadableRecordHash(BackupPath, out backupHash, out backup) ||
            (hashesRecorded && backupHash != KeyValueStore.GetInt(BackupHashKey) &&
             backupHash != KeyValueStore.GetInt(SaveHashKey)))
            return false;
        if (File.Exists(savePath) && !SetAside(savePath))
            return false;
        try
        {
            DurableFile.Write(savePath, TemporaryPath, File.ReadAllBytes(BackupPath));
        }
        catch (Exception e)
        {
            GameLog.LogError("The backup could not be restored: " + e.Message);
            return false;
        }
        if (KeyValueStore.HasKey(BackupHashKey))
            KeyValueStore.SetInt(SaveHashKey, KeyValueStore.GetInt(BackupHashKey));
        else
            KeyValueStore.DeleteKey(SaveHashKey);
        KeyValueStore.Save();
        loaded = false;
        return true;
    }

    // The key is never stored: the decimal hash of the device identifier, then the identifier
    // with its first characters moved to its end.
    static string BuildSaveKey() { return SaveKeyFor(GetDeviceId()); }

    internal static string SaveKeyFor(string device)
    {
        byte[] ascii = Encoding.ASCII.GetBytes(device);
        string hash = PayloadHash.Compute(ascii, ascii.Length).ToString(CultureInfo.InvariantCulture);
        if (device.Length <= SaveKeyRotation)
            return hash + device;
        return hash + device.Substring(SaveKeyRotation) + device.Substring(0, SaveKeyRotation);
    }

    // The engine's per-installation identifier: never empty, so no two installations share a key.
    public static string GetDeviceId() { return VarurIzorov.SystemInfo.deviceUniqueIdentifier ?? string.Empty; }

    public static string GetUserKey()
    {
        if (IsUserKey(userKey))
            return userKey;
        userKey = KeyValueStore.GetString(UserKeyKey);
        if (IsUserKey(userKey))
            return userKey;

        KeyValueStore.DeleteAll();
        userKey = Guid.NewGuid().ToString("N");
        InitServerSelection();
        StoreUserSettings();
        // Lost settings take the hashes with them, not the save: a save this device deciphers
        // is still the player's, and the key it keeps is the one the servers know the device by.
        string keptKey;
        if (AdoptReadableSaves(out keptKey))
        {
            if (keptKey != null)
            {
                userKey = keptKey;
                StoreUserSettings();
                GameLog.Log(
                    "The settings were lost: the user key is taken back from the save, the save in place is kept");
            }
            else
                GameLog.Log("The settings were lost: a new user key, the save in place is kept");
            KeyValueStore.Save();
            return userKey;
        }
        SetAsideUnreadableSaves();
        GameLog.Log("A new installation: making the user key and the first save");
        ResetSaveDefaults();
        WriteSaveFile();
        return userKey;
    }

    // Records the hashes of the save and the backup that decipher to a record; false when neither
    // does. The user key is the save's, else the backup's, when one keeps a key.
    static bool AdoptReadableSaves(out string keptKey)
    {
        int saveHash, backupHash;
        RXSaveData_v1 save, backup;
        bool saveReadable = ReadableRecordHash(savePath, out saveHash, out save);
        bool backupReadable = ReadableRecordHash(BackupPath, out backupHash, out backup);
        keptKey = saveReadable && IsUserKey(save.UserKey)       ? save.UserKey
                  : backupReadable && IsUserKey(backup.UserKey) ? backup.UserKey
                                                                : null;
        if (!saveReadable && !backupReadable)
            return false;
        if (saveReadable)
            KeyValueStore.SetInt(SaveHashKey, saveHash);
        if (backupReadable)
            KeyValueStore.SetInt(BackupHashKey, backupHash);
        AdoptFirstCharacter(saveReadable ? save : backup);
        return true;
    }

    // The last character played went with the settings: the record's first takes its place, so
    // that the menu and the servers' login meet one of the player's own, not none.
    static void AdoptFirstCharacter(RXSaveData_v1 record)
    {
        uint first = 0;
        foreach (CharacterSave character in record.Characters)
            if (character.Slot > 0 && (first == 0 || character.Slot < first))
                first = character.Slot;
        if (first > 0)
            KeyValueStore.SetInt(LastCharacterKey, (int)first);
    }

    static bool IsUserKey(string key) { return key != null && key.Length == UserKeyLength; }

    static bool ReadableRecordHash(string path, out int hash, out RXSaveData_v1 record)
    {
        hash = 0;
        record = null;
        if (!File.Exists(path))
            return false;
        MemoryStream stream = OpenSaveStream(path);
        if (stream == null)
            return false;
        try
        {
            record = (RXSaveData_v1)serializer.Deserialize(stream, null, typeof(RXSaveData_v1));
        }
        catch (Exception e)
        {
            GameLog.Log("The file " + path + " holds no valid record: " + e.Message);
            return false;
        }
        hash = PayloadHash.Compute(stream.GetBuffer(), (int)stream.Length);
        return true;
    }

    // The save and its backup could not be read: both are kept aside before a new game starts, so
    // nothing is written over them. True when one was kept aside.
    public static bool StartOver()
    {
        bool keptAside = SetAsideUnreadableSaves();
        if (keptAside)
            GameLog.LogWarning("Neither the save nor its backup can be read: a new game starts");
        ResetSave();
        return keptAside;
    }

    // Saves no key of this device opens are moved out of the way, never overwritten: they may
    // still be opened where they were made. True when one was.
    static bool SetAsideUnreadableSaves()
    {
        bool keptAside = false;
        foreach (string path in new[] { savePath, BackupPath })
            if (File.Exists(path) && (path != savePath || unopenedSave == null))
                keptAside = SetAside(path) || keptAside;
        return keptAside;
    }

    static bool SetAside(string path)
    {
        string aside = path + LostSuffix;
        for (int n = 1; File.Exists(aside); n++)
            aside = path + LostSuffix + n.ToString(CultureInfo.InvariantCulture);
        try
        {
            File.Move(path, aside);
            GameLog.LogWarning("A save this installation cannot read was kept aside as " + aside);
            return true;
        }
        catch (Exception e)
        {
            GameLog.LogError("The unreadable save " + path + " could not be kept aside: " + e.Message);
            return false;
        }
    }

    public static void InitServerSelection()
    {
        TimeSpan offset = TimeZoneInfo.Local.GetUtcOffset(DateTime.Now);
        SetSavedSelection(ServerSelectionFor(LanguageManager.GetLanguage(), offset.Hours));
    }

    // Korean players go to server 3; the rest by the whole hours of their zone's offset.
    internal static int ServerSelectionFor(int language, int offsetHours)
    {
        if (language == 1)
            return 3;
        if (offsetHours >= 0 && offsetHours <= 5)
            return 2;
        if (offsetHours >= 6 && offsetHours <= 12)
            return 0;
        return 1;
    }

    static void StoreUserSettings()
    {
        if (userKey != null)
            KeyValueStore.SetString(UserKeyKey, userKey);
        KeyValueStore.SetInt(FormatVersionKey, formatVersion);
        if ((int)currentCharacterId > 0)
            KeyValueStore.SetInt(LastCharacterKey, (int)currentCharacterId);
    }

    public static void ResetSaveDefaults()
    {
        saveRecord.Field2 = 1;
        saveRecord.Currency = 500;
        saveRecord.SecondCurrency = 5;
        saveRecord.ThirdCurrency = 10;
        saveRecord.NextCharacterNumber = 1;
        saveRecord.NextRecordNumber = 1;
        saveRecord.NextItemNumber = 1;
        saveRecord.LastDayOfYear = (uint)DateTime.Now.DayOfYear;
        dirty = true;
    }

    public static void ResetSave()
    {
        ResetSaveDefaults();
        saveRecord.Characters.Clear();
        dirty = true;
    }
}
