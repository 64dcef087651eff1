using System;
using System.Collections.Generic;
using System.Globalization;
using VarurIzorov;

// One loadable stage: its identifier, the scene it is played in and the play mode it sets.
[Serializable]
public class SceneTableRow
{
    public int id;
    public string sceneName;
    public int parameter;
}

// The numbered list of the loadable stages, read from a text asset of the start scene and kept
// across scene loads; stage selection pages through it by position, the stage loader looks scene
// names up by identifier.
public class SceneTable : MonoBehaviour
{
    const string Section = "SceneTable";
    const string OrderError = "The scene table is out of order at id {0}";
    const string CellFormat = "{0}";

    static SceneTable instance;

    public TextAsset tableAsset;
    public List<SceneTableRow> stageRows = new List<SceneTableRow>();

    public static SceneTable Instance
    {
        get {
            if (instance == null)
                instance = FindObjectOfType(typeof(SceneTable)) as SceneTable;
            return instance;
        }
    }

    void Awake()
    {
        instance = this;
        DontDestroyOnLoad(gameObject);
        DontDestroyOnLoad(this);
        Load();
    }

    public void Load()
    {
        stageRows.Clear();
        if (tableAsset == null)
            return;
        Load(tableAsset.text);
    }

    // A row out of sequence or short of cells ends the table there, the rows before it kept.
    internal void Load(string text)
    {
        stageRows.Clear();
        List<List<object>> rows = new DelimitedTextReader(text).Parse(Section);
        if (rows == null)
            return;
        foreach (List<object> cells in rows)
        {
            int number, id, parameter;
            bool read = Number(cells, 1, out id) & Number(cells, 3, out parameter) & Number(cells, 0, out number);
            var row =
                new SceneTableRow { id = id, sceneName = cells.Count > 2 ? Text(cells[2]) : "", parameter = parameter };
            if (!read || number != stageRows.Count + 1)
            {
                GameLog.LogError(string.Format(OrderError, row.id));
                return;
            }
            stageRows.Add(row);
        }
    }

    static string Text(object cell) { return string.Format(CultureInfo.InvariantCulture, CellFormat, cell); }

    static bool Number(List<object> cells, int column, out int value)
    {
        value = 0;
        return column < cells.Count &&
               int.TryParse(Text(cells[column]), NumberStyles.Integer, CultureInfo.InvariantCulture, out value);
    }

    // Positions start at 1.
    public SceneTableRow GetByIndex(int position)
    {
        return position > stageRows.Count || position < 1 ? null : stageRows[position - 1];
    }

    public SceneTableRow FindById(int id) { return stageRows.Find(r => r.id == id); }

    public string GetNameById(int id)
    {
        SceneTableRow row = FindById(id);
        return row == null ? null : row.sceneName;
    }
}
