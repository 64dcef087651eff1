using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;

namespace Morvask.UIKit.Tests
{
    // What a drop target hears; it takes the drop when told to.
    public class DropCatcher : MonoBehaviour
    {
        public bool accept;
        public readonly List<KitDragDropEvent> heard = new List<KitDragDropEvent>();

        void OnDragDrop(KitDragDropParams parms)
        {
            heard.Add(parms.kind);
            if (accept && parms.kind == KitDragDropEvent.Released)
                ((IDragDropControl)parms.dragged).DropAccepted = true;
        }
    }

    [TestFixture]
    public class DragDropTests : UIKitFixture
    {
        static readonly Vector3 kHome = new Vector3(-80, 0, 0), kDrop = new Vector3(60, 20, 0);

        DropCatcher MakeTarget(bool accept)
        {
            GameObject target = Keep(GameObject.CreatePrimitive(PrimitiveType.Cube));
            target.transform.position = kDrop + new Vector3(0, 0, 5);
            target.transform.localScale = new Vector3(60, 60, 1);
            var catcher = (DropCatcher)target.AddComponent(typeof(DropCatcher));
            catcher.accept = accept;
            return catcher;
        }

        UIButton MakeDraggable(List<KitDragDropEvent> events)
        {
            UIButton button = MakeButton("Dragged", kHome);
            button.dragEnabled = true;
            button.AddDragListener(p => events.Add(p.kind));
            return button;
        }

        static void Drag(Vector3 grab, Vector3 to)
        {
            var finger = new Finger().Down(grab).MoveTo(grab + new Vector3(10, 0, 0));
            for (int i = 1; i <= 4; ++i)
                finger.MoveTo(Vector3.Lerp(grab, to, i / 4f));
            finger.Up();
        }

        // The drag starts where the finger leaves the tap slop, and the button keeps the offset it had
        // from the finger there; dropped where no target takes it, it is aborted, glides home lifted
        // and lands exactly at home.
        [Test]
        public void ADropNobodyTakesReturnsTheControlHome()
        {
            var events = new List<KitDragDropEvent>();
            UIButton button = MakeDraggable(events);
            DropCatcher target = MakeTarget(false);
            Vector3 grab = kHome + new Vector3(8, 4, 0);
            var finger =
                new Finger().Down(grab).MoveTo(grab + new Vector3(10, 0, 0)).MoveTo(grab + new Vector3(60, 10, 0));
            Assert.IsTrue(button.DragActive);
            Vector3 offset = button.transform.position - (grab + new Vector3(60, 10, 0));
            Assert.AreEqual(-18, offset.x, 0.5f, "the grab point stays where it was under the finger");
            Assert.AreEqual(-4, offset.y, 0.5f);
            Assert.AreEqual(-1, offset.z, 0.01f, "lifted toward the camera by the default lift");
            finger.MoveTo(kDrop + new Vector3(8, 4, 0));
            Assert.AreSame(target.gameObject, button.HoverTarget);
            finger.Up();
            Assert.IsFalse(button.DragActive);
            UIKitPlayer.Run(60);
            Assert.AreEqual(kHome, button.transform.position, "home again");
            CollectionAssert.AreEqual(
                new[] {
                    KitDragDropEvent.Started,
                    KitDragDropEvent.Moved,
                    KitDragDropEvent.TargetEntered,
                    KitDragDropEvent.Moved,
                    KitDragDropEvent.Released,
                    KitDragDropEvent.Aborted,
                    KitDragDropEvent.ReturnFinished,
                },
                Distinct(events));
            Assert.Contains(KitDragDropEvent.Released, target.heard);
        }

        [Test]
        public void ADropTheTargetTakesStaysWhereItWasDropped()
        {
            var events = new List<KitDragDropEvent>();
            UIButton button = MakeDraggable(events);
            MakeTarget(true);
            Drag(kHome, kDrop);
            UIKitPlayer.Run(60);
            Assert.AreEqual(kDrop.x - 10, button.transform.position.x, 0.5f, "grabbed ten units behind the finger");
            Assert.AreEqual(kDrop.y, button.transform.position.y, 0.5f);
            Assert.IsFalse(events.Contains(KitDragDropEvent.Aborted));
            Assert.IsFalse(button.DragActive);
        }

        // Runs of the same event count once.
        static KitDragDropEvent[] Distinct(List<KitDragDropEvent> events)
        {
            var runs = new List<KitDragDropEvent>();
            foreach (KitDragDropEvent e in events)
                if (runs.Count == 0 || runs[runs.Count - 1] != e)
                    runs.Add(e);
            return runs.ToArray();
        }
    }
}
