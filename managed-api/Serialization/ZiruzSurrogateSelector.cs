using System;
using System.Collections.Generic;
using System.Runtime.Serialization;

namespace VarurIzorov.Serialization
{
    // Hands the binary formatter surrogates for generic lists and dictionaries, which the formatter
    // cannot serialize itself where no generic code is made at run time.
    public class ZiruzSurrogateSelector : ISurrogateSelector
    {
        public ISerializationSurrogate GetSurrogate(Type type, StreamingContext context,
                                                    out ISurrogateSelector selector)
        {
            if (type.IsGenericType)
            {
                Type definition = type.GetGenericTypeDefinition();
                if (definition == typeof(List<>))
                {
                    selector = this;
                    return ListSerializationSurrogate.Default;
                }
                if (definition == typeof(Dictionary<, >))
                {
                    selector = this;
                    Type surrogate =
                        typeof(DictionarySerializationSurrogate<, >).MakeGenericType(type.GetGenericArguments());
                    return (ISerializationSurrogate)Activator.CreateInstance(surrogate);
                }
            }
            selector = null;
            return null;
        }

        public void ChainSelector(ISurrogateSelector selector) { throw new NotImplementedException(); }

        public ISurrogateSelector GetNextSelector() { throw new NotImplementedException(); }
    }
}
