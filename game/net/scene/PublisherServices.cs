// The publisher services' values that the account-server login carries.
public interface IPublisherServices
{
    // The device's identifier from the publisher services; empty when unavailable.
    string DeviceUuid { get; }
    string ServiceText { get; }
}
