/*
 * Collects phone numbers from a vCard file and tracks which of them still have to be handed over.
 * A check reads the file afresh into FriendArray, adds the numbers found in neither list to the
 * pending ones and returns those joined with "|". ProecssedSucess then moves the pending numbers
 * to the confirmed list and writes both lists out as JSON arrays, which the constructor reads
 * back. Numbers are compared as exact text.
 */
#include "services/live/FriendDataManager.h"
#include "Platform/Host/DeviceFolders.h"
#include "Platform/Host/OwnerOnlyFile.h"
#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>

namespace
{
    // Parsing is told not to throw, so a missing or damaged file yields a value that is no array,
    // and the list comes back empty. Entries that are not strings are skipped.
    std::vector<std::string> ReadList(const std::string& path)
    {
        std::ifstream file(path);
        const nlohmann::json list = nlohmann::json::parse(file, nullptr, false);
        std::vector<std::string> numbers;
        if (list.is_array())
            for (const nlohmann::json& number : list)
                if (number.is_string())
                    numbers.push_back(number.get<std::string>());
        return numbers;
    }

    void WriteList(const std::string& path, const std::vector<std::string>& numbers)
    {
        std::string error;
        host::WriteOwnerOnlyFile(path, nlohmann::json(numbers).dump(), error);
    }

    // The bar goes before each number but the first: two numbers give "a|b", one gives "a" and
    // none gives an empty text.
    std::string Joined(const std::vector<std::string>& numbers)
    {
        std::string text;
        for (size_t i = 0; i < numbers.size(); ++i)
            text += (i > 0 ? "|" : "") + numbers[i];
        return text;
    }

    std::string Upper(std::string text)
    {
        // The cast matters for bytes above 127: std::toupper is undefined for negative values
        // other than EOF.
        for (char& c : text)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }

    // Whether a vCard TEL line's parameters name a mobile or an iPhone number.
    bool IsMobileLabel(const std::string& parameters)
    {
        const std::string upper = Upper(parameters);
        return upper.find("CELL") != std::string::npos || upper.find("IPHONE") != std::string::npos ||
               upper.find("MOBILE") != std::string::npos;
    }
}

FriendDataManager::FriendDataManager()
    : registeredFriend(ReadList(dataFilePath("registered_friend"))),
      registerFriend(ReadList(dataFilePath("register_friend")))
{
}

std::string FriendDataManager::dataFilePath(const std::string& name)
{
    return host::GetUserDirectory(host::kDocumentDirectory) + "/" + name;
}

std::string FriendDataManager::AddressBookPath() { return dataFilePath("AddressBook.vcf"); }

void FriendDataManager::LoadDeviceAddressBook()
{
    // The array mirrors the file as last read, so a missing file leaves it empty.
    FriendArray.clear();
    std::ifstream file(AddressBookPath());
    for (std::string line; std::getline(file, line);)
    {
        // vCard lines end in CR LF and getline removes only the LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string name = line.substr(0, colon);
        const size_t semicolon = name.find(';');
        // "TEL;TYPE=CELL:555-0100" passes and is stored as "5550100", while "TEL:555-0100" has no
        // parameters and is skipped. The semicolon test must come before IsMobileLabel, since
        // substr throws when given npos.
        if (Upper(name.substr(0, semicolon)) != "TEL" || semicolon == std::string::npos ||
            !IsMobileLabel(name.substr(semicolon)))
            continue;
        std::string number = line.substr(colon + 1);
        // Only hyphens are taken out; other characters stay part of the number.
        number.erase(std::remove(number.begin(), number.end(), '-'), number.end());
        if (!number.empty())
            FriendArray.push_back(number);
    }
}

std::string FriendDataManager::checkAndUpdatePhoneBook()
{
    LoadDeviceAddressBook();
    checkAddFriends();
    return ProcessFriendString();
}

void FriendDataManager::checkAddFriends()
{
    for (const std::string& number : FriendArray)
        checkAddFriend(number);
}

// A number joins the pending list at once, so a second copy in the address book is already known
// and is not added again.
void FriendDataManager::checkAddFriend(const std::string& number)
{
    const auto known = [&](const std::vector<std::string>& list) {
        return std::find(list.begin(), list.end(), number) != list.end();
    };
    if (!known(registeredFriend) && !known(registerFriend))
        registerFriend.push_back(number);
}

std::string FriendDataManager::getPhonebookStringOnly()
{
    LoadDeviceAddressBook();
    return Joined(FriendArray);
}

std::string FriendDataManager::ProcessFriendString() const { return Joined(registerFriend); }

// Confirms whatever is pending at the moment of the call, so a number added after the text was
// handed over would be confirmed with the rest.
void FriendDataManager::ProecssedSucess()
{
    registeredFriend.insert(registeredFriend.end(), registerFriend.begin(), registerFriend.end());
    registerFriend.clear();
    WriteList(dataFilePath("register_friend"), registerFriend);
    WriteList(dataFilePath("registered_friend"), registeredFriend);
}
