using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

// A forgiving recursive-descent JSON reader: stray commas inside objects and arrays are skipped,
// text after the value is ignored and an unknown escape is dropped. Objects become text-keyed
// dictionaries (generic or hash tables), arrays lists (generic or array lists), numbers doubles.
// Server answers are outside input: nesting past kMaxDepth fails the decode rather than the stack.
public sealed class RkJsonParser
{
    public const int kMaxDepth = 512;

    public const int TOKEN_NONE = 0;
    public const int TOKEN_CURLY_OPEN = 1;
    public const int TOKEN_CURLY_CLOSE = 2;
    public const int TOKEN_SQUARED_OPEN = 3;
    public const int TOKEN_SQUARED_CLOSE = 4;
    public const int TOKEN_COLON = 5;
    public const int TOKEN_COMMA = 6;
    public const int TOKEN_STRING = 7;
    public const int TOKEN_NUMBER = 8;
    public const int TOKEN_TRUE = 9;
    public const int TOKEN_FALSE = 10;
    public const int TOKEN_NULL = 11;

    static readonly object kTrue = true;
    static readonly object kFalse = false;

    readonly char[] json;
    readonly bool generic;
    readonly StringBuilder text = new StringBuilder();
    int depth;

    public RkJsonParser(char[] json, bool generic)
    {
        this.json = json;
        this.generic = generic;
    }

    // The value at the start of the text, or null when there is none. A number stretch that is no
    // number raises a FormatException.
    public static object Decode(string json, bool generic)
    {
        if (json == null)
            return null;
        RkJsonParser parser = new RkJsonParser(json.ToCharArray(), generic);
        int index = 0;
        bool success = true;
        object value = parser.ParseValue(ref index, ref success);
        return success ? value : null;
    }

    public object ParseValue(ref int index, ref bool success)
    {
        switch (LookAhead(index))
        {
        case TOKEN_STRING: return ParseString(ref index, ref success);
        case TOKEN_NUMBER: return ParseNumber(ref index);
        case TOKEN_CURLY_OPEN: return ParseObject(ref index, ref success);
        case TOKEN_SQUARED_OPEN: return ParseArray(ref index, ref success);
        case TOKEN_TRUE: NextToken(ref index); return kTrue;
        case TOKEN_FALSE: NextToken(ref index); return kFalse;
        case TOKEN_NULL: NextToken(ref index); return null;
        default: return null; // a member or element without a value, left unconsumed
        }
    }

    object ParseObject(ref int index, ref bool success)
    {
        if (++depth > kMaxDepth)
        {
            success = false;
            return null;
        }
        IDictionary table = generic ? (IDictionary) new Dictionary<string, object>() : new Hashtable();
        NextToken(ref index);
        while (true)
        {
            int token = LookAhead(index);
            if (token == TOKEN_NONE)
                break;
            if (token == TOKEN_COMMA)
            {
                NextToken(ref index);
                continue;
            }
            if (token == TOKEN_CURLY_CLOSE)
            {
                NextToken(ref index);
                --depth;
                return table;
            }
            // Keys are strings; anything else cannot start a member.
            if (token != TOKEN_STRING)
                break;
            string name = ParseString(ref index, ref success);
            if (!success)
                return null;
            if (NextToken(ref index) != TOKEN_COLON)
                break;
            object value = ParseValue(ref index, ref success);
            if (!success)
                return null;
            table[name] = value;
        }
        success = false;
        return null;
    }

    object ParseArray(ref int index, ref bool success)
    {
        if (++depth > kMaxDepth)
        {
            success = false;
            return null;
        }
        IList list = generic ? (IList) new List<object>() : new ArrayList();
        NextToken(ref index);
        while (true)
        {
            int token = LookAhead(index);
            if (token == TOKEN_NONE || token == TOKEN_COLON || token == TOKEN_CURLY_CLOSE)
                break;
            if (token == TOKEN_COMMA)
            {
                NextToken(ref index);
                continue;
            }
            if (token == TOKEN_SQUARED_CLOSE)
            {
                NextToken(ref index);
                --depth;
                return list;
            }
            object value = ParseValue(ref index, ref success);
            if (!success)
                return null;
            list.Add(value);
        }
        success = false;
        return null;
    }

