using System;
using System.Collections.Generic;
using System.Globalization;
using Newtonsoft.Json;
using Newtonsoft.Json.Linq;
using VarurIzorov;
using Guid = Pathfinding.Util.Guid;
using Object = VarurIzorov.Object;

namespace Pathfinding.Serialization
{
    // A converter that writes a value as a set of named JSON members and builds it back from them.
    // Member values arrive as the reader made them: long, double, bool, string, a list or a member map.
    public abstract class JsonMemberMapper : JsonConverter
    {
        public abstract bool Handles(Type type);

        public abstract object FromMembers(Type type, Dictionary<string, object> members);

        public abstract Dictionary<string, object> ToMembers(Type type, object value);

        public override bool CanConvert(Type objectType) { return Handles(objectType); }

        public override object ReadJson(JsonReader reader, Type objectType, object existingValue,
                                        JsonSerializer serializer)
        {
            if (reader.TokenType == JsonToken.Null)
                return FromMembers(objectType, null);
            var members = (Dictionary<string, object>)Plain(JToken.Load(reader));
            return FromMembers(objectType, members);
        }

        public override void WriteJson(JsonWriter writer, object value, JsonSerializer serializer)
        {
            writer.WriteStartObject();
            foreach (KeyValuePair<string, object> member in ToMembers(value.GetType(), value))
            {
                writer.WritePropertyName(member.Key);
                serializer.Serialize(writer, member.Value);
            }
            writer.WriteEndObject();
        }

        static object Plain(JToken token)
        {
            switch (token.Type)
            {
            case JTokenType.Object:
                var members = new Dictionary<string, object>();
                foreach (JProperty property in ((JObject)token).Properties())
                    members[property.Name] = Plain(property.Value);
                return members;
            case JTokenType.Array:
                var items = new List<object>();
                foreach (JToken item in (JArray)token)
                    items.Add(Plain(item));
                return items;
            case JTokenType.Null: return null;
            default: return ((JValue)token).Value;
            }
        }

        protected static float Number(Dictionary<string, object> members, string name)
        {
            object value;
            if (members == null || !members.TryGetValue(name, out value))
                throw new JsonSerializationException("The member \"" + name + "\" is missing");
            return Convert.ToSingle(value, CultureInfo.InvariantCulture);
        }

        protected static string Text(Dictionary<string, object> members, string name)
        {
            object value;
            if (!members.TryGetValue(name, out value))
                return null;
            if (value != null && !(value is string))
                throw new JsonSerializationException("The member \"" + name + "\" is not a text");
            return (string)value;
        }
    }

    public class VectorJsonMapper : JsonMemberMapper
    {
        public override bool Handles(Type type)
        {
            return type == typeof(Vector2) || type == typeof(Vector3) || type == typeof(Vector4);
        }

        public override object FromMembers(Type type, Dictionary<string, object> m)
        {
            if (type == typeof(Vector2))
                return new Vector2(Number(m, "x"), Number(m, "y"));
            if (type == typeof(Vector3))
                return new Vector3(Number(m, "x"), Number(m, "y"), Number(m, "z"));
            if (type == typeof(Vector4))
                return new Vector4(Number(m, "x"), Number(m, "y"), Number(m, "z"), Number(m, "w"));
            throw new NotImplementedException("The vector mapper cannot read a " + type);
        }

        public override Dictionary<string, object> ToMembers(Type type, object value)
        {
            if (value is Vector2)
            {
                var v = (Vector2)value;
                return new Dictionary<string, object> { { "x", v.x }, { "y", v.y } };
            }
            if (value is Vector3)
            {
                var v = (Vector3)value;
                return new Dictionary<string, object> { { "x", v.x }, { "y", v.y }, { "z", v.z } };
            }
            if (value is Vector4)
            {
                var v = (Vector4)value;
                return new Dictionary<string, object> { { "x", v.x }, { "y", v.y }, { "z", v.z }, { "w", v.w } };
            }
            throw new NotImplementedException("The vector mapper cannot write a " + type);
        }
    }

    public class BoundsJsonMapper : JsonMemberMapper
    {
        public override bool Handles(Type type) { return type == typeof(Bounds); }

        public override object FromMembers(Type type, Dictionary<string, object> m)
        {
            var bounds = new Bounds();
            bounds.center = new Vector3(Number(m, "cx"), Number(m, "cy"), Number(m, "cz"));
            bounds.extents = new Vector3(Number(m, "ex"), Number(m, "ey"), Number(m, "ez"));
            return bounds;
        }

        public override Dictionary<string, object> ToMembers(Type type, object value)
        {
            var b = (Bounds)value;
            return new Dictionary<string, object> {
                { "cx", b.center.x },  { "cy", b.center.y },  { "cz", b.center.z },
                { "ex", b.extents.x }, { "ey", b.extents.y }, { "ez", b.extents.z }
            };
        }
    }

