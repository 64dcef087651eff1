using System;
using System.IO;
using System.Reflection;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing
{
    // The engine's reflective helpers, reached as the engine reaches them: by class and member name.
    [TestFixture]
    public class ScriptRuntimeSupportTests
    {
        static object CallStatic(string className, string methodName, params object[] arguments)
        {
            Type type = typeof(MonoBehaviour).Assembly.GetType("VarurIzorov." + className, true);
            Type[] types = Array.ConvertAll(arguments, a => a == null ? typeof(string) : a.GetType());
            MethodInfo method =
                type.GetMethod(methodName, BindingFlags.Public | BindingFlags.Static, null, types, null);
            try
            {
                return method.Invoke(null, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        [Test]
        public void TypesLoadOnlyFromTheGamesOwnAssemblies()
        {
            var cases = new[] {
                new { type = "VarurIzorov.MonoBehaviour", assembly = "VarurIzorov", found = typeof(MonoBehaviour) },
                new { type = "Ziruz.Testing.ScriptRuntimeSupportTests", assembly = "VarurIzorovTests",
                      found = typeof(ScriptRuntimeSupportTests) },
                new { type = "VarurIzorov.NoSuchClass", assembly = "VarurIzorov", found = (Type)null },
                new { type = "System.Object", assembly = "mscorlib", found = (Type)null },
                new { type = "System.Xml.XmlDocument", assembly = "System.Xml", found = (Type)null },
                new { type = "VarurIzorov.MonoBehaviour", assembly = "../Managed/VarurIzorov", found = (Type)null },
                new { type = "VarurIzorov.MonoBehaviour", assembly = "VarurIzorov, Version=0.0.0.0",
                      found = (Type)null },
                new { type = "X", assembly = "/etc/passwd", found = (Type)null },
                new { type = "X", assembly = "..", found = (Type)null },
                new { type = "", assembly = "VarurIzorov", found = (Type)null },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.found, CallStatic("TypeLoader", "LoadType", c.type, c.assembly),
                                c.type + " in " + c.assembly);
            Assert.IsNull(CallStatic("TypeLoader", "LoadType", null, "VarurIzorov"));
            Assert.IsNull(CallStatic("TypeLoader", "LoadType", "VarurIzorov.MonoBehaviour", null));
        }

        [Test]
        public void TheExternalCheckRaisesWithoutItsClass()
        {
            foreach (object[] arguments in new[] { new object[] { "text", 5 }, new object[] { "text", 5, 7 } })
            {
                var raised = Assert.Throws<ZiruzException>(() => CallStatic("ExternalCheck", "Call", arguments));
                Assert.AreEqual("The external check's class ExternalCheckReceiver was not found.", raised.Message);
            }
        }

        [Test]
        public void TheLogWriterBecomesTheConsolesOutput()
        {
            TextWriter before = Console.Out;
            try
            {
                CallStatic("LogWriterSetup", "Install");
                // The console wraps its writer in one that takes a lock around each write.
                TextWriter output = Console.Out;
                foreach (FieldInfo field in output.GetType().GetFields(BindingFlags.NonPublic | BindingFlags.Instance))
                    if (typeof(TextWriter).IsAssignableFrom(field.FieldType))
                        output = (TextWriter)field.GetValue(output);
                Assert.IsInstanceOf<ZiruzLogWriter>(output);
            }
            finally
            {
                Console.SetOut(before);
            }
        }
    }
}
