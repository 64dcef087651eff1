using System;
using System.Collections.Generic;
using System.Text;
using VarurIzorov;
using Object = VarurIzorov.Object;

// Shows a string with a bitmap font: one quad per character in a mesh of its own, or in slots of a
// batcher drawing from the same texture (whose atlas then holds the font's page), laid out within a
// width with word wrapping, coloured by inline tags, masked for passwords, anchored, aligned and
// clipped, in the font and sizes of the player's language. It becomes ready on demand: set_Text and
// the extents run Awake and Start when the engine has not yet.
public partial class SpriteText : MonoBehaviour, ICameraDependent, IShownText
{
    public enum AnchorPosition
    {
        UpperLeft = 0,
        UpperCenter = 1,
        UpperRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        LowerLeft = 6,
        LowerCenter = 7,
        LowerRight = 8,
    }

    public enum LineAlignment
    {
        Left = 0,
        Center = 1,
        Right = 2,
    }

    public enum FontLanguageMode
    {
        None = 0,
        PrimaryMaterial = 1,
        SecondaryMaterial = 2,
    }

    // One line break that wrapping made: before the plain-text character at index, adding count
    // display characters (0 when a whitespace became the break, 1 when a word was broken).
    public struct NewlineInsertInfo
    {
        public int index;
        public int count;

        public NewlineInsertInfo(int index, int count)
        {
            this.index = index;
            this.count = count;
        }
    }

    const string DefaultText = "Hello World";
    const string DefaultMask = "*";
    const string CopySuffix = "(Clone)";
    const string MainTextureProperty = StandaloneQuad.MainTextureProperty;
    const int KoreanCode = 1, JapaneseCode = 3, ChineseACode = 4, ChineseBCode = 5;
    // Sixteen-bit indices address 65,536 vertices, four per character.
    public const int MaxCharacters = 16383;

    public string text = DefaultText;
    public string tabSpaces = "    ";
    public string maskCharacter = DefaultMask;
    string plainText = "";
    string displayString = "";
    string previousDisplayString = "";
    // Made by the first break that wrapping inserts: most texts are a line.
    List<NewlineInsertInfo> newlineInserts;
    string[] lines;
    // The layout's working builders and lists, used only while one text is laid out: one set serves
    // every text.
    static readonly StringBuilder s_displayBuilder = new StringBuilder();
    static readonly StringBuilder s_plainBuilder = new StringBuilder();
    static readonly List<int> s_colorStarts = new List<int>();
    static readonly List<int> s_colorTagPositions = new List<int>();
    static readonly List<Color> s_tagColors = new List<Color>();
    // A character's colour from its tag; a text without tags is all in the colour it was laid out in.
    Color[] charColors;
    bool colorsTagged;
    Color plainColor;

    public TextAsset fontAsset;
    GlyphFont font;
    Texture texture;
    public Camera renderCamera;
    // The positioner on the same object, or none; camera changes are passed on to it. The positioner
    // makes itself known as it wakes: most texts have none, and a search at every text's set-up is
    // a call into the engine.
    protected ScreenPositioner screenPlacement;
    object parentControl;

    MeshFilter meshFilter;
    Renderer meshRenderer;
    Mesh staleMesh;
    Mesh mesh;
    Vector3[] vertices;
    Vector2[] uvs;
    Color[] meshColors;
    int capacity;
    // Batched texts draw through the batcher's slots and need no mesh or renderer of their own.
    public SpriteBatcher batcher;
    public int batchOrder;
    // Made when the text first enrols with its batcher: most texts have none.
    List<BatchedQuad> batchSlots;

