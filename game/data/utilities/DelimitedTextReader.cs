using System.Collections.Generic;
using System.Text;

// A delimited text read whole at construction and kept by section: a row whose first cell starts
// with "##" names the section of the rows after it, one starting with "//" is a comment.
public class DelimitedTextReader : DelimitedRowReader
{
    const string CommentMarker = "//";
    const string SectionMarker = "##";
    const string OutputSeparator = ",";

    readonly Dictionary<string, List<List<object>>> sections;

    public DelimitedTextReader(string text) : this(text, true) {}

    public DelimitedTextReader(string text, bool skipCaptionRow) : base(text)
    {
        sections = new Dictionary<string, List<List<object>>>();
        Load(skipCaptionRow);
    }

    void Load(bool skipCaptionRow)
    {
        var pendingRows = new List<List<object>>();
        string pendingName = string.Empty;
        int dataRows = 0;
        List<object> row;
        while ((row = ReadRow()) != null)
        {
            if (row.Count == 0)
                continue;
            string first = row[0].ToString();
            if (first.StartsWith(CommentMarker, System.StringComparison.Ordinal))
                continue;
            if (first.StartsWith(SectionMarker, System.StringComparison.Ordinal))
            {
                pendingRows = FlushSection(pendingName, pendingRows);
                dataRows = 0;
                pendingName = first.Substring(SectionMarker.Length);
                continue;
            }
            dataRows++;
            if (dataRows == 1 && skipCaptionRow)
                continue;
            pendingRows.Add(row);
        }
        FlushSection(pendingName, pendingRows);
    }

    // Rows before the first section stay in the list and open the first named section. A name met
    // twice keeps its later rows.
    List<List<object>> FlushSection(string name, List<List<object>> rows)
    {
        if (name.Length == 0)
            return rows;
        sections[name] = rows;
        return new List<List<object>>();
    }

    public List<List<object>> Parse(string name)
    {
        List<List<object>> rows;
        return sections.TryGetValue(name, out rows) ? rows : null;
    }

    public bool TryGetSection(string name, out List<List<object>> rows) { return sections.TryGetValue(name, out rows); }

    public void WriteText(ref string text)
    {
        var output = new StringBuilder(text);
        foreach (KeyValuePair<string, List<List<object>>> section in sections)
        {
            output.Append(SectionMarker).Append(section.Key).Append(LineTerminator);
            foreach (List<object> row in section.Value)
                for (int i = 0; i < row.Count; i++)
                    output.Append(System.Convert.ToString(row[i], System.Globalization.CultureInfo.InvariantCulture))
                        .Append(i + 1 < row.Count ? OutputSeparator : LineTerminator);
        }
        text = output.ToString();
    }
}
