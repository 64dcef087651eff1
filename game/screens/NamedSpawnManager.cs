using System.Collections;
using System.Collections.Generic;
using System.Text;
using VarurIzorov;

// The scene's named text channels: a post shows its text in the channel of that name, which takes it
// away again after the channel's hold and fade times. Log channels show all their current lines in
// one text; pool channels place a copy of their text at a point of the world. A scrolled log channel
// grows the panel sprite on its template's parent by a line's height per line, up to the panel's
// height at start, and lays out again the scroll list that holds the panel.
public class NamedSpawnManager : MonoBehaviour, INamedEntries
{
    const string kSeparator = "\n";
    const string kPoolPrefix = "Pool ";
    const string kShadowSuffix = " shadow";

    static NamedSpawnManager instance;

    public TextChannel[] entries = { new TextChannel() };
    TextChannel currentChannel;

    // A scene that serialises no channels leaves the list null.
    static readonly TextChannel[] kNoChannels = new TextChannel[0];
    TextChannel[] Channels
    {
        get {
            return entries ?? kNoChannels;
        }
    }

    // The scene's manager, found once and kept while it lives, or null.
    public static NamedSpawnManager Found
    {
        get {
            if (instance == null)
                instance = (NamedSpawnManager)FindObjectOfType(typeof(NamedSpawnManager));
            return instance;
        }
    }

    // As Found, where a scene without one is at fault: none logs an error.
    public static NamedSpawnManager Instance
    {
        get {
            NamedSpawnManager found = Found;
            if (found == null)
                Debug.LogError("There is no NamedSpawnManager in the scene.");
            return found;
        }
    }

    // A channel set up wrongly stops the set-up of itself and of every channel after it.
    void Awake()
    {
        foreach (TextChannel channel in Channels)
            if (!SetUp(channel))
                return;
    }

    bool Fail(TextChannel channel, string problem)
    {
        Debug.LogError("Text channel '" + channel.name + "': " + problem);
        return false;
    }

    bool SetUp(TextChannel channel)
    {
        if (string.IsNullOrEmpty(channel.name))
            return Fail(channel, "a channel needs a name");
        if (channel.template == null)
            return Fail(channel, "a channel needs a template text");
        if (channel.pooled)
        {
            if (channel.scrolled)
                return Fail(channel, "a pool channel cannot scroll");
            if (channel.clip)
                return Fail(channel, "a pool channel cannot clip");
            if (channel.hasShadow)
                return Fail(channel, "a pool channel has no shadow");
            if (channel.poolSize <= 0)
                return Fail(channel, "a pool channel needs a pool size above 0");
            channel.pooledTexts = new List<PooledText>();
            var holder = new GameObject(kPoolPrefix + channel.name);
            for (int i = 0; i < channel.poolSize; ++i)
            {
                var copy = (GameObject)Instantiate(channel.template.gameObject, Vector3.zero, Quaternion.identity);
                copy.active = false;
                copy.transform.parent = holder.transform;
                var pooledText = new PooledText { gameObject = copy, transform = copy.transform,
                                                  text = (SpriteText)copy.GetComponent(typeof(SpriteText)) };
                pooledText.text.renderCamera = Camera.main;
                pooledText.text.SetColor(channel.color);
                channel.pooledTexts.Add(pooledText);
            }
            return true;
        }
        if (channel.scrolled && channel.clip)
            return Fail(channel, "a scrolled channel cannot clip");
        channel.lines = new List<TextLine>();
        Transform template = channel.template.transform;
        if (channel.hasShadow)
        {
            var copy = (GameObject)Instantiate(channel.template.gameObject, template.position + channel.shadowOffset,
                                               template.rotation);
            copy.transform.parent = template.parent;
            copy.name = channel.template.gameObject.name + kShadowSuffix;
            channel.shadow = (SpriteText)copy.GetComponent(typeof(SpriteText));
            channel.shadow.SetColor(Color.black);
        }
        if (channel.clip)
            Clip(channel);
        if (channel.scrolled)
        {
            channel.panel =
                template.parent != null ? (SpriteRoot) template.parent.GetComponent(typeof(SpriteRoot)) : null;
            if (channel.panel == null)
                return Fail(channel, "a scrolled channel needs a panel sprite on its template's parent");
            if (channel.linesPerPage < 1)
                return Fail(channel, "a scrolled channel needs at least one line per page");
            channel.panelMaxHeight = channel.panel.height;
            channel.lineHeight = channel.panelMaxHeight / channel.linesPerPage;
            channel.panel.Resize(channel.panel.width, channel.lineHeight);
            channel.scrollList = ScrollListOf(template.parent);
            if (channel.scrollList != null)
                channel.scrollList.RemeasureAndRelayout();
        }
        return true;
    }