    public float offsetZ;
    public float characterSize = 1.0f;
    public float characterSpacing = 1.0f;
    public float lineSpacing = 1.1f;
    float lineSpan;
    public AnchorPosition anchor = AnchorPosition.UpperLeft;
    public LineAlignment alignment = LineAlignment.Left;
    public int tabSize = 4;
    public Color color = Color.white;
    public bool pixelPerfect;
    public float maxWidth;
    public bool maxWidthInPixels;
    public bool multiline = true;
    public bool removeUnsupportedCharacters = true;
    public bool parseColorTags = true;
    public bool password;
    public bool ignoreClipping;
    public bool persistent;
    public bool hidden;
    public FontLanguageMode fontLanguageMode = FontLanguageMode.PrimaryMaterial;
    public float sizeOffsetKorean, lineSpacingOffsetKorean;
    public float sizeOffsetJapanese, lineSpacingOffsetJapanese;
    public float sizeOffsetChineseA, lineSpacingOffsetChineseA;
    public float sizeOffsetChineseB, lineSpacingOffsetChineseB;
    public float sizeOffsetDefault, lineSpacingOffsetDefault;

    bool clipped;
    Rect3D clippingRect;
    Rect localClipRect;
    Vector3 topLeft, bottomRight, unclippedTopLeft, unclippedBottomRight;
    float totalWidth;

    Vector2 textureSize;
    float worldUnitsPerScreenPixel;
    float localUnitsPerScreenPixelX, localUnitsPerScreenPixelY;
    Vector3 measuredScale;
    float worldUnitsPerTexel;
    float uvToWorldX, uvToWorldY;

    bool awakeDone;
    bool started;
    bool isCopy;
    // The display string changed since its lines were split.
    bool layoutPending = true;

    public string Text
    {
        get {
            return text;
        }
        set {
            if (!awakeDone)
                Awake();
            if (font == null)
                return;
            // A text set before its start draws once, with this text: the camera is measured here
            // and the mesh built below.
            if (!started)
                MeasureCamera(StartUp());
            FollowLanguage();
            if (removeUnsupportedCharacters)
                value = font.FilterSupported(value);
            LayoutText(value);
            UpdateMesh();
        }
    }

    public string PlainText
    {
        get {
            return plainText;
        }
    }
    public string DisplayString
    {
        get {
            return displayString;
        }
    }
    public GlyphFont Font
    {
        get {
            return font;
        }
    }
    public List<NewlineInsertInfo> NewlineInserts
    {
        get {
            return newlineInserts ?? (newlineInserts = new List<NewlineInsertInfo>());
        }
    }

    public void Refresh()
    {
        LayoutText(text);
        UpdateMesh();
    }

    public bool Password
    {
        get {
            return password;
        }
        set {
            password = value;
            Text = text;
        }
    }

    public Color Color
    {
        get {
            return color;
        }
        set {
            SetColor(value);
        }
    }

    public void SetColor(Color value)
    {
        color = value;
        Text = text;
    }

    public int Anchor
    {
        get {
            return (int)anchor;
        }
        set {
            SetAnchor(value);
        }
    }

    public void SetAnchor(int value)
    {
        anchor = (AnchorPosition)value;
        Refresh();
    }

    public void SetAlignment(int value)
    {
        alignment = (LineAlignment)value;
        Refresh();
    }

    public float CharacterSpacing
    {
        get {
            return characterSpacing;
        }
    }

    public void SetCharacterSpacing(float value)
    {
        characterSpacing = value;
        Refresh();
    }

    public virtual void Hide(bool value)
    {
        hidden = value;
        if (!hidden)
            AdoptCamera();
        if (batcher != null)
        {
            if (started)
                PushToBatcher();
            return;
        }
        if (meshRenderer == null)
            meshRenderer = renderer;
        if (meshRenderer != null)
            meshRenderer.enabled = !hidden;
    }

    public bool IsHidden
    {
        get {
            return hidden;
        }
    }

    public bool SizedForItsView
    {
        get {
            return !pixelPerfect || renderCamera == null || (renderCamera.cullingMask & (1 << gameObject.layer)) != 0;
        }
    }

    public void MatchParentVisibility()
    {
        var owner = parentControl as ISpriteTextOwner;
        if (owner != null)
            Hide(owner.IsHidden);
    }

