using NUnit.Framework;

namespace Morvask.Tests
{
    [TestFixture]
    public class SceneTableTests : ManagerFixture
    {
        const string Header = "##SceneTable\nno,id,scene,mode\n";

        [Test]
        public void RowsAreFoundByPositionAndIdentifier()
        {
            SceneTable table = Make<SceneTable>();
            table.Load((Header + "1,101,Stage01,0\n2,301,Tower01,1\n3,901,Arena01,2\n").Replace("\n", "\r\n"));
            Assert.AreEqual(3, table.stageRows.Count);
            Assert.AreEqual("Arena01", table.GetByIndex(3).sceneName);
            Assert.IsNull(table.GetByIndex(4));
            Assert.AreEqual(1, table.FindById(301).parameter);
            Assert.AreEqual("Stage01", table.GetNameById(101));
            Assert.IsNull(table.GetNameById(102));
        }

        [TestCase("1,101,Stage01,0\n2,301,Tower01,1\n4,901,Arena01,2\n5,902,Arena02,2\n", 2, "id 901",
                  TestName = "a row out of sequence")]
        [TestCase("1,101,Stage01,0\n2,301,Tower01\n", 1, "id 301", TestName = "a short row")]
        [TestCase("1,101,Stage01,0\nx,301,Tower01,1\n", 1, "id 301", TestName = "a row number that is no number")]
        public void ABadRowEndsTheTable(string rows, int kept, string named)
        {
            SceneTable table = Make<SceneTable>();
            using (var log = new Morvask.Testing.LogCapture())
            {
                table.Load((Header + rows).Replace("\n", "\r\n"));
                StringAssert.Contains("out of order at " + named, log.Errors);
            }
            Assert.AreEqual(kept, table.stageRows.Count);
        }
    }
}
