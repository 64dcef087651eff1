using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using NUnit.Framework;
using VarurIzorov;
using Ziruz.Testing.InputScripts;

namespace Ziruz.Testing
{
    // The player runs a level whose script writes down what Input shows it in each frame, at 30
    // frames a second, while the tests play a finger, the keyboard and the sensors through the
    // shell's entry point. The screen is 640 pixels high, so a point at y = 200 is 440 from the bottom.
    [TestFixture]
    public class InputTests
    {
        const float kFrame = 1f / 30f;
        const int kBegan = 0, kMoved = 1, kEnded = 3;
        const int kSpace = (int)KeyCode.Space, kRight = (int)KeyCode.RightArrow;
        static readonly List<string> s_Log = new List<string>();

        static Snapshot Frame(int frame) { return InputJournal.Frames[frame - 1]; }

        static void Step() { PlayerProbe.RunFrames(1, kFrame); }

        [TestFixtureSetUp]
        public void PlayTheInput()
        {
            string application = Path.Combine(Path.GetDirectoryName(typeof(InputTests).Assembly.Location),
                                              "../../managed-api/tests/Input/player");
            Assert.IsTrue(PlayerProbe.Start(application), "the player starts on the packed data");
            // The first two frames only settle the clock.
            PlayerProbe.RunFrames(2, kFrame);

            // 3: a finger goes down and space is pressed and typed.
            InputProbe.Touch(1, kBegan, 100, 200, 100, 200, new long[] { 1 });
            InputProbe.Key(kSpace, true);
            InputProbe.Type(" ");
            Step();
            // 4: the finger moves twice; space is released and right held.
            InputProbe.Touch(1, kMoved, 104, 196, 100, 200, new long[] { 1 });
            InputProbe.Touch(1, kMoved, 110, 190, 104, 196, new long[] { 1 });
            InputProbe.Key(kSpace, false);
            InputProbe.Key(kRight, true);
            Step();
            // 5: nothing new: the finger is stationary, the axis keeps rising.
            Step();
            // 6: the finger lifts; a message comes from another thread; the device tilts and turns.
            InputProbe.Touch(1, kEnded, 110, 190, 110, 190, new long[] { 1 });
            InputProbe.SendMessageFromThread("InputJournal", "OnNativeMessage", "hello");
            InputProbe.SetMotion(0.25f, 0.5f, -0.75f, 0.5f);
            InputProbe.ReadAccelerometer(10.0);
            Input.gyro.enabled = true;
            Step();
            // 7: no finger at all; right released.
            InputProbe.Key(kRight, false);
            Step();
            // 8: a finger that the window system stops reporting is cancelled.
            InputProbe.Touch(2, kBegan, 10, 10, 10, 10, new long[] { 2 });
            Step();
            InputProbe.Touch(3, kBegan, 20, 20, 20, 20, new long[] { 3 });
            Step();
            s_Log.AddRange(PlayerProbe.TakeLog());
        }

        [TestFixtureTearDown]
        public void StopThePlayer() { Assert.IsTrue(PlayerProbe.Shutdown()); }

        [Test]
        public void AFingerBeginsMovesRestsAndEnds()
        {
            Assert.AreEqual(0, Frame(2).touches.Length);
            Assert.AreEqual("Index out of bounds.", Frame(2).touchOutOfRange);
            int[] phases = { kBegan, kMoved, (int)TouchPhase.Stationary, kEnded };
            for (int i = 0; i < phases.Length; i++)
            {
                Snapshot frame = Frame(3 + i);
                Assert.AreEqual(1, frame.touches.Length, "frame {0}", frame.frame);
                Assert.AreEqual((TouchPhase)phases[i], frame.touches[0].phase, "frame {0}", frame.frame);
                Assert.AreEqual(0, frame.touches[0].fingerId);
                Assert.AreEqual("Index out of bounds.", frame.touchOutOfRange);
            }
            Assert.AreEqual(new Vector2(100, 440), Frame(3).touches[0].position);
            Assert.AreEqual(new Vector2(10, 10), Frame(4).touches[0].deltaPosition);
            Assert.AreEqual(new Vector2(110, 450), Frame(4).touches[0].position);
            Assert.AreEqual(Vector2.zero, Frame(5).touches[0].deltaPosition);
            Assert.AreEqual(0, Frame(7).touches.Length);
        }

