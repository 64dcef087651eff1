using VarurIzorov;

// Wanders forward along its up axis at a speed redrawn every few seconds, turning about two axes at
// rates that drift up and down within the limit and change direction at random intervals.
public class RandomWanderer : MonoBehaviour
{
    public float baseTurnRate = 3.0f;
    public float turnRateSpread = 0.5f;
    public float maxTurnRate = 50.0f;
    public float minFlipInterval = 1.0f;
    public float maxFlipInterval = 2.0f;
    public float minForwardSpeed = 0.5f;
    public float maxForwardSpeed = 2.0f;
    public float minSpeedInterval = 0.5f;
    public float maxSpeedInterval = 2.0f;
    public float forwardSpeed;
    public float flipTimerA;
    public float flipTimerB;
    public float speedTimer;
    public float flipIntervalA = 0.1f;
    public float flipIntervalB = 0.1f;
    public float speedInterval = 0.1f;
    public bool turningUpA = true;
    public bool turningUpB = true;
    public float turnSpeedA;
    public float turnSpeedB;
    public float turnRateA;
    public float turnRateB;

    public void PickForwardSpeed() { forwardSpeed = Random.Range(minForwardSpeed, maxForwardSpeed); }

    public void PickTurnSpeedA() { turnSpeedA = baseTurnRate * Random.value * turnRateSpread; }

    public void PickTurnSpeedB() { turnSpeedB = baseTurnRate * Random.value * turnRateSpread; }

    float DrawFlipInterval() { return Random.Range(minFlipInterval, maxFlipInterval); }

    float DrawTurnSpeed() { return Random.Range(baseTurnRate, baseTurnRate + turnRateSpread); }

    void Start()
    {
        PickForwardSpeed();
        if (Random.value > 0.5f)
            turningUpA = !turningUpA;
        if (Random.value > 0.5f)
            turningUpB = !turningUpB;
        flipIntervalA = DrawFlipInterval();
        flipIntervalB = DrawFlipInterval();
        speedInterval = Random.Range(minSpeedInterval, maxSpeedInterval);
        turnSpeedA = DrawTurnSpeed();
        turnSpeedB = DrawTurnSpeed();
    }

    // The rate moved by its speed, held within the limit; reaching the limit turns it back.
    float Drift(float rate, float speed, ref bool turningUp, float dt)
    {
        rate += (turningUp ? speed : -speed) * dt;
        if (rate > maxTurnRate || rate < -maxTurnRate)
        {
            rate = Mathf.Clamp(rate, -maxTurnRate, maxTurnRate);
            turningUp = !turningUp;
        }
        return rate;
    }

    void Update()
    {
        float dt = Time.deltaTime;
        turnRateA = Drift(turnRateA, turnSpeedA, ref turningUpA, dt);
        turnRateB = Drift(turnRateB, turnSpeedB, ref turningUpB, dt);
        transform.Rotate(turnRateA * dt, turnRateB * dt, 0);
        transform.Translate(0, forwardSpeed * dt, 0);

        flipTimerA += dt;
        flipTimerB += dt;
        speedTimer += dt;
        if (flipTimerA > flipIntervalA)
        {
            turningUpA = !turningUpA;
            flipTimerA = 0;
            flipIntervalA = DrawFlipInterval();
            turnSpeedA = DrawTurnSpeed();
        }
        if (flipTimerB > flipIntervalB)
        {
            turningUpB = !turningUpB;
            flipTimerB = 0;
            flipIntervalB = DrawFlipInterval();
            turnSpeedB = DrawTurnSpeed();
        }
        if (speedTimer > speedInterval)
        {
            PickForwardSpeed();
            speedTimer = 0;
            speedInterval = Random.Range(minSpeedInterval, maxSpeedInterval);
            Debug.Log("The wanderer changes its speed");
        }
    }
}