    // Once on, a text stays persistent.
    public bool Persistent
    {
        get {
            return persistent;
        }
        set {
            if (!value)
                return;
            DontDestroyOnLoad(this);
            DontDestroyOnLoad(gameObject);
            if (mesh != null)
                DontDestroyOnLoad(mesh);
            persistent = true;
        }
    }

    public object ParentControl
    {
        get {
            return parentControl;
        }
        set {
            parentControl = value;
        }
    }

    public virtual void CopyFrom(SpriteText source)
    {
        offsetZ = source.offsetZ;
        characterSize = source.characterSize;
        lineSpacing = source.lineSpacing;
        lineSpan = source.lineSpan;
        anchor = source.anchor;
        alignment = source.alignment;
        tabSize = source.tabSize;
        multiline = source.multiline;
        maxWidth = source.maxWidth;
        removeUnsupportedCharacters = source.removeUnsupportedCharacters;
        parseColorTags = source.parseColorTags;
        password = source.password;
        maskCharacter = source.maskCharacter;
        ignoreClipping = source.ignoreClipping;
        texture = source.texture;
        SetTexture(texture);
        fontAsset = source.fontAsset;
        font = FontStore.GetFont(fontAsset);
        if (font != null)
            lineSpan = lineSpacing * font.LineHeight * worldUnitsPerTexel;
        color = source.color;
        text = source.text;
        pixelPerfect = source.pixelPerfect;
        SetCamera(source.renderCamera);
        Text = text;
        hidden = source.hidden;
        Hide(hidden);
    }

    public virtual void OnDestroy()
    {
        if (mesh != null && Application.isPlaying)
            Destroy(mesh);
        mesh = null;
        LeaveBatcher();
    }

    // An inactive batched text gives its slots back; it takes them again when it comes back.
    public virtual void OnEnable()
    {
        AdoptCamera();
        RemeasureScale();
        if (batcher != null && started)
            PushToBatcher();
    }

    // A text started before any camera could measure it (a control's label made while the control
    // was away) is measured against the first UI camera once it shows; else it stays a speck.
    void AdoptCamera()
    {
        if (renderCamera != null || !started)
            return;
        Camera camera = KitUIManagerLink.FirstUICamera != null ? KitUIManagerLink.FirstUICamera : Camera.main;
        if (camera != null)
            SetCamera(camera);
    }

    void LeaveBatcher()
    {
        if (batcher != null && batchSlots != null)
            batcher.WithdrawText(batchSlots);
    }

    public virtual void OnDisable()
    {
        LeaveBatcher();
        if (Application.isPlaying && KitAnimationPump.Exists)
        {
            KitAnimationPump.Instance.StopAnimations(gameObject);
            KitAnimationPump.Instance.StopAnimations(this);
        }
    }

    public virtual void Setup()
    {
        if (screenPlacement != null)
            screenPlacement.UseCamera(renderCamera);
        LanguageManager language = LanguageManager.Instance;
        IKitUIManager ui = KitUIManagerLink.Current;
        bool followsLanguage = fontLanguageMode != FontLanguageMode.None && language != null;
        if (followsLanguage)
            fontAsset = language.GetFont();
        else if (fontAsset == null && ui != null)
            fontAsset = ui.DefaultFont;
        if (batcher != null)
        {
            texture = batcher.Texture;
        }
        else if (meshRenderer != null)
        {
            Material material;
            if (followsLanguage)
            {
                material = fontLanguageMode == FontLanguageMode.PrimaryMaterial ? language.GetFontMaterial()
                                                                                : language.GetFontMaterialAlt();
                meshRenderer.sharedMaterial = material;
            }
            else
            {
                material = meshRenderer.sharedMaterial;
                if (material == null && ui != null)
                    meshRenderer.sharedMaterial = material = ui.DefaultFontMaterial;
            }
            if (material != null)
                texture = material.GetTexture(MainTextureProperty);
        }
        bool playing = Application.isPlaying;
        if (playing)
        {
            AddLanguageOffsets(language != null ? LanguageManager.GetLanguage() : 0);
            if (texture == null)
                Debug.LogWarning("Text \"" + name + "\" has no font texture to draw with");
        }
        if (fontAsset != null)
        {
            font = FontStore.GetFont(fontAsset, playing);
            if (font == null)
                Debug.LogWarning("Text \"" + name + "\" cannot use the font \"" + fontAsset.name + "\"");
        }
        else if (playing)
        {
            Debug.LogWarning("Text \"" + name + "\" has no font");
        }
        if (batcher != null && texture != null)
            WarnOfAnotherPage();
        if (mesh == null)
            CreateMesh();
        if (persistent)
            Persistent = true;
        if (texture != null)
            SetTexture(texture);
        if (!IsSpaces(tabSpaces, tabSize))
            tabSpaces = new string(' ', tabSize);
    }

