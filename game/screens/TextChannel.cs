using System;
using System.Collections.Generic;
using VarurIzorov;

// Where a text channel's new lines go.
public enum TextOrder
{
    Append = 0,
    Prepend = 1,
}

// One named text channel as the scene configures it: a log of lines shown by one text (with a
// black shadow copy, a clipping rectangle or a panel that grows with the lines, if asked) or a pool
// of copies of the text placed in the world. Lines and pooled copies hold for holdTime seconds, then fade over fadeTime.
[Serializable]
public class TextChannel
{
    public string name = "Notices";
    public SpriteText template;
    [NonSerialized]
    public List<PooledText> pooledTexts;
    [NonSerialized]
    public List<TextLine> lines;
    [NonSerialized]
    public SpriteText shadow;
    // Scrolled: the sprite on the template's parent that grows with the lines.
    [NonSerialized]
    public SpriteRoot panel;
    [NonSerialized]
    public UIScrollingList scrollList;
    public Color color = Color.white;
    public TextOrder order = TextOrder.Append;
    public float holdTime;
    public float fadeTime;
    public bool hasShadow = true;
    public Vector3 shadowOffset = new Vector3(1, -1, 2);
    public bool clip;
    public Rect clipRect;
    public bool scrolled;
    public bool pooled;
    public int poolSize;
    [NonSerialized]
    public float panelMaxHeight;
    [NonSerialized]
    public float lineHeight;
    public int linesPerPage = 20;
}

// A line of a log channel; its colour's alpha fades.
public class TextLine
{
    public string text;
    public Color color;

    public TextLine(string text, Color color)
    {
        this.text = text;
        this.color = color;
    }
}

// One copy of a pool channel's text.
public class PooledText
{
    public GameObject gameObject;
    public Transform transform;
    public SpriteText text;
}
