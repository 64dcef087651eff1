using VarurIzorov;

// Kinds that move nothing: free values handed to the onstep callback, the volume and pitch of a
// sound source, and one clip played for exactly its length. Work slots: 0 start, 1 end, 2 current.
public partial class TweenEngine
{
    void SetUpScalar()
    {
        var start = (float)args["origin"];
        var end = (float)args["goal"];
        scalarTrack = new[] { start, end, start };
        DurationFromSpeed(end - start);
    }

    void ApplyScalar()
    {
        scalarTrack[2] = curveFn(scalarTrack[0], scalarTrack[1], progress);
        HandOverValue(scalarTrack[2], scalarTrack[1]);
    }

    void SetUpVector2()
    {
        var start = (Vector2)args["origin"];
        var end = (Vector2)args["goal"];
        vec2Track = new[] { start, end, start };
        DurationFromSpeed(Vector3.Distance(new Vector3(start.x, start.y, 0f), new Vector3(end.x, end.y, 0f)));
    }

    void ApplyVector2()
    {
        vec2Track[2] = EaseVector2(vec2Track[0], vec2Track[1]);
        HandOverValue(vec2Track[2], vec2Track[1]);
    }

    void SetUpVector3()
    {
        StartVectors((Vector3)args["origin"], (Vector3)args["goal"]);
        DurationFromSpeed(Vector3.Distance(vecTrack[0], vecTrack[1]));
    }

    void ApplyVector3()
    {
        EaseVectors();
        HandOverValue(vecTrack[2], vecTrack[1]);
    }

    void SetUpTintValue()
    {
        var start = (Color)args["origin"];
        colorTrack = new Color[1, 3];
        colorTrack[0, 0] = start;
        colorTrack[0, 1] = (Color)args["goal"];
        colorTrack[0, 2] = start;
    }

    void ApplyTintValue()
    {
        Color start = colorTrack[0, 0], end = colorTrack[0, 1];
        colorTrack[0, 2] = new Color(curveFn(start.r, end.r, progress), curveFn(start.g, end.g, progress),
                                     curveFn(start.b, end.b, progress), curveFn(start.a, end.a, progress));
        HandOverValue(colorTrack[0, 2], end);
    }

    void SetUpRectangle()
    {
        var start = (Rect)args["origin"];
        rectTrack = new[] { start, (Rect)args["goal"], start };
    }

    void ApplyRectangle()
    {
        Rect start = rectTrack[0], end = rectTrack[1];
        rectTrack[2] = new Rect(curveFn(start.x, end.x, progress), curveFn(start.y, end.y, progress),
                                curveFn(start.width, end.width, progress), curveFn(start.height, end.height, progress));
        HandOverValue(rectTrack[2], end);
    }

    // The onstep callback's argument: this frame's value, and at the very end the end value itself.
    void HandOverValue(object current, object end) { args["onsteparg"] = progress == 1f ? end : current; }

    Vector2 EaseVector2(Vector2 start, Vector2 end)
    {
        return new Vector2(curveFn(start.x, end.x, progress), curveFn(start.y, end.y, progress));
    }

    // Without a source there is nothing to fade: the tween finishes at once.
    void SetUpSoundLevels()
    {
        audioTarget = args.Contains("soundsource") ? (AudioSource)args["soundsource"] : audio;
        if (!audioTarget)
        {
            Debug.LogError("Tween " + tweenId + ": " + gameObject.name + " has no audio source to fade");
            Finish();
            return;
        }
        var levels = new Vector2(audioTarget.volume, audioTarget.pitch);
        vec2Track = new[] { levels, levels, levels };
        if (args.Contains("volume"))
            vec2Track[1].x = (float)args["volume"];
        if (args.Contains("pitch"))
            vec2Track[1].y = (float)args["pitch"];
    }

    void ApplySoundLevels()
    {
        if (!audioTarget)
            return;
        vec2Track[2] = EaseVector2(vec2Track[0], vec2Track[1]);
        audioTarget.volume = vec2Track[2].x;
        audioTarget.pitch = vec2Track[2].y;
        if (progress == 1f)
        {
            audioTarget.volume = vec2Track[1].x;
            audioTarget.pitch = vec2Track[1].y;
        }
    }

    // The tween lasts as long as the clip plays at the source's pitch; a pitch that does not play it
    // forwards would never end, so such a tween takes no time.
    void SetUpSoundClip()
    {
        var clip = args["clip"] as AudioClip;
        if (!clip)
        {
            Debug.LogError("Tween " + tweenId + ": the soundClip kind needs a clip");
            Finish();
            return;
        }
        audioTarget = args.Contains("soundsource") ? (AudioSource)args["soundsource"] : audio;
        if (!audioTarget)
        {
            audioTarget = (AudioSource)gameObject.AddComponent("AudioSource");
            audioTarget.playOnAwake = false;
        }
        audioTarget.clip = clip;
        if (args.Contains("pitch"))
            audioTarget.pitch = (float)args["pitch"];
        if (args.Contains("volume"))
            audioTarget.volume = (float)args["volume"];
        float pitch = audioTarget.pitch;
        if (pitch > 0f)
            duration = clip.length / pitch;
        else
        {
            Debug.LogWarning("Tween " + tweenId + ": pitch " + pitch +
                             " never plays the clip through; it takes no time");
            duration = 0f;
        }
    }

    void ApplySoundClip() {}
}
