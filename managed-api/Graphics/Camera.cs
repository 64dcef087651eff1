namespace VarurIzorov
{
    // The script face of a camera: every value lives in the engine's camera.
    public sealed partial class Camera : Behaviour
    {
        public Camera() {}

        public float fov
        {
            get {
                return fieldOfView;
            }
            set {
                fieldOfView = value;
            }
        }

        public float near
        {
            get {
                return nearClipPlane;
            }
            set {
                nearClipPlane = value;
            }
        }

        public float far
        {
            get {
                return farClipPlane;
            }
            set {
                farClipPlane = value;
            }
        }

        public bool isOrthoGraphic
        {
            get {
                return orthographic;
            }
            set {
                orthographic = value;
            }
        }

        public static Camera mainCamera
        {
            get {
                return main;
            }
        }

        // Every face.
        const int kAllCubeFaces = 63;

        public bool RenderToCubemap(Cubemap cubemap) { return RenderToCubemap(cubemap, kAllCubeFaces); }

        public bool RenderToCubemap(Cubemap cubemap, int faceMask)
        {
            return Internal_RenderToCubemapTexture(cubemap, faceMask);
        }

        public bool RenderToCubemap(RenderTexture rt) { return RenderToCubemap(rt, kAllCubeFaces); }

        public bool RenderToCubemap(RenderTexture rt, int faceMask) { return Internal_RenderToCubemapRT(rt, faceMask); }
    }
}
