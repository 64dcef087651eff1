// One row of the server list: its number, the language key of its name and its address.
public class ServerEntry
{
    public int Number;
    public string NameKey;
    public string Address;
}