    // Most texts keep the default tab, which needs no string of its own.
    static bool IsSpaces(string s, int count)
    {
        if (s == null || s.Length != count)
            return false;
        for (int i = 0; i < count; ++i)
            if (s[i] != ' ')
                return false;
        return true;
    }

    void AddLanguageOffsets(int code)
    {
        switch (code)
        {
        case KoreanCode:
            characterSize += sizeOffsetKorean;
            lineSpacing += lineSpacingOffsetKorean;
            break;
        case JapaneseCode:
            characterSize += sizeOffsetJapanese;
            lineSpacing += lineSpacingOffsetJapanese;
            break;
        case ChineseACode:
            characterSize += sizeOffsetChineseA;
            lineSpacing += lineSpacingOffsetChineseA;
            break;
        case ChineseBCode:
            characterSize += sizeOffsetChineseB;
            lineSpacing += lineSpacingOffsetChineseB;
            break;
        default:
            characterSize += sizeOffsetDefault;
            lineSpacing += lineSpacingOffsetDefault;
            break;
        }
    }

    // A language switch reaches a text at its next set_Text.
    void FollowLanguage()
    {
        if (fontLanguageMode == FontLanguageMode.None)
            return;
        LanguageManager language = LanguageManager.Instance;
        if (language == null)
            return;
        TextAsset current = language.GetFont();
        if (current != null && fontAsset != current)
            SetFont(current, fontLanguageMode == FontLanguageMode.PrimaryMaterial ? language.GetFontMaterial()
                                                                                  : language.GetFontMaterialAlt());
    }

    void CreateMesh()
    {
        if (meshFilter == null)
            return;
        mesh = new Mesh();
        trianglesUploaded = false;
        meshFilter.sharedMesh = mesh;
        if (persistent)
            DontDestroyOnLoad(mesh);
    }

    public virtual void Start()
    {
        if (started)
            return;
        SetCamera(StartUp());
        LayoutText(text);
        UpdateMesh();
    }

    // The camera the text is measured against.
    Camera StartUp()
    {
        started = true;
        if (!isCopy && staleMesh != null && Application.isPlaying)
            Destroy(staleMesh);
        staleMesh = null;
        if (renderCamera == null)
            renderCamera = KitUIManagerLink.FirstUICamera != null ? KitUIManagerLink.FirstUICamera : Camera.main;
        return renderCamera;
    }

    public virtual void Awake()
    {
        if (awakeDone)
            return;
        awakeDone = true;
        meshFilter = (MeshFilter)GetComponent(typeof(MeshFilter));
        meshRenderer = renderer;
        if (meshFilter != null)
        {
            staleMesh = meshFilter.sharedMesh;
            // Only a stale mesh asks whether it is a copy's, which keeps its original's mesh.
            if (staleMesh != null)
            {
                isCopy = name.EndsWith(CopySuffix, StringComparison.Ordinal);
                meshFilter.sharedMesh = null;
            }
        }
        Setup();
    }
}
