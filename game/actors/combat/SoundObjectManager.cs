using System.Collections;
using VarurIzorov;

// The one place that plays short sound effects and changes the background music. Effects play on a
// fixed pool of child audio sources, the first idle one each time; the music is the source of the
// scene object with the music tag, cross-faded between clips. Kept across level loads; the two
// sound options come from the game state. It is the sound the publisher services' manager mutes
// while the application is paused and restores as it resumes.
public class SoundObjectManager : MonoBehaviour, IQuellonSound
{
    const string MusicTag = "Music";
    const string SourceNamePrefix = "SoundSource";
    const string ManagerName = "SoundObjectManager";

    static SoundObjectManager instance;
    // The effect sources, in order; looked up once, as a sound is asked for many times a second.
    AudioSource[] pool;

    public AudioClip previousClip;
    public AudioSource musicSource;
    public int sourceCount = 8;
    public float minDistance = 5.0f;
    public float maxDistance = 20.0f;
    public bool soundEffectsOff;
    public bool musicMuted;

    public static SoundObjectManager Instance
    {
        get {
            if (instance == null)
                instance = FindObjectOfType(typeof(SoundObjectManager)) as SoundObjectManager;
            if (instance == null)
            {
                var holder = new GameObject();
                holder.AddComponent(typeof(SoundObjectManager));
                holder.name = ManagerName;
                instance = FindObjectOfType(typeof(SoundObjectManager)) as SoundObjectManager;
            }
            return instance;
        }
    }

    void Awake()
    {
        instance = this;
        soundEffectsOff = !GameState.GetSoundOn();
        musicMuted = !GameState.GetMusicOn();
        DontDestroyOnLoad(gameObject);
        QuellonManager.sound = this;
    }

    void OnDestroy()
    {
        if (QuellonManager.sound == (IQuellonSound)this)
            QuellonManager.sound = null;
    }

    void Start()
    {
        QualityManager quality = QualityManager.Instance;
        if (quality != null && quality.Level != 0)
            sourceCount = 24;
        pool = new AudioSource[sourceCount];
        for (int i = 0; i < sourceCount; i++)
        {
            var holder = new GameObject();
            var source = (AudioSource)holder.AddComponent(typeof(AudioSource));
            pool[i] = source;
            holder.name = SourceNamePrefix + i;
            holder.transform.parent = Instance.transform;
            source.playOnAwake = false;
            source.minDistance = minDistance;
            source.maxDistance = maxDistance;
        }
    }

    // A busy pool drops the sound.
    public void PlayClip(AudioClip clip, Vector3 position, float volume, float pitch)
    {
        if (soundEffectsOff)
            return;
        // The pool is made at start; before it there is nothing to play on.
        if (pool == null)
            return;
        foreach (AudioSource source in pool)
        {
            if (source == null || source.isPlaying)
                continue;
            source.clip = clip;
            source.transform.position = position;
            source.volume = volume;
            source.pitch = pitch;
            source.time = 0f;
            source.Play();
            return;
        }
    }

    public void PlayMusic(AudioClip clip, float fadeTime, float volume)
    {
        if (clip == null || musicMuted)
            return;
        GameObject music = GameObject.FindGameObjectWithTag(MusicTag);
        if (music != null)
            musicSource = music.GetComponent<AudioSource>();
        if (musicSource == null || !musicSource.enabled)
            return;
        StartCoroutine(CrossfadeMusic(clip, fadeTime, volume));
    }

    public void RestorePreviousMusic(float fadeTime)
    {
        if (musicSource == null || !musicSource.enabled || musicMuted)
            return;
        StartCoroutine(CrossfadeMusic(null, fadeTime, 0.5f));
    }

    public void SetSoundEffectsOff(bool off) { soundEffectsOff = off; }

    public void SetMusicMuted(bool muted)
    {
        GameObject music = GameObject.FindGameObjectWithTag(MusicTag);
        if (music != null)
        {
            var source = music.GetComponent<AudioSource>();
            if (source != null)
                source.enabled = !muted;
        }
        musicMuted = muted;
    }

    public void ApplyMusicMuted() { SetMusicMuted(musicMuted); }

    public void MuteAll()
    {
        soundEffectsOff = true;
        SetMusicMuted(true);
    }

    public void LoadSoundOptions()
    {
        soundEffectsOff = !GameState.GetSoundOn();
        SetMusicMuted(!GameState.GetMusicOn());
    }

    // Fades out to 40 % of the start, switches, and fades in from 10 % of the target.
    IEnumerator CrossfadeMusic(AudioClip clip, float fadeTime, float targetVolume)
    {
        bool restoring = clip == null;
        if (restoring && previousClip == null)
            yield break;
        float half = 0.5f * fadeTime;
        float startVolume = musicSource.volume;
        for (float t = 0f; t < half; t += Time.deltaTime)
        {
            if (musicSource == null)
            {
                previousClip = null;
                yield break;
            }
            musicSource.volume = startVolume * Mathf.Max(0.4f, 1f - t / half);
            yield return null;
        }
        if (musicSource == null)
        {
            previousClip = null;
            yield break;
        }
        if (restoring)
        {
            musicSource.clip = previousClip;
            previousClip = null;
        }
        else
        {
            previousClip = musicSource.clip;
            musicSource.clip = clip;
        }
        musicSource.Play();
        for (float t = 0f; t < half; t += Time.deltaTime)
        {
            if (musicSource == null)
            {
                previousClip = null;
                yield break;
            }
            musicSource.volume = targetVolume * Mathf.Max(0.1f, t / half);
            yield return null;
        }
        if (musicSource != null)
            musicSource.volume = targetVolume;
    }
}
