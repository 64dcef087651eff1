using System;
using System.Diagnostics;
using System.IO;
using System.Text;
using NUnit.Framework;

namespace Morvask.Tests
{
    // Runs an independent program (openssl, protoc, Python) on bytes and returns what it prints,
    // bounded in time and in output.
    static class Oracle
    {
        const int TimeoutMs = 60000;

        public static byte[] Run(string program, string arguments, byte[] input)
        {
            var start = new ProcessStartInfo(program, arguments) {
                UseShellExecute = false,
                RedirectStandardInput = true,
                RedirectStandardOutput = true,
                RedirectStandardError = true,
            };
            using (Process process = Process.Start(start))
            {
                var output = new MemoryStream();
                var copy = process.StandardOutput.BaseStream.CopyToAsync(output);
                var errors = process.StandardError.ReadToEndAsync();
                if (input != null)
                    process.StandardInput.BaseStream.Write(input, 0, input.Length);
                process.StandardInput.Close();
                if (!process.WaitForExit(TimeoutMs))
                {
                    process.Kill();
                    Assert.Fail(program + " did not finish in time");
                }
                Assert.IsTrue(copy.Wait(TimeoutMs), program + " kept its output open");
                Assert.AreEqual(0, process.ExitCode, program + " " + arguments + ": " + errors.Result);
                return output.ToArray();
            }
        }

        public static string RunText(string program, string arguments, string input)
        {
            byte[] bytes = Run(program, arguments, input == null ? null : Encoding.UTF8.GetBytes(input));
            return Encoding.UTF8.GetString(bytes);
        }

        public static string Hex(byte[] bytes)
        {
            return BitConverter.ToString(bytes).Replace("-", "").ToLowerInvariant();
        }

        public static byte[] FromHex(string hex)
        {
            var bytes = new byte[hex.Length / 2];
            for (int i = 0; i < bytes.Length; i++)
                bytes[i] = Convert.ToByte(hex.Substring(2 * i, 2), 16);
            return bytes;
        }
    }
}
