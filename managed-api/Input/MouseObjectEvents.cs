namespace VarurIzorov
{
    // What the pointer is over: the game object that hears of it and the camera it was found through.
    internal struct MouseHit
    {
        public GameObject target;
        public Camera camera;

        public MouseHit(GameObject target, Camera camera)
        {
            this.target = target;
            this.camera = camera;
        }

        // A receiver may have destroyed the target: it then hears nothing more.
        public void SendMessage(string name)
        {
            if (target != null)
                target.SendMessage(name, null, SendMessageOptions.DontRequireReceiver);
        }

        // A destroyed object counts as null on either side.
        public static bool Compare(MouseHit lhs, MouseHit rhs)
        {
            return lhs.target == rhs.target && lhs.camera == rhs.camera;
        }

        public static implicit operator bool(MouseHit hit) { return hit.target != null && hit.camera != null; }
    }

    // Turns the pointer into messages to the objects under it: OnMouseEnter, OnMouseOver and
    // OnMouseExit as it moves, OnMouseDown, OnMouseDrag, OnMouseUp and OnMouseClick for the primary
    // button. The engine runs Dispatch once a frame, after input. Slot 0 is for GUI elements, which
    // no camera draws yet; slot 1 for scene objects, found by a ray through every camera.
    internal static class MouseObjectEvents
    {
        const int kIgnoreRaycastLayer = 2;
        static readonly MouseHit[] lastHit = new MouseHit[2];
        static readonly MouseHit[] pressedHit = new MouseHit[2];

        static void Dispatch()
        {
            MouseHit[] hits = new MouseHit[2];
            Vector3 pointer = Input.mousePosition;
            foreach (Camera camera in Camera.allCameras)
            {
                if (!camera.pixelRect.Contains(pointer))
                    continue;
                float distance = camera.farClipPlane;
                RaycastHit hit;
                if (distance > 0.0f && Physics.Raycast(camera.ScreenPointToRay(pointer), out hit, distance,
                                                       camera.cullingMask & ~(1 << kIgnoreRaycastLayer)))
                {
                    Rigidbody body = hit.rigidbody;
                    hits[1] = new MouseHit(body != null ? body.gameObject : hit.collider.gameObject, camera);
                    continue;
                }
                if (camera.clearFlags == CameraClearFlags.Skybox || camera.clearFlags == CameraClearFlags.SolidColor)
                    hits[1] = new MouseHit();
            }
            for (int i = 0; i < hits.Length; ++i)
                SendMessages(i, hits[i]);
        }

        static void SendMessages(int slot, MouseHit hit)
        {
            bool down = Input.GetMouseButtonDown(0);
            bool held = Input.GetMouseButton(0);
            if (down)
            {
                if (hit)
                {
                    pressedHit[slot] = hit;
                    hit.SendMessage("OnMouseDown");
                }
            }
            else if (!held)
            {
                if (pressedHit[slot])
                {
                    if (MouseHit.Compare(hit, pressedHit[slot]))
                        pressedHit[slot].SendMessage("OnMouseClick");
                    pressedHit[slot].SendMessage("OnMouseUp");
                    pressedHit[slot] = new MouseHit();
                }
            }
            else if (pressedHit[slot])
                pressedHit[slot].SendMessage("OnMouseDrag");

            if (MouseHit.Compare(hit, lastHit[slot]))
            {
                if (hit)
                    hit.SendMessage("OnMouseOver");
            }
            else
            {
                if (lastHit[slot])
                    lastHit[slot].SendMessage("OnMouseExit");
                if (hit)
                {
                    hit.SendMessage("OnMouseEnter");
                    hit.SendMessage("OnMouseOver");
                }
            }
            lastHit[slot] = hit;
        }
    }
}
