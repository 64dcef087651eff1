using System;
using System.Reflection;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing
{
    // The external check over a managed folder whose Assembly-CSharp holds the game's receiver,
    // reached as the engine reaches it: by class and member name.
    [TestFixture]
    public class ExternalCheckTests
    {
        static readonly Type s_Check = typeof(MonoBehaviour).Assembly.GetType("VarurIzorov.ExternalCheck", true);

        static object CallCheck(string methodName, params object[] arguments)
        {
            Type[] types = Array.ConvertAll(arguments, a => a == null ? typeof(string) : a.GetType());
            MethodInfo method =
                s_Check.GetMethod(methodName, BindingFlags.Public | BindingFlags.Static, null, types, null);
            try
            {
                return method.Invoke(null, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        static object Received(string field)
        {
            Type receiver = ((MethodInfo)CallCheck("FindMethod", "Check")).DeclaringType;
            return receiver.GetField(field).GetValue(null);
        }

        [Test]
        public void TheGamesCheckAnswersWithTheTextAndBothNumbers()
        {
            var cases = new[] {
                new { text = "harbour", first = 3, second = 10, answer = true },
                new { text = "harbour", first = 8, second = 10, answer = false },
                new { text = "", first = 0, second = 0, answer = true },
                new { text = "lighthouse", first = -5, second = 9, answer = false },
            };
            foreach (var c in cases)
            {
                Assert.AreEqual(c.answer, CallCheck("Call", c.text, c.first, c.second), c.text);
                Assert.AreEqual(c.text, Received("lastText"));
                Assert.AreEqual(c.first, Received("lastFirst"));
                Assert.AreEqual(c.second, Received("lastSecond"));
            }
        }

        [Test]
        public void WithoutTheSecondNumberTheCheckIsAskedWith3000()
        {
            Assert.AreEqual(true, CallCheck("Call", "pier", 2));
            Assert.AreEqual("pier", Received("lastText"));
            Assert.AreEqual(2, Received("lastFirst"));
            Assert.AreEqual(3000, Received("lastSecond"));
            Assert.AreEqual(false, CallCheck("Call", "pier", 5));
        }

        [Test]
        public void TheReceiversMethodsAreFoundByTheirExactName()
        {
            var found = (MethodInfo)CallCheck("FindMethod", "Check");
            Assert.AreEqual("ExternalCheckReceiver", found.DeclaringType.Name);
            Assert.AreEqual(typeof(bool), found.ReturnType);
            foreach (string name in new[] { "Missing", "check", "" })
            {
                var raised = Assert.Throws<ZiruzException>(() => CallCheck("FindMethod", name));
                Assert.AreEqual("The external check has no method " + name, raised.Message);
            }
        }
    }
}
