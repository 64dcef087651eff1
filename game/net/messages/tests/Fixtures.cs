using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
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

        // Every fixture, in name order.
        public static List<byte[]> All()
        {
            string[] paths = Directory.GetFiles(Folder, "*.bin");
            if (paths.Length == 0)
                Assert.Fail("no fixtures in " + Path.GetFullPath(Folder));
            Array.Sort(paths, StringComparer.Ordinal);
            return paths.Select(File.ReadAllBytes).ToList();
        }

        public static string Hex(byte[] bytes) { return BitConverter.ToString(bytes).Replace("-", " "); }
    }
}
