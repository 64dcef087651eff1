using System;

namespace VarurIzorov
{
    // Raised by the engine for its own errors.
    public class ZiruzException : Exception
    {
        public ZiruzException() : base("A Ziruz error has occurred.")
        {
        }

        public ZiruzException(string message) : base(message)
        {
        }

        public ZiruzException(string message, Exception innerException) : base(message, innerException)
        {
        }
    }
}
