#pragma once
#include <string>
#include <vector>

// The user's friends by their phone numbers: the mobile and iPhone numbers of the address book (a
// vCard file the user may place in the documents folder as "AddressBook.vcf"), the numbers not yet
// handed to the portal (pending) and those it confirmed; both lists survive restarts as files in
// the documents folder. Main thread only.
class FriendDataManager
{
public:
    FriendDataManager();

    static std::string dataFilePath(const std::string& name);
    static std::string AddressBookPath();
    void LoadDeviceAddressBook();
    // The pending numbers after reading the address book, "|"-joined; empty for none.
    std::string checkAndUpdatePhoneBook();
    void checkAddFriends();
    void checkAddFriend(const std::string& number);
    bool existUpdateFriend() const { return !registerFriend.empty(); }
    // Every number of the address book, "|"-joined.
    std::string getPhonebookStringOnly();
    std::string ProcessFriendString() const;
    // The portal took the pending numbers.
    void ProecssedSucess();

    const std::vector<std::string>& GetPending() const { return registerFriend; }
    const std::vector<std::string>& GetConfirmed() const { return registeredFriend; }

private:
    std::vector<std::string> registeredFriend;
    std::vector<std::string> registerFriend;
    std::vector<std::string> FriendArray;
};
