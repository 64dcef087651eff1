using System;

namespace MessageSerialization
{
    // Bytes that do not decode under the schema, or a value the schema cannot encode.
    public class ProtoException : Exception
    {
        public ProtoException(string message) : base(message) {}
    }
}