    // The list on the panel's object, or the one the panel is an item of.
    // A text's clipping stays where it was set in the world: it is set again where the template stands.
    static void Clip(TextChannel channel)
    {
        Matrix4x4 toWorld = channel.template.transform.localToWorldMatrix;
        channel.template.ClippingRect = Rect3D.Transformed(new Rect3D(channel.clipRect), toWorld);
        if (channel.shadow != null)
        {
            Rect moved = channel.clipRect;
            moved.x += channel.shadowOffset.x;
            moved.y += channel.shadowOffset.y;
            channel.shadow.ClippingRect = Rect3D.Transformed(new Rect3D(moved), toWorld);
        }
    }

    // The channels moved in the world with the window they stand in, their clipping with them.
    public void MoveBy(Vector3 offset)
    {
        transform.position += offset;
        foreach (TextChannel channel in Channels)
            if (channel.clip && channel.lines != null && channel.template != null)
                Clip(channel);
    }

    static UIScrollingList ScrollListOf(Transform panel)
    {
        var list = (UIScrollingList)panel.GetComponent(typeof(UIScrollingList));
        if (list != null)
            return list;
        var item = panel.GetComponent(typeof(IUIListObject)) as IUIListObject;
        return item != null ? item.OwnerList : null;
    }

    void FitPanel(TextChannel channel)
    {
        if (!channel.scrolled || channel.panel == null)
            return;
        channel.panel.Resize(channel.panel.width,
                             Mathf.Min(channel.panelMaxHeight, channel.lineHeight * channel.lines.Count));
        if (channel.scrollList != null)
            channel.scrollList.RemeasureAndRelayout();
    }

    // A name no channel has leaves the channel found last.
    TextChannel Lookup(string channelName)
    {
        foreach (TextChannel channel in Channels)
            if (channel.name == channelName)
            {
                currentChannel = channel;
                break;
            }
        return currentChannel;
    }

    public void Spawn(string channelName, string text)
    {
        TextChannel channel = Lookup(channelName);
        if (channel != null)
            AddLine(channel, text, channel.color);
    }

    public void Spawn(string channelName, string text, Color color)
    {
        TextChannel channel = Lookup(channelName);
        if (channel != null)
            AddLine(channel, text, color);
    }

    void AddLine(TextChannel channel, string text, Color color)
    {
        // A pool channel, or one whose set-up failed, has no log.
        if (channel.lines == null)
            return;
        var line = new TextLine(text, color);
        if (channel.order == TextOrder.Append)
            channel.lines.Add(line);
        else if (channel.order == TextOrder.Prepend)
            channel.lines.Insert(0, line);
        else
        {
            Debug.LogError("Text channel '" + channel.name + "' has no order " + (int)channel.order);
            return;
        }
        RefreshText(channel);
        DropLinesPastClip(channel);
        FitPanel(channel);
        StartCoroutine(LineRoutine(channel, line));
    }

    // A clipped log gives up its oldest lines rather than run past its clipping, where they were
    // cut or drawn over the screen around it.
    void DropLinesPastClip(TextChannel channel)
    {
        while (channel.clip && channel.lines.Count > 1 && !WithinClip(channel))
        {
            channel.lines.RemoveAt(channel.order == TextOrder.Append ? 0 : channel.lines.Count - 1);
            RefreshText(channel);
        }
    }

    static bool WithinClip(TextChannel channel)
    {
        Rect room = channel.clipRect;
        return channel.template.UnclippedTopLeft.y <= room.yMax && channel.template.UnclippedBottomRight.y >= room.yMin;
    }

