using System;
using System.IO;
using NUnit.Framework;

namespace Morvask.Tests
{
    // Google's bytes, written at build time by make_fixtures.py into the build tree.
    public static class Fixtures
    {
        // The test assembly sits in <build>/Data/Managed.
        static readonly string Folder = Path.Combine(Path.GetDirectoryName(typeof(Fixtures).Assembly.Location),
            "../../game/net/messages/tests/fixtures");

        public static byte[] Read(string name)
        {
            string path = Path.Combine(Folder, name + ".bin");
            if (!File.Exists(path))
                Assert.Fail("missing fixture " + Path.GetFullPath(path));
            return File.ReadAllBytes(path);
        }

        public static string Hex(byte[] bytes)
        {
            return BitConverter.ToString(bytes).Replace("-", " ");
        }
    }
}
