using System;
using System.IO;

namespace Morvask.Testing
{
    // Catches what the game log writes while it is alive: information on standard output,
    // warnings and errors on the error output.
    public sealed class LogCapture : IDisposable
    {
        readonly TextWriter oldOut = Console.Out;
        readonly TextWriter oldError = Console.Error;
        readonly StringWriter output = new StringWriter();
        readonly StringWriter errors = new StringWriter();

        public LogCapture()
        {
            Console.SetOut(output);
            Console.SetError(errors);
        }

        public string Output { get { return output.ToString(); } }
        public string Errors { get { return errors.ToString(); } }

        public string[] ErrorLines
        {
            get { return errors.ToString().Split(new[] { Environment.NewLine }, StringSplitOptions.RemoveEmptyEntries); }
        }

        public void Dispose()
        {
            Console.SetOut(oldOut);
            Console.SetError(oldError);
        }
    }
}
