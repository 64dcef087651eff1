using System;
using System.Collections.Generic;
using System.Linq;
using System.Reflection;
using System.Runtime.CompilerServices;
using NUnit.Framework;

namespace Ziruz.Testing
{
    // Every method of the engine assembly marked as an internal call must have a native in the
    // generated table, or it fails at its first call in a script.
    [TestFixture]
    public class InternalCallTableTests
    {
        const BindingFlags kEveryMember = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance |
                                          BindingFlags.Static | BindingFlags.DeclaredOnly;

        static IEnumerable<string> InternalCallKeys(Assembly assembly)
        {
            foreach (Type type in assembly.GetTypes())
            {
                IEnumerable<MethodBase> methods =
                    type.GetMethods(kEveryMember).Cast<MethodBase>().Concat(type.GetConstructors(kEveryMember));
                foreach (MethodBase method in methods)
                    if ((method.GetMethodImplementationFlags() & MethodImplAttributes.InternalCall) != 0)
                        yield return type.FullName + "::" + method.Name;
            }
        }

        [Test]
        public void EveryInternalCallOfTheEngineAssemblyHasANative()
        {
            List<string> keys = InternalCallKeys(typeof(VarurIzorov.Object).Assembly).ToList();
            Assert.That(keys, Is.Not.Empty);
            List<string> missing = keys.Where(key => !EngineProbe.IsInternalCallRegistered(key)).ToList();
            Assert.That(missing, Is.Empty, "internal calls without a native");
        }

        [TestCase("VarurIzorov.Behaviour::get_enabled", true)]
        [TestCase("VarurIzorov.behaviour::get_enabled", false)] // keys are case-sensitive
        [TestCase("Behaviour::get_enabled", false)] // and carry the whole namespace
        [TestCase("VarurIzorov.Behaviour::get_enabled(bool)", false)] // but no parameter list
        public void KeysAreLookedUpExactly(string key, bool registered)
        {
            Assert.AreEqual(registered, EngineProbe.IsInternalCallRegistered(key));
        }
    }
}
