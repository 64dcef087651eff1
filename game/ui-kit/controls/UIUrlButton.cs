using System;
using VarurIzorov;

// A button whose fire opens a web address, when the internet can be reached.
public class UIUrlButton : UIButton
{
    public string url;

    // A web page and nothing else: another scheme could start any program the desktop ties to it.
    public static bool IsWebAddress(string address)
    {
        if (string.IsNullOrEmpty(address))
            return false;
        foreach (string scheme in new[] { "http://", "https://" })
            if (address.Length > scheme.Length && address.StartsWith(scheme, StringComparison.OrdinalIgnoreCase))
                return true;
        return false;
    }

    public new static UIUrlButton Create(string name, Vector3 position)
    {
        return Create(name, position, Quaternion.identity);
    }

    public new static UIUrlButton Create(string name, Vector3 position, Quaternion rotation)
    {
        return ControlKit.Create<UIUrlButton>(name, position, rotation);
    }

    public override void ReactToPointer(ref POINTER_INFO ptr)
    {
        base.ReactToPointer(ref ptr);
        if (FiredBy(ref ptr))
            Invoke("OpenUrl", fireDelay);
    }

    void OpenUrl()
    {
        if (!IsWebAddress(url))
        {
            Debug.LogError("The URL button " + name + " opens web pages only, not \"" + url + "\".");
            return;
        }
        if (Application.internetReachability != NetworkReachability.NotReachable)
            Application.OpenURL(url);
    }

    public override void Copy(SpriteRoot s, int flags)
    {
        base.Copy(s, flags);
        var button = s as UIUrlButton;
        if (button != null && (flags & (int)CopyParts.Options) != 0)
            url = button.url;
    }
}
