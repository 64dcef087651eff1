using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Linq;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
using NUnit.Framework;
using VarurIzorov;
using Debug = VarurIzorov.Debug;

namespace Ziruz.Testing.Core
{
    // Script logging and the stack-trace texts, on traces the runtime really prints.
    [TestFixture]
    public class DebugTests
    {
        static object CallUtility(string name, params object[] arguments)
        {
            MethodInfo method = typeof(StackTraceUtility).GetMethod(name, BindingFlags.NonPublic | BindingFlags.Static);
            try
            {
                return method.Invoke(null, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        static string Postprocess(string trace) { return (string)CallUtility("PostprocessStacktrace", trace, true); }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static void Throw(int depth)
        {
            if (depth == 0)
                throw new InvalidOperationException("deepest");
            try
            {
                Throw(depth - 1);
            }
            catch (Exception e)
            {
                throw new ArgumentException(depth == 1 ? "middle" : " ", e);
            }
        }

        static Exception Caught(Action action)
        {
            try
            {
                action();
            }
            catch (Exception e)
            {
                return e;
            }
            return null;
        }

        [Test]
        public void EntriesReachTheEngineLogAtTheirLevelWithTheScriptsTrace()
        {
            CorePlayer.TakeLog();
            var context = new GameObject("context");
            Debug.Log("plain");
            Debug.Log(null);
            Debug.Log(42, context);
            Debug.LogWarning("careful");
            Debug.LogError("broken", context);
            MonoBehaviour.print("printed");
            List<string> log = CorePlayer.TakeLog();
            // LogType: 3 log, 2 warning, 0 error.
            foreach (string expected in new[] { "3|plain|", "3|Null|", "3|42|", "2|careful|", "0|broken|",
                                                "3|printed|" })
            {
                string entry = log.FirstOrDefault(e => e.StartsWith(expected));
                Assert.IsNotNull(entry, expected);
                StringAssert.Contains("DebugTests:EntriesReachTheEngineLogAtTheirLevelWithTheScriptsTrace() (at ",
                                      entry, "the trace names the calling script and its file");
                StringAssert.DoesNotContain("Internal_Log", entry, "the engine's own frames are left out");
            }
            Assert.Throws<NullReferenceException>(() => Debug.LogWarning(null));
            Assert.Throws<NullReferenceException>(() => Debug.LogError(null, context));
            Assert.DoesNotThrow(() =>
                                {
                                    Debug.DrawLine(Vector3.zero, Vector3.one);
                                    Debug.DrawRay(Vector3.zero, Vector3.up, Color.red, 1.0f);
                                    Debug.Break();
                                    Debug.DebugBreak();
                                });
            Assert.IsFalse(Debug.isDebugBuild);
        }

        [Test]
        public void AnExceptionsTextListsTheInnermostTraceFirstThenEachRethrow()
        {
            Exception e = Caught(() => Throw(2));
            var arguments = new object[] { e, null, null };
            CallUtility("ExtractStringFromExceptionInternal", arguments);
            var message = (string)arguments[1];
            var trace = (string)arguments[2];
            Assert.AreEqual("InvalidOperationException: deepest", message, "the message is the innermost exception's");
            string[] lines = trace.Split('\n');
            StringAssert.Contains("DebugTests.Throw (System.Int32 depth)", lines[0]);
            Assert.AreEqual(new[] { "Rethrow as ArgumentException: middle", "Rethrow as ArgumentException" },
                            lines.Where(l => l.StartsWith("Rethrow as ")).ToArray(),
                            "a message of white space leaves the bare type name");
            StringAssert.Contains("DebugTests:AnExceptionsTextListsTheInnermostTraceFirstThenEachRethrow() (at ", trace,
                                  "the current stack closes the text");
            StringAssert.StartsWith("InvalidOperationException: deepest\n" + lines[0] + "\n",
                                    StackTraceUtility.ExtractStringFromException(e));
            Assert.Throws<ArgumentException>(() => CallUtility("ExtractStringFromExceptionInternal", null, null, null));
            Assert.Throws<ArgumentException>(() =>
                                                 CallUtility("ExtractStringFromExceptionInternal", "text", null, null));
        }

        [Test]
        public void PostprocessingBringsRuntimeFramesToTheLocationFormAndDropsPlumbing()
        {
            string real = Caught(() => Throw(0)).StackTrace;
            StringAssert.Contains("[0x", real, "the runtime prints addresses");
            string processed = Postprocess(real);
            StringAssert.StartsWith("Ziruz.Testing.Core.DebugTests.Throw (System.Int32 depth) (at ", processed);
            StringAssert.Contains("DebugTests.cs:", processed.Split('\n')[0]);
            StringAssert.EndsWith(")", processed.Split('\n')[0]);

            var cases = new[] {
                new { trace = "  at A.B.C.M () [0x00012] in <5a1b2c3d4e5f60718293a4b5c6d7e8f9>:0 ",
                      processed = "A.B.C.M ()\n" },
                new { trace = "  at A.B.C.M (System.Int32 x) [0x00001] in C:\\src\\F.cs:7 ",
                      processed = "A.B.C.M (System.Int32 x) (at C:/src/F.cs:7)\n" },
                new { trace =
                          "at (wrapper managed-to-native) System.Object:Invoke (object)\n  at A.M () [0x0] in F.cs:1",
                      processed = "A.M () (at F.cs:1)\n" },
                new { trace =
                          "at (wrapper delegate-invoke) <Module>:invoke_void ()\nin (unmanaged) 0x1234\n\n  \nX:Y()",
                      processed = "X:Y()\n" },
                new {
                    trace =
                        "VarurIzorov.Debug:Internal_Log(Int32, String, Object)\nVarurIzorov.Debug:Log(Object) (at D.cs:3)\n" +
                        "Game:Update() (at G.cs:9)",
                    processed = "VarurIzorov.Debug:Log(Object)\nGame:Update() (at G.cs:9)\n"
                },
                new { trace = "[0x1]\nA:B()\nZiruzEditor.EditorGUIUtility:RenderGameViewCameras(Rect)\nC:D()",
                      processed = "A:B()\n" },
                new { trace = "System.Last:Frame() (at S.cs:1)", processed = "System.Last:Frame() (at S.cs:1)\n" },
            };
            foreach (var c in cases)
                Assert.AreEqual(c.processed, Postprocess(c.trace), c.trace);
            Assert.AreEqual("", Postprocess(null));
            Assert.AreEqual("[x]\n", CallUtility("PostprocessStacktrace", "[x]", false), "kept without stripping");
        }

        [Test]
        public void FormattedFramesNameTypeMethodParametersAndPlace()
        {
            string trace = StackTraceUtility.ExtractStackTrace();
            string first = trace.Split('\n')[0];
            Assert.AreEqual("Ziruz.Testing.Core.DebugTests:FormattedFramesNameTypeMethodParametersAndPlace() (at " +
                                new StackFrame(0, true).GetFileName() + ":" +
                                LineOf("StackTraceUtility.ExtractStackTrace()") + ")",
                            first);
            foreach (var c in new[] { new { name = "VarurIzorov.Object", system = true },
                                      new { name = "System.Text", system = true },
                                      new { name = "Mono.Runtime", system = true },
                                      new { name = "Game.Player", system = false },
                                      new { name = "SystemX", system = false } })
                Assert.AreEqual(c.system, CallUtility("IsSystemStacktraceType", c.name), c.name);
            Assert.Throws<InvalidCastException>(() => CallUtility("IsSystemStacktraceType", 1));
        }

        static int LineOf(string text, [CallerFilePath] string file = "")
        {
            string[] lines = System.IO.File.ReadAllLines(file);
            return Array.FindIndex(lines, l => l.Contains(text) && !l.Contains("LineOf(")) + 1;
        }

        [Test]
        public void ExceptionClassesCarryTheInvalidPointerResult()
        {
            var classes = new[] { typeof(ZiruzException), typeof(MissingComponentException),
                                  typeof(UnassignedReferenceException), typeof(MissingReferenceException) };
            var inner = new Exception("inner");
            foreach (Type type in classes)
            {
                var made = new[] { (Exception)Activator.CreateInstance(type),
                                   (Exception)Activator.CreateInstance(type, "text"),
                                   (Exception)Activator.CreateInstance(type, "text", inner) };
                Assert.IsInstanceOf<SystemException>(made[0]);
                Assert.AreEqual(new ZiruzException().Message, made[0].Message, "one default message for all");
                Assert.AreEqual("text", made[1].Message);
                Assert.AreSame(inner, made[2].InnerException);
                foreach (Exception e in made)
                    Assert.AreEqual(unchecked((int)0x80004003), Marshal.GetHRForException(e), type.Name);
            }
        }

        [DllImport("libc", SetLastError = true)]
        static extern int dup(int fd);

        [DllImport("libc", SetLastError = true)]
        static extern int dup2(int fd, int target);

        [DllImport("libc", SetLastError = true)]
        static extern int open(string path, int flags, int mode);

        [DllImport("libc")]
        static extern int close(int fd);

        [Test]
        public void WhatScriptsWriteToTheConsoleReachesTheEnginesConsoleUnchanged()
        {
            // Console.SetOut wraps the writer for threads.
            FieldInfo wrapped = Console.Out.GetType().GetField("_out", BindingFlags.NonPublic | BindingFlags.Instance);
            Assert.IsInstanceOf<ZiruzLogWriter>(wrapped.GetValue(Console.Out),
                                                "installed when the engine assembly loaded");
            string path = System.IO.Path.GetTempFileName();
            // O_WRONLY | O_TRUNC: the temporary file exists already.
            const int writeOnlyTruncate = 0x1 | 0x200;
            int saved = dup(1);
            int file = open(path, writeOnlyTruncate, 0x180);
            Assert.IsTrue(saved >= 0 && file >= 0);
            dup2(file, 1);
            try
            {
                Console.Write('x');
                Console.WriteLine("grüße");
                Console.Write((string)null);
            }
            finally
            {
                dup2(saved, 1);
                close(file);
                close(saved);
            }
            string written = System.IO.File.ReadAllText(path);
            System.IO.File.Delete(path);
            Assert.AreEqual("xgrüße" + Environment.NewLine, written);
        }
    }
}