        [Test]
        public void TheFingerIsTheMouse()
        {
            Assert.IsTrue(Frame(3).mouse0Down);
            Assert.IsTrue(Frame(3).fire1Down);
            Assert.AreEqual(new Vector3(100, 440, 0), Frame(3).mousePosition);
            Assert.IsTrue(Frame(5).mouse0);
            Assert.IsFalse(Frame(5).mouse0Down);
            Assert.IsFalse(Frame(5).mouse1);
            Assert.AreEqual(new Vector3(110, 450, 0), Frame(5).mousePosition);
            Assert.IsTrue(Frame(6).mouse0Up);
            Assert.IsFalse(Frame(7).mouse0);
        }

        [Test]
        public void KeysDriveButtonsAndTheDefaultAxes()
        {
            Assert.IsTrue(Frame(3).spaceDown);
            Assert.IsTrue(Frame(3).jumpDown);
            Assert.IsTrue(Frame(3).anyKeyDown);
            Assert.AreEqual(" ", Frame(3).inputString);
            Assert.AreEqual("", Frame(4).inputString);
            Assert.IsTrue(Frame(4).spaceUp);
            Assert.IsFalse(Frame(5).anyKeyDown);
            // Right held from frame 4: sensitivity 3 at 30 frames a second is 0.1 a frame.
            float[] horizontal = { 0f, 0.1f, 0.2f, 0.3f, 0.2f };
            for (int i = 0; i < horizontal.Length; i++)
                Assert.AreEqual(horizontal[i], Frame(3 + i).horizontal, 1e-5f, "frame {0}", 3 + i);
            Assert.AreEqual(1f, Frame(4).horizontalRaw);
            Assert.AreEqual(0f, Frame(7).horizontalRaw);
        }

        [Test]
        public void AVanishedFingerIsCancelledAndLogged()
        {
            Touch[] touches = Frame(9).touches;
            Assert.AreEqual(2, touches.Length);
            Assert.AreEqual(TouchPhase.Canceled, touches[0].phase);
            Assert.AreEqual(TouchPhase.Began, touches[1].phase);
            Assert.AreEqual(1, s_Log.Count(entry => entry.StartsWith("0|Stale touch detected!")),
                            string.Join("\n", s_Log));
        }

        [Test]
        public void AMessageFromAnotherThreadArrivesTheNextFrame()
        {
            // Delivered after the late updates of frame 6, which the journal has counted by then.
            CollectionAssert.AreEqual(new[] { "frame 7: hello" }, InputJournal.Messages);
        }

        [Test]
        public void TheSensorsReadTheDevice()
        {
            Assert.AreEqual(0, Frame(5).accelerationEvents);
            Assert.AreEqual(1, Frame(6).accelerationEvents);
            Assert.AreEqual(new Vector3(0.25f, 0.5f, -0.75f), Frame(6).acceleration);
            Assert.AreEqual(Vector3.zero, Frame(5).rotationRate);
            Assert.AreEqual(new Vector3(0.5f, 0, 0), Frame(6).rotationRate);
            Assert.IsTrue(Input.isGyroAvailable);
            Assert.AreEqual(1, Input.accelerationEventCount);
            Assert.AreEqual(-0.75f, Input.GetAccelerationEvent(0).acceleration.z);
            Assert.AreEqual("Index out of bounds.",
                            Assert.Throws<ZiruzException>(() => Input.GetAccelerationEvent(1)).Message);
            Assert.AreEqual(DeviceOrientation.FaceUp, Input.deviceOrientation);
        }

        [TestCase(0.0f, 1f / 60f)]
        [TestCase(5f, 1f)]
        [TestCase(0.25f, 0.25f)]
        public void TheGyroscopesIntervalIsKeptInRange(float requested, float active)
        {
            Input.gyro.updateInterval = requested;
            Assert.AreEqual(active, Input.gyro.updateInterval, 1e-6f);
        }

