using NUnit.Framework;

namespace Morvask.Net.Tests
{
    // The ports the environment may give the game server's conversations.
    [TestFixture]
    public class GameServerPortsTests
    {
        [TestCase("9997,9996,9995", new ushort[] { 9997, 9996, 9995 })]
        [TestCase(" 4000 , 4001 ,4002 ", new ushort[] { 4000, 4001, 4002 })]
        [TestCase("1,65535,2", new ushort[] { 1, 65535, 2 })]
        [TestCase(null, null)]
        [TestCase("", null)]
        [TestCase("4000,4001", null)]
        [TestCase("4000,4001,4002,4003", null)]
        [TestCase("0,4001,4002", null)]
        [TestCase("4000,65536,4002", null)]
        [TestCase("4000,-1,4002", null)]
        [TestCase("4000,+1,4002", null)]
        [TestCase("a,b,c", null)]
        public void OnlyThreePortsFromOneTo65535ReadAsPorts(string text, ushort[] ports)
        {
            CollectionAssert.AreEqual(ports, GameServerPorts.Parse(text));
        }
    }
}
