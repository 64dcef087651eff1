using VarurIzorov;

// A kit component that measures itself against the camera it is seen through.
public interface ICameraDependent
{
    // Measures again against its own camera.
    void UseCamera();
    void UseCamera(Camera camera);
    Camera ViewCamera { get; set; }
}