    public class LayerMaskJsonMapper : JsonMemberMapper
    {
        public override bool Handles(Type type) { return type == typeof(LayerMask); }

        public override object FromMembers(Type type, Dictionary<string, object> m)
        {
            object value = m != null && m.ContainsKey("value") ? m["value"] : null;
            if (!(value is long) || (long)value < int.MinValue || (long)value > int.MaxValue)
                throw new JsonSerializationException("A layer mask's value must be a 32-bit integer");
            return (LayerMask)(int)(long)value;
        }

        public override Dictionary<string, object> ToMembers(Type type, object value)
        {
            return new Dictionary<string, object> { { "value", ((LayerMask)value).value } };
        }
    }

    public class MatrixJsonMapper : JsonMemberMapper
    {
        readonly float[] values = new float[16];

        public override bool Handles(Type type) { return type == typeof(Matrix4x4); }

        public override object FromMembers(Type type, Dictionary<string, object> m)
        {
            object list;
            var items = m != null && m.TryGetValue("values", out list) ? list as List<object> : null;
            if (items == null)
                throw new JsonSerializationException("A matrix needs an array of its values");
            var matrix = new Matrix4x4();
            if (items.Count != 16)
            {
                Debug.LogError("A matrix needs 16 values, not " + items.Count);
                return matrix;
            }
            for (int i = 0; i < 16; i++)
                matrix[i] = Convert.ToSingle(items[i], CultureInfo.InvariantCulture);
            return matrix;
        }

        // The writer consumes the buffer before the next value is written.
        public override Dictionary<string, object> ToMembers(Type type, object value)
        {
            var matrix = (Matrix4x4)value;
            for (int i = 0; i < 16; i++)
                values[i] = matrix[i];
            return new Dictionary<string, object> { { "values", values } };
        }
    }

    public class IdentifierJsonMapper : JsonMemberMapper
    {
        public override bool Handles(Type type) { return type == typeof(Guid); }

        public override object FromMembers(Type type, Dictionary<string, object> m)
        {
            string text = m != null ? Text(m, "value") : null;
            if (text == null)
                throw new JsonSerializationException("An identifier needs its text");
            return new Guid(text);
        }

        public override Dictionary<string, object> ToMembers(Type type, object value)
        {
            return new Dictionary<string, object> { { "value", ((Guid)value).ToString() } };
        }
    }

    // Engine objects travel as their identity: instance, name and class, and for scene objects the
    // identifier of a holder component on their game object. Only engine object classes resolve, so
    // a stored class name cannot make the reader create anything else.
    public class EngineObjectJsonMapper : JsonMemberMapper
    {
        public override bool Handles(Type type) { return typeof(Object).IsAssignableFrom(type); }

        public override object FromMembers(Type type, Dictionary<string, object> m)
        {
            if (m == null)
                return null;
            string name = Text(m, "name");
            string typeName = Text(m, "type");
            Type resolved = typeName != null ? Type.GetType(typeName, false) : null;
            if (resolved == null || !typeof(Object).IsAssignableFrom(resolved))
            {
                Debug.LogError("The stored object class " + typeName + " is not an engine object class");
                return null;
            }
            string holderId = Text(m, "guid");
            if (holderId != null)
            {
                foreach (Object found in Object.FindObjectsOfType(typeof(UniqueIdHolder)))
                {
                    var holder = (UniqueIdHolder)found;
                    if (holder.uniqueId != holderId)
                        continue;
                    if (resolved == typeof(GameObject))
                        return holder.gameObject;
                    return holder.GetComponent(resolved);
                }
            }
            Object[] candidates = Resources.LoadAll(name ?? "", resolved);
            foreach (Object candidate in candidates)
            {
                if (candidate.name == name)
                    return candidate;
            }
            return candidates.Length == 1 ? candidates[0] : null;
        }

        public override Dictionary<string, object> ToMembers(Type type, object value)
        {
            var engineObject = (Object)value;
            var members = new Dictionary<string, object> { { "instanceID", engineObject.GetInstanceID() },
                                                           { "name", engineObject.name },
                                                           { "type", engineObject.GetType().AssemblyQualifiedName } };
            GameObject owner =
                engineObject is Component ? ((Component)engineObject).gameObject : engineObject as GameObject;
            if (owner != null)
            {
                var holder = owner.GetComponent<UniqueIdHolder>();
                if (holder == null)
                {
                    Debug.Log("Adding an identifier holder to " + owner.name +
                              " so that references to it can be stored");
                    holder = owner.AddComponent<UniqueIdHolder>();
                }
                holder.EnsureUniqueId();
                members["guid"] = holder.uniqueId;
            }
            return members;
        }
    }
}
