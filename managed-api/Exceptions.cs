using System;
using System.Runtime.Serialization;

namespace VarurIzorov
{
    // The engine's own exceptions, raised by internal calls and the engine API for their errors. They
    // carry the result code of an invalid pointer.
    static class ExceptionResult
    {
        public const int kInvalidPointer = unchecked((int)0x80004003);
        public const string kDefaultMessage = "An error has occurred in the engine.";
    }

    public class ZiruzException : SystemException
    {
        public ZiruzException() : base(ExceptionResult.kDefaultMessage) { HResult = ExceptionResult.kInvalidPointer; }

        public ZiruzException(string message) : base(message) { HResult = ExceptionResult.kInvalidPointer; }

        public ZiruzException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = ExceptionResult.kInvalidPointer;
        }

        protected ZiruzException(SerializationInfo info, StreamingContext context) : base(info, context) {}
    }

    public class MissingComponentException : SystemException
    {
        public MissingComponentException() : base(ExceptionResult.kDefaultMessage)
        {
            HResult = ExceptionResult.kInvalidPointer;
        }

        public MissingComponentException(string message) : base(message) { HResult = ExceptionResult.kInvalidPointer; }

        public MissingComponentException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = ExceptionResult.kInvalidPointer;
        }

        protected MissingComponentException(SerializationInfo info, StreamingContext context) : base(info, context) {}
    }

    public class UnassignedReferenceException : SystemException
    {
        public UnassignedReferenceException() : base(ExceptionResult.kDefaultMessage)
        {
            HResult = ExceptionResult.kInvalidPointer;
        }

        public UnassignedReferenceException(string message) : base(message)
        {
            HResult = ExceptionResult.kInvalidPointer;
        }

        public UnassignedReferenceException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = ExceptionResult.kInvalidPointer;
        }

        protected UnassignedReferenceException(SerializationInfo info, StreamingContext context) : base(info, context)
        {
        }
    }

    public class MissingReferenceException : SystemException
    {
        public MissingReferenceException() : base(ExceptionResult.kDefaultMessage)
        {
            HResult = ExceptionResult.kInvalidPointer;
        }

        public MissingReferenceException(string message) : base(message) { HResult = ExceptionResult.kInvalidPointer; }

        public MissingReferenceException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = ExceptionResult.kInvalidPointer;
        }

        protected MissingReferenceException(SerializationInfo info, StreamingContext context) : base(info, context) {}
    }
}
