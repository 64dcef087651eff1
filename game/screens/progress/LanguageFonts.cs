using VarurIzorov;

// Player names are drawn in the font of the player's own language.
public static class LanguageFonts
{
    public static void Apply(SpriteText text, int language)
    {
        LanguageManager languages = LanguageManager.Instance;
        TextAsset font = languages == null ? null : languages.GetFontForLanguage(language);
        if (font != null)
            text.SetFont(font, languages.GetFontMaterialForLanguage(language));
    }
}