        [TestCase(0, false, null)]
        [TestCase(569, false, null)]
        [TestCase(570, false, "Invalid KeyCode enum.")]
        [TestCase(-1, false, "Invalid KeyCode enum.")]
        public void KeyCodesAreRangeChecked(int code, bool held, string error)
        {
            if (error == null)
                Assert.AreEqual(held, Input.GetKey((KeyCode)code));
            else
                Assert.AreEqual(error, Assert.Throws<ZiruzException>(() => Input.GetKeyDown((KeyCode)code)).Message);
        }

        [TestCase(0, null)]
        [TestCase(6, null)]
        [TestCase(-323, "Invalid KeyCode enum.")]
        [TestCase(247, "Invalid KeyCode enum.")]
        [TestCase(int.MaxValue, "Invalid KeyCode enum.")]
        [TestCase(int.MinValue, "Invalid KeyCode enum.")]
        public void MouseButtonsAreRangeChecked(int button, string error)
        {
            if (error == null)
                Assert.IsFalse(Input.GetMouseButtonUp(button));
            else
                Assert.AreEqual(error, Assert.Throws<ZiruzException>(() => Input.GetMouseButton(button)).Message);
        }

        [Test]
        public void KeyNamesMustBeKnown()
        {
            Assert.IsFalse(Input.GetKey("left ctrl"));
            Assert.AreEqual("Input Key named: Space bar is unknown",
                            Assert.Throws<ZiruzException>(() => Input.GetKeyUp("Space bar")).Message);
            Assert.AreEqual(0f, Input.GetAxis("No such axis"));
            Assert.IsFalse(Input.GetButton("No such axis"));
            Assert.AreEqual(0, Input.GetJoystickNames().Length);
        }

        [Test]
        public void ResetInputAxesClearsTheAxesAndTheKeys()
        {
            InputProbe.Key(kRight, true);
            Step();
            Assert.IsTrue(Input.GetKey(KeyCode.RightArrow));
            Assert.AreNotEqual(0f, Input.GetAxis("Horizontal"));
            Input.ResetInputAxes();
            Assert.IsFalse(Input.GetKey(KeyCode.RightArrow));
            Assert.AreEqual(0f, Input.GetAxis("Horizontal"));
            Assert.AreEqual(0f, Input.GetAxisRaw("Horizontal"));
        }

        [Test]
        public void TheSensorObjectsAreMadeOnce()
        {
            Assert.AreSame(Input.gyro, Input.gyro);
            Assert.AreSame(Input.location, Input.location);
            Assert.AreSame(Input.compass, Input.compass);
            Assert.AreEqual(Quaternion.identity, Input.GetRotation(5));
            Assert.AreEqual(Vector3.zero, Input.GetPosition(5));
        }

        [Test]
        public void ADesktopHasAHeadingButNoLocation()
        {
            Assert.IsFalse(Input.location.isEnabledByUser);
            Input.location.Start();
            Assert.AreEqual(LocationServiceStatus.Failed, Input.location.status);
            Assert.AreEqual(0.0, Input.location.lastData.timestamp);
            Assert.IsFalse(Input.compass.enabled);
            Input.compass.enabled = true;
            Assert.IsTrue(Input.compass.enabled);
            Assert.AreEqual(0f, Input.compass.trueHeading);
            Assert.Less(Input.compass.rawVector.z, 0f, "the field points down");
            Assert.Greater(Input.compass.timestamp, 0.0);
        }

        [Test]
        public void TheCompositionStateIsKept()
        {
            Input.compositionCursorPos = new Vector2(3, 4);
            Assert.AreEqual(new Vector2(3, 4), Input.compositionCursorPos);
            Input.imeCompositionMode = IMECompositionMode.On;
            Assert.AreEqual(IMECompositionMode.On, Input.imeCompositionMode);
            Assert.IsTrue(Input.eatKeyPressOnTextFieldFocus);
            Input.eatKeyPressOnTextFieldFocus = false;
            Assert.IsFalse(Input.eatKeyPressOnTextFieldFocus);
            Input.multiTouchEnabled = true;
            Assert.IsTrue(Input.multiTouchEnabled);
            Assert.AreEqual("", Input.compositionString);
        }
    }
}
