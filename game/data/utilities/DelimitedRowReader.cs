using System;
using System.Collections.Generic;
using System.IO;
using System.Text;

// Cuts delimited text into rows of typed cells. A line ends at CR LF only; cells are separated by
// commas or tabs; a cell that starts with a double quote is text up to its closing quote, with
// doubled quotes inside it read as one.
public class DelimitedRowReader : IDisposable
{
    protected const string LineTerminator = "\r\n";
    const string UnterminatedQuote = "A quoted cell is not closed: ";

    readonly StreamReader reader;
    string pendingLine = string.Empty;
    int pendingStart;
    readonly StringBuilder line = new StringBuilder(256);

    public DelimitedRowReader(string text)
    {
        if (text == null)
            throw new ArgumentNullException("text");
        reader = OpenText(text);
    }

    public DelimitedRowReader(FileInfo file)
    {
        if (file == null)
            throw new ArgumentNullException("file");
        reader = new StreamReader(new FileStream(file.FullName, FileMode.Open, FileAccess.Read, FileShare.Read),
                                  Encoding.UTF8);
    }

    public DelimitedRowReader(TextReader source)
    {
        if (source == null)
            throw new ArgumentNullException("source");
        reader = OpenText(source.ReadToEnd());
    }

    static StreamReader OpenText(string text)
    {
        return new StreamReader(new MemoryStream(new UTF8Encoding(false).GetBytes(text), false), Encoding.UTF8);
    }

    static bool IsSeparator(char c) { return c == ',' || c == '\t'; }

    // The end is the character reader's: a buffered stream's position runs ahead of what was read.
    public List<object> ReadRow()
    {
        if (reader.Peek() < 0)
            return null;
        line.Length = 0;
        int c;
        while ((c = reader.Read()) >= 0)
        {
            line.Append((char)c);
            if (c == '\n' && line.Length >= 2 && line[line.Length - 2] == '\r')
            {
                line.Length -= 2;
                break;
            }
        }
        pendingLine = line.ToString();
        pendingStart = 0;
        var row = new List<object>();
        while (pendingStart < pendingLine.Length)
            row.Add(ReadField());
        return row;
    }

    public object ReadField()
    {
        if (pendingLine == null)
            return null;
        string l = pendingLine;
        int start = pendingStart;
        int n = l.Length;
        bool quoted = start < n && l[start] == '"';
        int i = start;
        if (!quoted)
        {
            while (i < n && !IsSeparator(l[i]))
                i++;
        }
        else
        {
            while (i < n && !(i == n - 1 && l[n - 1] == '"') && !(l[i] == '"' && i + 1 < n && IsSeparator(l[i + 1])))
                i++;
            if (i >= n)
                throw new FormatException(UnterminatedQuote + l.Substring(start));
            i++;
        }
        string raw = l.Substring(start, i - start);
        pendingStart = i >= n ? n : i + 1;
        if (!quoted)
        {
            object value;
            CellValueParser.ParseValue(raw, out value);
            return value;
        }
        string text = raw.Replace("\"\"", "\"");
        if (text.StartsWith("\"", StringComparison.Ordinal))
            text = text.Substring(1);
        if (text.EndsWith("\"", StringComparison.Ordinal))
            text = text.Substring(0, text.Length - 1);
        return text;
    }

    public void Dispose()
    {
        try
        {
            reader.Dispose();
        }
        catch (Exception)
        {
            // Closing an in-memory or read-only source has nothing to lose.
        }
    }
}