    IEnumerator LineRoutine(TextChannel channel, TextLine line)
    {
        yield return new WaitForSeconds(channel.holdTime);
        for (float elapsed = 0; elapsed < channel.fadeTime; elapsed += Time.deltaTime)
        {
            line.color.a = Mathf.Lerp(0, 1, (channel.fadeTime - elapsed) / channel.fadeTime);
            RefreshText(channel);
            yield return null;
        }
        RemoveLine(channel, line);
    }

    void RemoveLine(TextChannel channel, TextLine line)
    {
        if (channel.lines.Count > 0)
            channel.lines.Remove(line);
        FitPanel(channel);
        RefreshText(channel);
    }

    // A log channel that stands in a window shows while the window does; hidden, it keeps its lines.
    public void Show(string channelName, bool shown)
    {
        foreach (TextChannel channel in Channels)
        {
            if (channel.name != channelName || channel.lines == null)
                continue;
            if (channel.template != null)
                channel.template.Hide(!shown);
            if (channel.shadow != null)
                channel.shadow.Hide(!shown);
        }
    }

    public void Despawn(string channelName)
    {
        TextChannel channel = Lookup(channelName);
        if (channel == null || channel.lines == null)
            return;
        channel.lines.Clear();
        FitPanel(channel);
        RefreshText(channel);
    }

    // The main text carries no colours; the shadow shows each line's fading alpha.
    void RefreshText(TextChannel channel)
    {
        // The scene may have destroyed the template while lines were held.
        if (channel.template == null)
            return;
        var main = new StringBuilder();
        var shadow = new StringBuilder();
        bool prepend = channel.order == TextOrder.Prepend;
        for (int i = 0; i < channel.lines.Count; ++i)
        {
            TextLine line = channel.lines[i];
            string shaded = SpriteText.ColorTag(new Color(0, 0, 0, line.color.a)) + line.text;
            if (!prepend && i > 0)
            {
                main.Append(kSeparator);
                shadow.Append(kSeparator);
            }
            main.Append(line.text);
            shadow.Append(shaded);
            if (prepend)
            {
                main.Append(kSeparator);
                shadow.Append(kSeparator);
            }
        }
        channel.template.Text = main.ToString().TrimEnd('\n');
        if (channel.hasShadow && channel.shadow != null)
            channel.shadow.Text = shadow.ToString();
    }

    public void SpawnAt(string channelName, string text, Vector3 position)
    {
        PlaceCopy(Lookup(channelName), text, position, null);
    }

    public void SpawnAt(string channelName, string text, Vector3 position, Color color)
    {
        PlaceCopy(Lookup(channelName), text, position, color);
    }

    void PlaceCopy(TextChannel channel, string text, Vector3 position, Color? color)
    {
        if (channel == null || channel.pooledTexts == null)
            return;
        PooledText free = channel.pooledTexts.Find(p => !p.gameObject.active);
        if (free == null)
        {
            Debug.Log("Text channel '" + channel.name + "' has no free text for '" + text + "'");
            return;
        }
        free.gameObject.active = true;
        free.transform.position = position;
        if (color.HasValue)
        {
            free.text.SetColor(color.Value);
            free.text.Text = SpriteText.ColorTag(color.Value) + text;
        }
        else
            free.text.Text = text;
        StartCoroutine(PooledTextRoutine(channel, free, text));
    }

    // The fading colour goes before the posted text alone: a colour posted with it would follow the
    // fading one and hide the fade.
    IEnumerator PooledTextRoutine(TextChannel channel, PooledText pooledText, string text)
    {
        Color color = pooledText.text.Color;
        yield return new WaitForSeconds(channel.holdTime);
        for (float elapsed = 0; elapsed < channel.fadeTime; elapsed += Time.deltaTime)
        {
            if (pooledText.gameObject == null)
                yield break;
            color.a = Mathf.Lerp(0, 1, (channel.fadeTime - elapsed) / channel.fadeTime);
            pooledText.text.Text = SpriteText.ColorTag(color) + text;
            yield return null;
        }
        if (pooledText.gameObject != null)
            pooledText.gameObject.active = false;
    }
}
