using System.Collections.Generic;
using NUnit.Framework;
using VarurIzorov;

namespace Ziruz.Testing.Dynamics
{
    [TestFixture]
    public class CollisionTests : SceneFixture
    {
        // A box dropped onto the floor; both hear the contact, each of the other.
        [Test]
        public void BothPartiesOfAContactHearOfTheOtherFromTheirOwnSide()
        {
            BoxCollider floor = scene.Floor();
            CollisionRecorder toFloor = floor.gameObject.AddComponent<CollisionRecorder>();
            GameObject faller = scene.Make("Faller", new Vector3(0f, 0.6f, 0f), typeof(BoxCollider), typeof(Rigidbody));
            var box = faller.GetComponent<BoxCollider>();
            var body = faller.GetComponent<Rigidbody>();
            CollisionRecorder toBox = faller.AddComponent<CollisionRecorder>();
            PlayerProbe.RunFrames(30, PhysicsPlayer.kFrame);
            Assert.IsNotEmpty(toBox.entered, "the box hit the floor");
            Assert.IsNotEmpty(toFloor.entered, "the floor was hit");
            Collision ofFloor = toBox.entered[0], ofBox = toFloor.entered[0];

            Assert.AreSame(floor, ofFloor.collider);
            Assert.IsNull(ofFloor.rigidbody, "the floor has no body");
            Assert.AreSame(floor, ofFloor.other, "so the other party is its collider");
            Assert.AreSame(floor.gameObject, ofFloor.gameObject);
            Assert.AreSame(floor.transform, ofFloor.transform);
            Assert.AreSame(box, ofBox.collider);
            Assert.AreSame(body, ofBox.rigidbody);
            Assert.AreSame(body, ofBox.other, "the body stands for the box");
            Assert.AreSame(faller, ofBox.gameObject);

            Assert.That(ofFloor.relativeVelocity.magnitude, Is.GreaterThan(0f), "the box still moves as it lands");
            PhysicsPlayer.Near(-ofFloor.relativeVelocity, ofBox.relativeVelocity, 1e-6f,
                               "opposite relative velocities");
            Assert.AreEqual(ofFloor.relativeVelocity, ofFloor.relativeVelocityAlias);
            Assert.AreEqual(Vector3.zero, ofFloor.zeroForce);

            Assert.IsNotEmpty(ofFloor.contacts);
            Assert.AreEqual(ofFloor.contacts.Length, ofBox.contacts.Length);
            for (int i = 0; i < ofFloor.contacts.Length; ++i)
            {
                ContactPoint mine = ofFloor.contacts[i], theirs = ofBox.contacts[i];
                Assert.AreSame(box, mine.thisCollider, "the receiver's collider first");
                Assert.AreSame(floor, mine.otherCollider);
                Assert.AreSame(floor, theirs.thisCollider);
                Assert.AreSame(box, theirs.otherCollider);
                Assert.AreEqual(mine.point, theirs.point);
                PhysicsPlayer.Near(-mine.normal, theirs.normal, 1e-6f, "opposite normals");
                Assert.AreEqual(1f, Mathf.Abs(mine.normal.y), 1e-3f, "the floor's normal is vertical");
            }
            var visited = new List<ContactPoint>();
            foreach (ContactPoint contact in ofFloor)
                visited.Add(contact);
            CollectionAssert.AreEqual(ofFloor.contacts, visited, "enumerating visits the contacts in order");
        }

        [Test]
        public void EachReceivingScriptGetsARecordOfItsOwn()
        {
            scene.Floor();
            GameObject faller = scene.Make("Faller", new Vector3(0f, 0.6f, 0f), typeof(BoxCollider), typeof(Rigidbody));
            CollisionRecorder first = faller.AddComponent<CollisionRecorder>();
            CollisionRecorder second = faller.AddComponent<CollisionRecorder>();
            PlayerProbe.RunFrames(30, PhysicsPlayer.kFrame);
            Assert.AreEqual(first.entered.Count, second.entered.Count);
            Assert.IsNotEmpty(first.entered);
            Assert.AreNotSame(first.entered[0], second.entered[0]);
            Assert.AreNotSame(first.entered[0].contacts, second.entered[0].contacts);
            CollectionAssert.AreEqual(first.entered[0].contacts, second.entered[0].contacts);
        }
    }
}
