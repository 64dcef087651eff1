using System;
using System.IO;
using System.Text;

namespace VarurIzorov
{
    // The console output of scripts: what they write with Console goes to the engine's console
    // unchanged. The engine installs it once the engine assembly is loaded.
    public sealed partial class ZiruzLogWriter : TextWriter
    {
        public static void Init() { Console.SetOut(new ZiruzLogWriter()); }

        public override Encoding Encoding
        {
            get {
                return Encoding.UTF8;
            }
        }

        public override void Write(char value) { WriteStringToZiruzLog(value.ToString()); }

        public override void Write(string s) { WriteStringToZiruzLog(s); }
    }
}