    string ParseString(ref int index, ref bool success)
    {
        text.Length = 0;
        EatWhitespace(ref index);
        ++index; // the opening quote
        while (index < json.Length)
        {
            char c = json[index++];
            if (c == '"')
                return text.ToString();
            if (c != '\\')
            {
                text.Append(c);
                continue;
            }
            if (index == json.Length)
                break;
            c = json[index++];
            switch (c)
            {
            case '"':
            case '\\':
            case '/': text.Append(c); break;
            case 'b': text.Append('\b'); break;
            case 'f': text.Append('\f'); break;
            case 'n': text.Append('\n'); break;
            case 'r': text.Append('\r'); break;
            case 't': text.Append('\t'); break;
            case 'u':
                int code;
                if (json.Length - index < 4 || !ParseHex(index, out code))
                {
                    success = false;
                    return null;
                }
                text.Append((char)code);
                index += 4;
                break;
            default: break; // an unknown escape is dropped with its backslash
            }
        }
        success = false;
        return null;
    }

    bool ParseHex(int index, out int code)
    {
        code = 0;
        for (int i = index; i < index + 4; ++i)
        {
            int digit = HexDigit(json[i]);
            if (digit < 0)
                return false;
            code = code * 16 + digit;
        }
        return true;
    }

    static int HexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    object ParseNumber(ref int index)
    {
        EatWhitespace(ref index);
        int last = LastIndexOfNumber(index);
        string stretch = new string(json, index, last - index + 1);
        index = last + 1;
        double number;
        try
        {
            number = double.Parse(stretch, NumberStyles.Float, CultureInfo.InvariantCulture);
        }
        catch (OverflowException)
        {
            number = double.PositiveInfinity;
        }
        if (double.IsInfinity(number))
            throw new FormatException("The JSON number " + stretch + " is out of range");
        return number;
    }

    int LastIndexOfNumber(int index)
    {
        int last = index;
        while (last < json.Length && "0123456789+-.eE".IndexOf(json[last]) >= 0)
            ++last;
        return last - 1;
    }

    void EatWhitespace(ref int index)
    {
        while (index < json.Length)
        {
            char c = json[index];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                break;
            ++index;
        }
    }

    public int LookAhead(int index)
    {
        int copy = index;
        return NextToken(ref copy);
    }

    public int NextToken(ref int index)
    {
        EatWhitespace(ref index);
        if (index == json.Length)
            return TOKEN_NONE;
        char c = json[index];
        ++index;
        switch (c)
        {
        case '{': return TOKEN_CURLY_OPEN;
        case '}': return TOKEN_CURLY_CLOSE;
        case '[': return TOKEN_SQUARED_OPEN;
        case ']': return TOKEN_SQUARED_CLOSE;
        case ',': return TOKEN_COMMA;
        case '"': return TOKEN_STRING;
        case ':': return TOKEN_COLON;
        case '-': return TOKEN_NUMBER;
        }
        if (c >= '0' && c <= '9')
            return TOKEN_NUMBER;
        --index;
        if (MatchWord(index, "false"))
        {
            index += 5;
            return TOKEN_FALSE;
        }
        if (MatchWord(index, "true"))
        {
            index += 4;
            return TOKEN_TRUE;
        }
        if (MatchWord(index, "null"))
        {
            index += 4;
            return TOKEN_NULL;
        }
        return TOKEN_NONE;
    }

    bool MatchWord(int index, string word)
    {
        if (json.Length - index < word.Length)
            return false;
        for (int i = 0; i < word.Length; ++i)
            if (json[index + i] != word[i])
                return false;
        return true;
    }
}
