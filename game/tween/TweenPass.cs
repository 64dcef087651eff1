using VarurIzorov;

// A tween's passes: one starts, advances once a frame until its progress reaches the end, and
// completes, which finishes the tween or starts the next pass.
public partial class TweenEngine
{
    void BeginPass()
    {
        FireCallback("onbegin");
        if (Gone)
            return;
        if (!isRestart)
        {
            ResolveConflicts();
            if (isFinished)
                return;
            PrepareKind();
            if (isFinished)
                return;
            if (applyFn == null)
            {
                Debug.LogError("Tween " + tweenId + ": kind " + kind + " has no variant " + variant);
                Finish();
                return;
            }
        }
        if (kind == "soundClip" && audioTarget)
            audioTarget.PlayOneShot(audioTarget.clip);
        isRunning = true;
    }

    // The apply step runs before the clock, so the first frame of a pass shows its start.
    void StepFrame()
    {
        applyFn();
        FireCallback("onstep");
        if (Gone)
            return;
        AdvanceClock();
    }

    void CompletePass()
    {
        isRunning = false;
        progress = progress > 0.5f ? 1f : 0f;
        applyFn();
        if (kind == "freeValue")
        {
            FireCallback("onstep");
            if (Gone)
                return;
        }
        if (repeat == RepeatMode.Once)
            Finish();
        else
            RepeatPass();
        FireCallback("ondone");
    }

    void RepeatPass()
    {
        if (repeat == RepeatMode.Restart)
        {
            progress = 0f;
            elapsed = 0f;
            applyFn();
            StartCoroutine("RestartAfterDelay");
        }
        else if (repeat == RepeatMode.BackAndForth)
        {
            isReversed = !isReversed;
            elapsed = 0f;
            StartCoroutine("RestartAfterDelay");
        }
    }
}
